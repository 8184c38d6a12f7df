/*
 * Draws a cut-out part of a sprite's image to show a percentage. The bar keeps a reference to the
 * sprite and reads its texture, colour, opacity, flips and blend mode at draw time; the sprite's
 * own position plays no part. visibleRect turns percentage, midpoint and change rate into a
 * rectangle in the bar's space, and draw maps that rectangle onto the texture.
 */
#include "engine/ProgressBar.h"

#include <algorithm>

#include "engine/Renderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace engine {

ProgressBar::ProgressBar() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ProgressBar::~ProgressBar() {
    if (sprite_) sprite_->release();
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* bar = new ProgressBar();
    if (!bar->initWithSprite(sprite)) {
        delete bar;
        return nullptr;
    }
    return autoreleased(bar);
}

bool ProgressBar::initWithSprite(Sprite* sprite) {
    if (!Node::init() || !sprite) return false;
    setSprite(sprite);
    return true;
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (sprite == sprite_) return;
    if (sprite) sprite->retain();
    if (sprite_) sprite_->release();
    sprite_ = sprite;
    // The size is copied here, so a later resize of the sprite does not reach the bar.
    setContentSize(sprite_ ? sprite_->getContentSize() : Size());
}

void ProgressBar::setPercentage(float percentage) {
    // NaN counts as empty rather than poisoning the geometry.
    percentage_ = percentage == percentage ? std::clamp(percentage, 0.0f, 100.0f) : 0.0f;
}

void ProgressBar::setMidpoint(const Vec2& midpoint) {
    // Staying within 0 to 1 keeps the visible part inside the bar.
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressBar::setBarChangeRate(const Vec2& rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

Rect ProgressBar::visibleRect() const {
    const Size size = getContentSize();
    const float p = percentage_ / 100.0f;
    // Per axis: the shown fraction runs from 1 (rate 0) down to p (rate 1).
    const float fx = 1 - rate_.x + rate_.x * p;
    const float fy = 1 - rate_.y + rate_.y * p;
    // The hidden remainder is split around the midpoint. For a 200 by 20 bar at 25% with rate (1,
    // 0), midpoint x 0 shows x from 0 to 50 and midpoint x 1 shows 150 to 200.
    const float x0 = midpoint_.x * (1 - fx), y0 = midpoint_.y * (1 - fy);
    if (fx <= 0 || fy <= 0) return Rect(x0 * size.width, y0 * size.height, 0, 0);
    return Rect(x0 * size.width, y0 * size.height, fx * size.width, fy * size.height);
}

void ProgressBar::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (!sprite_ || !sprite_->getTexture()) return;
    const Rect part = visibleRect();
    if (part.size.width <= 0 || part.size.height <= 0) return;
    const Size size = getContentSize();
    const Rect& tex = sprite_->getTextureRect();
    if (size.width <= 0 || size.height <= 0) return;
    // The sprite's image rows run top-down while the bar's space runs bottom-up.
    const float sx = tex.size.width / size.width, sy = tex.size.height / size.height;
    // With a 100-high bar and texture rectangle, the bottom 30 units map to rows 70 to 100.
    Rect texPart(tex.origin.x + part.origin.x * sx, tex.origin.y + (size.height - part.getMaxY()) * sy,
                 part.size.width * sx, part.size.height * sy);
    Color4B tint(getDisplayedColor(), getDisplayedOpacity());
    const Color3B sc = sprite_->getColor();
    // Channels multiply as fractions of 255, so white leaves the other colour unchanged.
    tint.r = static_cast<std::uint8_t>(tint.r * sc.r / 255);
    tint.g = static_cast<std::uint8_t>(tint.g * sc.g / 255);
    tint.b = static_cast<std::uint8_t>(tint.b * sc.b / 255);
    tint.a = static_cast<std::uint8_t>(tint.a * sprite_->getOpacity() / 255);
    // The part's texels map to local units by (1/sx, 1/sy).
    AffineTransform at = toWorld * AffineTransform::translation(part.origin.x, part.origin.y) *
                         AffineTransform::scaling(1 / sx, 1 / sy);
    renderer.drawTexture(*sprite_->getTexture(), texPart, at, tint, sprite_->isFlipX(), sprite_->isFlipY(),
                         sprite_->getBlendMode());
}

}  // namespace engine
