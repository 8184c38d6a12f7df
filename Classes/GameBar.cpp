/*
 * Keeps the paddle's type with its current and previous positions, and works out from them how a
 * ball meets it. The contact test treats the paddle as a bar with a half circle at each end, and
 * the sign of its result depends on the move that setPosition recorded last.
 */
#include "GameBar.h"

#include <cmath>
#include <string>

GameBar::GameBar(int type, engine::Vec2 position, const BrickSizes& sizes)
    : sizes_(sizes), barType_(type), position_(position), previousPosition_(position) {}

void GameBar::changeBarType(int type, const RandomDraw& draw) {
    if (type == barType_) return;
    barType_ = type;
    // The draw is used up only on a change to the magnetic type.
    if (type == kMagnetic) magneticLife_ = 10 + static_cast<int>(draw() % 10);
}

void GameBar::reduceMagneticLife() {
    if (magneticLife_ > 0) --magneticLife_;
}

// Setting the same point twice makes both positions equal, which ends the sign change in offset.
void GameBar::setPosition(engine::Vec2 point) {
    previousPosition_ = position_;
    position_ = point;
}

void GameBar::reset(engine::Vec2 point, const RandomDraw& draw) {
    if (barType_ != 0) changeBarType(0, draw);
    setPosition(point);
    collapsed_ = false;
}

float GameBar::offset(engine::Vec2 p) const {
    const float f = (p.x - position_.x) / size().width;
    // On a paddle 100 wide, a ball 25 right of the centre gives 0.25, or -0.25 just after a move
    // to the right.
    return position_.x - previousPosition_.x > 0 ? -f : f;
}

std::optional<float> GameBar::isCollision(engine::Size s, engine::Vec2 p, float stepX) const {
    const engine::Size z = size();
    const float hh = z.height / 2;
    const engine::Vec2 b = position_;
    if (p.y < b.y - hh || p.y > b.y + hh + s.height) return std::nullopt;
    // left and right are the centres of the round ends: a 100 by 20 paddle at x = 0 has them at
    // -40 and 40.
    const float left = b.x - z.width / 2 + hh;
    const float right = left + z.width - 2 * hh;
    const float bottom = b.y - z.height / 2;
    const float top = bottom + (barType_ == kShooter ? z.height - 10 : z.height);
    const engine::Vec2 lc{left, bottom + hh}, rc{right, bottom + hh};

    if (left <= p.x && p.x <= right) {
        // The band above the top is only half a ball tall, less than a fast ball's step, so
        // the paddle's upper half counts too: a ball is never let through the paddle.
        if (p.y > b.y && p.y <= top + s.height / 2) return offset(p);
        return std::nullopt;
    }
    if (p.x < left) {
        if (std::hypot(double(p.x) - lc.x, double(p.y) - lc.y) > s.width / 2 + hh) return std::nullopt;
        if (stepX > 0 && p.x + s.width / 2 < lc.x - hh / 2) return -1.0f;
        return offset(p);
    }
    if (std::hypot(double(p.x) - rc.x, double(p.y) - rc.y) > s.width / 2 + hh) return std::nullopt;
    if (stepX < 0 && p.x - s.width / 2 > rc.x + hh / 2) return 1.0f;
    return offset(p);
}

std::string GameBar::imageName() const {
    return "Images/game_bar_" + std::to_string((barType_ >= 0 && barType_ <= 4) ? barType_ : 0) + "-hd.png";
}
