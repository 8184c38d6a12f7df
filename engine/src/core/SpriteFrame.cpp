/*
 * Pairs a texture with a rectangle and keeps the texture alive as long as the frame exists.
 */
#include "engine/SpriteFrame.h"

#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteFrame::SpriteFrame(Texture* texture, const Rect& rect) : texture_(texture), rect_(rect) {
    if (texture_) texture_->retain();
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    // The file overload ends here too, so an image that does not load gives a null frame.
    if (!texture) return nullptr;
    return autoreleased(new SpriteFrame(texture, rect));
}

SpriteFrame* SpriteFrame::create(const std::string& file, const Rect& rect) {
    return create(TextureCache::instance().addImage(file), rect);
}

}  // namespace engine
