#include "Ball.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180;
// The bend: the angle above the horizontal sweeps through 15..75 degrees, kBendDegrees at a
// time. Reflections keep that angle, so successive bends add up whichever faces the ball meets.
constexpr double kBendDegrees = 5;
constexpr double kFlattest = 15, kSteepest = 75;

}  // namespace

Ball::Ball(int id, engine::Vec2 position, const BrickSizes& sizes)
    : id_(id), sizes_(sizes), position_(position) {}

void Ball::setLaunchBall(const RandomDraw& draw) {
    launch_ = true;
    framesWithoutTouch_ = 0;
    int a = 30 + static_cast<int>(draw() % 45);
    if (draw() % 2 == 1) a = -a;
    const float s = sizes_.baseSpeed();
    const double rad = std::abs(a) * kDegrees;
    vx_ = static_cast<float>(s * std::cos(rad) * (a < 0 ? -1 : 1));
    vy_ = static_cast<float>(s * std::sin(rad));
}

void Ball::bendPath() {
    const double speed = std::hypot(vx_, vy_);
    const double angle = std::atan2(std::fabs(vy_), std::fabs(vx_)) / kDegrees;
    double bent = angle + bendSign_ * kBendDegrees;
    if (bent > kSteepest || bent < kFlattest) {
        // At either end of the range the bends turn round: the path sweeps back and forth.
        bendSign_ = -bendSign_;
        bent = std::clamp(angle, kFlattest, kSteepest) + bendSign_ * kBendDegrees;
    }
    vx_ = static_cast<float>(speed * std::cos(bent * kDegrees) * (vx_ < 0 ? -1 : 1));
    vy_ = static_cast<float>(speed * std::sin(bent * kDegrees) * (vy_ < 0 ? -1 : 1));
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
    framesWithoutTouch_ = 0;
    launch_ = false;
    isAlive_ = true;
    superBall_ = false;
    position_ = {point.x, point.y + size().height / 2};
}
