/*
 * Maps names to sprite frames and owns one reference per entry. addSpriteFramesWithFile() fills
 * the map from an atlas property list, taking the image from TextureCache. Lookups return borrowed
 * pointers, so a caller that keeps a frame must retain it.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/Dictionary.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/TextureCache.h"

#include <vector>

namespace engine {

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache c;
    return c;
}

SpriteFrameCache::~SpriteFrameCache() { removeAllSpriteFrames(); }

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released, so adding the same frame again under its name
    // does not destroy it.
    frame->retain();
    auto& slot = frames_[name];
    if (slot) slot->release();
    slot = frame;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    Dictionary* root = PropertyList::readDictionary(plistPath);
    Dictionary* frames = root->dictionaryForKey("frames");
    if (!frames) {
        logError("sprite atlas %s has no frames", plistPath.c_str());
        return false;
    }
    std::string image;
    if (Dictionary* meta = root->dictionaryForKey("metadata")) image = meta->stringForKey("textureFileName");
    std::string dir;
    // The slash is kept: "ui/menu.plist" gives "ui/", and an image named "a.png" becomes
    // "ui/a.png". Without a slash the directory stays empty.
    if (auto slash = plistPath.rfind('/'); slash != std::string::npos) dir = plistPath.substr(0, slash + 1);
    if (image.empty()) {
        // With no image named, the atlas path is reused with its extension swapped:
        // "ui/menu.plist" gives "ui/menu.png".
        image = plistPath;
        if (auto dot = image.rfind('.'); dot != std::string::npos) image.resize(dot);
        image += ".png";
    } else if (image.front() != '/') {
        image = dir + image;
    }
    Texture* texture = TextureCache::instance().addImage(image);
    if (!texture) {
        logError("sprite atlas %s: image %s does not load", plistPath.c_str(), image.c_str());
        return false;
    }
    for (const std::string& name : frames->allKeys()) {
        Dictionary* f = frames->dictionaryForKey(name);
        if (!f) continue;
        Rect r = rectFromString(f->stringForKey("frame"));
        addSpriteFrame(SpriteFrame::create(texture, r), name);
    }
    return true;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        logError("no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* f = it->second;
    // The entry leaves the map before the release, so the map does not hold a pointer to a
    // destroyed frame.
    frames_.erase(it);
    f->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<SpriteFrame*> unused;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the cache's own reference. Frames hold their textures, so run this
        // before TextureCache::removeUnusedTextures() to let that free their textures as well.
        if (it->second->referenceCount() == 1) {
            unused.push_back(it->second);
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* f : unused) f->release();
}

void SpriteFrameCache::removeAllSpriteFrames() {
    auto old = std::move(frames_);
    frames_.clear();
    for (auto& [k, f] : old) f->release();
}

}  // namespace engine
