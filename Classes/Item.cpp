/*
 * Moves an item in a straight line to its target over a frame count fixed at construction.
 * Position and opacity both follow from frame_, which step advances, and isRemove_ ends movement
 * and catching.
 */
#include "Item.h"

#include <algorithm>
#include <cmath>


namespace {

constexpr int kFramesPerSecond = 60;

}  // namespace

Item::Item(int id, int type, engine::Vec2 from, engine::Vec2 target, std::uint32_t fallDraw)
    : id_(id),
      type_(type),
      from_(from),
      target_(target),
      position_(from),
      // 3.0 to 5.9 s in tenths: 180 to 354 frames.
      fallFrames_(static_cast<int>(fallDraw % 30) * kFramesPerSecond / 10 + 3 * kFramesPerSecond) {}

// A 3 s fall starts fading at 2.8 s, so at 2.9 s this gives 0.5.
float Item::opacity() const {
    const float t = float(frame_) / kFramesPerSecond;
    const float total = float(fallFrames_) / kFramesPerSecond;
    if (t < 0.3f) return t / 0.3f;
    const float fadeStart = std::max(0.3f, total - 0.2f);
    if (t < fadeStart) return 1;
    return std::max(0.0f, 1 - (t - fadeStart) / 0.2f);
}

void Item::step() {
    if (isRemove_) return;
    ++frame_;
    const float f = std::min(1.0f, float(frame_) / fallFrames_);
    position_ = {from_.x + (target_.x - from_.x) * f, from_.y + (target_.y - from_.y) * f};
    if (frame_ >= fallFrames_) removeItem();
}

void Item::renderGain() {
    isRemove_ = true;
    caught_ = true;
}

// Treats the item as a circle and the paddle as a horizontal line at its y, measuring to the
// nearest point. With the paddle at x 100 and 80 wide, an item 30 wide at x 150 and 10 above is
// 14.1 away, within 15: a hit.
bool Item::isCollisionCheck(engine::Size paddleSize, engine::Vec2 paddlePosition,
                            engine::Size itemSize) const {
    if (isRemove_ || position_.y < paddlePosition.y) return false;
    const float half = paddleSize.width / 2;
    const double cx = std::clamp(position_.x, paddlePosition.x - half, paddlePosition.x + half);
    const double cy = std::min(position_.y, paddlePosition.y);
    return std::hypot(position_.x - cx, position_.y - cy) <= itemSize.width / 2;
}

int Item::coinValue() const {
    static constexpr int kValues[] = {10, 30, 50, 100, 200, 300, 500};
    return isCoin() ? kValues[type_ - kFirstCoin] : 0;
}

std::string Item::imageName() const { return "game_item_" + std::to_string(isCoin() ? 0 : type_) + ".png"; }
