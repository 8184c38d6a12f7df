#pragma once
// A bar that shows part of a sprite: at percentage p (0..100, clamped) it draws the part of the
// sprite's image covering, on each axis with change rate 1, the fraction p / 100 of the sprite,
// placed so that it shrinks towards the midpoint; an axis with change rate 0 always shows whole.
// On one axis with midpoint m and visible fraction f the part is [m × (1 − f), m × (1 − f) + f]
// of the sprite (0 = left or bottom edge). Example: midpoint (0.5, 0) and rate (0, 1) give a bar
// that loses height towards its bottom edge.
//
// Content size: the sprite's. Default anchor (0.5, 0.5). The bar retains its sprite; the
// sprite's colour and opacity, multiplied by the bar's, tint the part drawn.
#include "engine/Node.h"

namespace engine {

class Sprite;

class ProgressBar : public Node {
public:
    // Null when `sprite` is null. Starts at percentage 0, midpoint (0.5, 0.5), rate (1, 0).
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setPercentage(float percentage);  // clamped to 0..100
    float getPercentage() const { return percentage_; }
    void setMidpoint(const Vec2& midpoint);  // each coordinate clamped to 0..1
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);  // each coordinate clamped to 0..1
    const Vec2& getBarChangeRate() const { return rate_; }
    Sprite* getSprite() const { return sprite_; }
    void setSprite(Sprite* sprite);

    // The drawn part in the bar's own space (origin bottom-left); zero size when nothing shows.
    Rect visibleRect() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

    ProgressBar();
    ~ProgressBar() override;

private:
    Sprite* sprite_ = nullptr;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1, 0};
};

}  // namespace engine
