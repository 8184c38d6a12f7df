/*
 * Switches a ball between resting, flying and dead through its flags, position and velocity.
 */
#include "Ball.h"

#include <cmath>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;

}  // namespace

Ball::Ball(int id, engine::Vec2 position, const BrickSizes& sizes)
    : id_(id), sizes_(sizes), position_(position) {}

void Ball::setLaunchBall(const RandomDraw& draw) {
    launch_ = true;
    int a = 30 + static_cast<int>(draw() % 45);
    if (draw() % 2 == 1) a = -a;
    const float s = sizes_.baseSpeed();
    // The sign of a only picks the side: -60 gives vx = -0.5 s and vy = 0.87 s, so the ball rises
    // either way.
    const double rad = std::abs(a) * kDegrees;
    vx_ = static_cast<float>(s * std::cos(rad) * (a < 0 ? -1 : 1));
    vy_ = static_cast<float>(s * std::sin(rad));
}

void Ball::setStopBall(engine::Vec2 point) {
    launch_ = false;
    position_ = point;
}

void Ball::renderDie() {
    launch_ = false;
    isAlive_ = false;
    combo_ = 0;
}

void Ball::reset(engine::Vec2 point) {
    combo_ = 0;
    launch_ = false;
    isAlive_ = true;
    superBall_ = false;
    // superBall_ is cleared first because size() reads it: the offset must be half the normal
    // ball's height.
    position_ = {point.x, point.y + size().height / 2};
}
