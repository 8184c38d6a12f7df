/*
 * Draws a rectangle of a texture as a node. The create functions get the texture from the cache, a
 * sprite frame or the caller and go through build(), which hands back an autoreleased sprite. The
 * sprite keeps its own reference to the texture, and the rectangle, in texture pixels, also sets
 * the content size.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
Sprite* build(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    // A sprite that fails to initialise is not yet autoreleased, so it is deleted directly. A null
    // texture is accepted here and gives a sprite that draws nothing.
    if (!s->initWithTexture(texture, rect)) {
        delete s;
        return nullptr;
    }
    return autoreleased(s);
}
Rect whole(const Texture* t) {
    return t ? Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())) : Rect();
}
}  // namespace

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::~Sprite() {
    if (texture_) texture_->release();
}

Sprite* Sprite::create() { return build(nullptr, Rect()); }

Sprite* Sprite::create(const std::string& file) {
    Texture* t = TextureCache::instance().addImage(file);
    return t ? build(t, whole(t)) : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture* t = TextureCache::instance().addImage(file);
    return t ? build(t, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    return texture ? build(texture, whole(texture)) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    return texture ? build(texture, rect) : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return frame ? build(frame->getTexture(), frame->getRect()) : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    // An unknown name is logged by the cache and yields a null frame, which becomes a null sprite.
    return createWithSpriteFrame(SpriteFrameCache::instance().spriteFrameByName(name));
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init()) return false;
    // Retain comes before release, so passing the texture already held cannot drop its last
    // reference.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    // The current rectangle is kept if it fits the new texture. One reaching x = 128 on a texture
    // 64 pixels wide is replaced by the whole texture, as is one without width.
    if (texture && (rect_.getMaxX() > texture->getPixelsWide() ||
                    rect_.getMaxY() > texture->getPixelsHigh() || rect_.size.width <= 0))
        setTextureRect(whole(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTexture(frame->getTexture());
    // Must follow setTexture(), which may have reset the rectangle to the whole texture.
    setTextureRect(frame->getRect());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Compares texture and rectangle, not the frame's address, so a different frame object with
    // equal contents also matches.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// Builds a new frame on each call, or returns null when the sprite has no texture.
SpriteFrame* Sprite::displayFrame() const { return SpriteFrame::create(texture_, rect_); }

void Sprite::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    renderer.drawTexture(*texture_, rect_, toWorld, Color4B(getDisplayedColor(), getDisplayedOpacity()),
                         flipX_, flipY_, blend_);
}

}  // namespace engine
