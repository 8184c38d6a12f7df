#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <engine/Geometry.h>

#include "BrickSizes.h"

// The paddle, without drawing: its type (0 normal, 1 shooter, 2 magnetic, 3 big, 4 small), the
// magnetic paddle's releases left, its position and the one before its latest move, and the
// contact test with a ball. Its size is its type's image size.
class GameBar {
public:
    using RandomDraw = std::function<std::uint32_t()>;
    static constexpr int kShooter = 1;
    static constexpr int kMagnetic = 2;

    GameBar(int type, engine::Vec2 position, const BrickSizes& sizes);

    int getBarType() const { return barType_; }
    int getMagneticLife() const { return magneticLife_; }
    engine::Vec2 position() const { return position_; }
    engine::Vec2 previousPosition() const { return previousPosition_; }
    engine::Size size() const { return sizes_.paddle(barType_); }
    // Collapsed to zero width after a lost life until the next reset (the screen scales it).
    bool isCollapsed() const { return collapsed_; }

    // A new type (nothing when it is the current one); the magnetic paddle draws its releases,
    // 10 + (draw mod 10).
    void changeBarType(int type, const RandomDraw& draw);
    void reduceMagneticLife();
    void setPosition(engine::Vec2 point);
    void reset(engine::Vec2 point, const RandomDraw& draw);
    void renderDieAction() { collapsed_ = true; }

    // The contact test with a ball of size s at p moving stepX this frame: nothing when it does
    // not touch; -1 or 1 for a side hit on the left or right rounded end; otherwise the offset
    // f = (p.x - x) / width, negated after a move to the right (a hit in the very middle is
    // f = 0 and still a contact). A fast ball that has sunk into the top half of the paddle
    // this frame still counts as on the top.
    std::optional<float> isCollision(engine::Size s, engine::Vec2 p, float stepX) const;

    // "Images/game_bar_%d-hd.png" (the normal paddle's for an unknown type).
    std::string imageName() const;

private:
    float offset(engine::Vec2 p) const;

    BrickSizes sizes_;
    int barType_;
    int magneticLife_ = 0;
    engine::Vec2 position_;
    engine::Vec2 previousPosition_;
    bool collapsed_ = true;
};
