/*
 * Builds row sprites from nothing, an image file, a sprite frame or a frame's name; the factories
 * that need a texture or frame return null when it cannot be found.
 */
#include "KaScrollRow.h"

#include <engine/Log.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture.h>
#include <engine/TextureCache.h>

KaScrollRow* KaScrollRow::create() {
    return engine::initOrRelease(new KaScrollRow(), [](KaScrollRow& row) { return row.init(); });
}

KaScrollRow* KaScrollRow::create(const std::string& file) {
    engine::Texture* texture = engine::TextureCache::instance().addImage(file);
    if (!texture) return nullptr;
    return engine::initOrRelease(new KaScrollRow(), [&](KaScrollRow& row) {
        // The rectangle spans the whole texture, measured in its pixels.
        return row.initWithTexture(
            texture, engine::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    });
}

KaScrollRow* KaScrollRow::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return engine::initOrRelease(new KaScrollRow(), [&](KaScrollRow& row) {
        // The row shows only the frame's rectangle of a texture that other frames may share.
        return row.initWithTexture(frame->getTexture(), frame->getRect());
    });
}

KaScrollRow* KaScrollRow::createWithSpriteFrameName(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(name);
    // Tested here as well as in createWithSpriteFrame, because only here is the name known for the
    // log.
    if (!frame) {
        engine::log("Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}
