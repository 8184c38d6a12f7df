/*
 * Turns the field's state into at most one launch tap and one paddle step per call of drive. Each
 * call records the flying balls, takes the oldest record kept, picks the ball due soonest and
 * predicts its landing point by straight flight folded at the side walls. When a descent starts,
 * contact points on the paddle are scored by how near the rebound passes to a chosen brick, and
 * the winner is kept for that descent. The random choices share one seeded state, so an added or
 * dropped draw changes the ones after it.
 */
#include "BrickAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kWall = 40;
constexpr double kDegrees = 3.14159265358979323846 / 180;
// On average one frame in five moves 1.3 times as far sideways.
constexpr float kMeanSideBoost = 1.06f;
// Counted in calls of drive: 1800 calls are 30 seconds at 60 a second.
constexpr int kStuckFrames = 30 * 60;

// x after travelling dx from x inside [lo, hi], folded back at the walls.
float fold(float x, float dx, float lo, float hi) {
    const float span = hi - lo;
    // The path repeats after going there and back, 2 * span. With walls at 40 and 600, x 580 and
    // dx 50 give u = 590, past the span of 560, so the result is 40 + 1120 - 590 = 570.
    float u = std::fmod(x - lo + dx, 2 * span);
    if (u < 0) u += 2 * span;
    return lo + (u <= span ? u : 2 * span - u);
}

}  // namespace

// Seed 0 still starts at state 1; a zero state would stay zero through the shifts in next().
BrickAutopilot::BrickAutopilot(std::uint64_t seed, PilotLimits limits)
    : limits_(limits), state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

std::uint32_t BrickAutopilot::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 16);
}

// Returns an index into balls, not a ball id, and -1 when the list is empty.
int BrickAutopilot::targetBall(const BrickField& field, const std::vector<Seen>& balls) const {
    const float paddleTop = field.paddle().position().y + field.paddle().size().height / 2;
    int best = -1;
    float soonest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < balls.size(); ++i) {
        const Seen& b = balls[i];
        // Rising balls come down later: count the climb to the top and back.
        const float vy = b.vy * b.speed;
        const float top = field.sizes().box.height - 45;
        const float dist = vy < 0 ? b.position.y - paddleTop : (top - b.position.y) * 2 + (top - paddleTop);
        // The floor of 0.1 keeps a nearly level ball from dividing by zero.
        const float frames = dist / std::max(0.1f, std::fabs(vy));
        if (frames < soonest) {
            soonest = frames;
            best = static_cast<int>(i);
        }
    }
    return best;
}

float BrickAutopilot::landingX(const BrickField& field, const Seen& ball, float y) const {
    const float w = field.sizes().box.width;
    const float vx = ball.vx * ball.speed * kMeanSideBoost;
    const float vy = ball.vy * ball.speed;
    if (vy >= 0) return ball.position.x;
    // A ball 200 above y falling 8 a frame needs 25 frames; at 4.24 sideways it travels 106 before
    // folding.
    const float frames = (ball.position.y - y) / -vy;
    return fold(ball.position.x, vx * frames, kWall, w - kWall);
}

float BrickAutopilot::chooseOffset(const BrickField& field, const Seen& ball, float landX) {
    // The target: one of the lowest bricks still breakable, picked anew for every bounce.
    const auto& bricks = field.bricks();
    float lowest = std::numeric_limits<float>::max();
    for (const Brick& b : bricks)
        if (b.isBreakable() && !b.getRemove()) lowest = std::min(lowest, b.position().y);
    std::vector<const Brick*> low;
    for (const Brick& b : bricks)
        if (b.isBreakable() && !b.getRemove() && b.position().y <= lowest + 60) low.push_back(&b);
    if (low.empty()) return 0;
    const bool stuck = framesSinceBreak_ > kStuckFrames;
    // When stuck, the choice widens from the lowest 60 units to every breakable brick.
    if (stuck) {
        low.clear();
        for (const Brick& b : bricks)
            if (b.isBreakable() && !b.getRemove()) low.push_back(&b);
    }
    const Brick& target = *low[next() % low.size()];

    const float w = field.sizes().box.width;
    const float s = field.sizes().baseSpeed();
    const double theta = std::atan2(std::fabs(ball.vy), std::fabs(ball.vx)) / kDegrees;
    const float dir = ball.vx > 0 ? 1.0f : -1.0f;
    // Offsets inside the flat top only: the rounded ends let a ball slip past their outer half.
    const GameBar& bar = field.paddle();
    // Offsets are fractions of the paddle's width from its centre. A bar 100 wide and 20 high
    // gives 0.5 - 15 / 100 = 0.35; the floor of 0.22 keeps the outermost offset beyond 0.21.
    const float fMax = std::max(0.22f, 0.5f - (bar.size().height / 2 + 5) / bar.size().width);
    const float offsets[] = {-fMax, -(fMax + 0.21f) / 2, -0.21f, 0.0f, 0.21f, (fMax + 0.21f) / 2, fMax};
    // The 7 must match the length of offsets.
    if (stuck && next() % 2 == 0) return offsets[next() % 7];
    float bestOffset = 0, bestMiss = std::numeric_limits<float>::max();
    for (float f : offsets) {
        double vx = ball.vx, vy = std::fabs(ball.vy);
        // Small offsets keep the incoming angle, larger ones tilt it in proportion: at 50 degrees,
        // 0.21 gives 60.5 and -0.21 gives 39.5. The sideways direction is kept either way.
        if (std::fabs(f) > 0.2f) {
            double phi = std::clamp(theta + theta * f, 15.0, 80.0);
            vx = s * std::cos(phi * kDegrees) * dir;
            vy = s * std::sin(phi * kDegrees);
        }
        const float paddleTop = field.paddle().position().y + field.paddle().size().height / 2 + 11;
        // Only the ratio of vx to vy counts here, so the unscaled ball values and those scaled by
        // s can be compared.
        const float dx = static_cast<float>((target.position().y - paddleTop) / vy * vx * kMeanSideBoost);
        const float miss = std::fabs(fold(landX, dx, kWall, w - kWall) - target.position().x) +
                           static_cast<float>(next() % 8);  // break ties and exact repeats
        if (miss < bestMiss) {
            bestMiss = miss;
            bestOffset = f;
        }
    }
    return bestOffset;
}

bool BrickAutopilot::dieItemNear(const BrickField& field, float paddleX) const {
    // The item counts as near while it would overlap the paddle or come within 6 units of it:
    // widths of 100 and 40 give 50 + 20 + 6 = 76 between centres.
    const float half = field.paddle().size().width / 2 + field.sizes().item.width / 2 + 6;
    for (const Item& item : field.items()) {
        if (item.getType() != Item::kDie || item.getIsRemove()) continue;
        if (item.position().y < field.paddle().position().y + 90 &&
            std::fabs(item.position().x - paddleX) < half)
            return true;
    }
    return false;
}

void BrickAutopilot::drive(BrickField& field) {
    const int left = field.bricksLeft();
    // bricksLeft_ starts at -1, so the first call counts as a change and starts from zero.
    framesSinceBreak_ = left == bricksLeft_ ? framesSinceBreak_ + 1 : 0;
    bricksLeft_ = left;
    for (const Ball& b : field.balls()) {
        if (b.getIsAlive() && !b.isLaunch()) {
            field.tapLaunch();
            break;
        }
    }
    std::vector<Seen> now;
    for (const Ball& b : field.balls())
        if (b.getIsAlive() && b.isLaunch())
            now.push_back({b.id(), b.position(), b.getVX(), b.getVY(), b.getSpeed()});
    // With reactionFrames at 10, eleven records are kept and the front one is ten frames old.
    // Until the queue has filled, the front is the first record and the delay is shorter.
    seen_.push_back(std::move(now));
    while (seen_.size() > static_cast<std::size_t>(limits_.reactionFrames) + 1) seen_.pop_front();
    const std::vector<Seen>& balls = seen_.front();
    const int index = targetBall(field, balls);
    if (index < 0) return;
    const Seen& ball = balls[index];
    const GameBar& bar = field.paddle();
    const float contactY = bar.position().y + bar.size().height / 2 + field.sizes().ball.height / 2;
    const bool descending = ball.vy < 0;
    float landX = descending ? landingX(field, ball, contactY) : ball.position.x;

    // Chosen once per descent, because chooseOffset draws at random and a new draw each frame
    // would make the goal jump about.
    if (descending && (ball.id != aimedBall_ || !wasDescending_)) {
        aimedBall_ = ball.id;
        aimedOffset_ = chooseOffset(field, ball, landX);
    }
    wasDescending_ = descending;
    const float f = descending ? aimedOffset_ : 0;
    const float x = bar.position().x;
    const float zw = bar.size().width;
    // The offset is mirrored after a move to the right: approach accordingly.
    const float fromRight = landX - f * zw, fromLeft = landX + f * zw;
    const bool lastMoveRight = bar.position().x - bar.previousPosition().x > 0;
    float goal;
    // With landX 300, offset 0.3 and width 100, the paddle should stop at 270 coming from the
    // right or at 330 coming from the left. It may rest only if its last move came from the
    // matching side.
    if (std::fabs(fromLeft - x) < 1 && lastMoveRight) {
        goal = x;
    } else if (std::fabs(fromRight - x) < 1 && !lastMoveRight) {
        goal = x;
    } else if (fromRight < x) {
        goal = fromRight;
    } else if (fromLeft > x) {
        goal = fromLeft;
    } else {
        // Neither spot can be reached from its proper side, so the nearer one is taken.
        goal = std::fabs(fromRight - x) < std::fabs(fromLeft - x) ? fromRight : fromLeft;
    }
    goal = std::clamp(goal, field.paddleMinX(), field.paddleMaxX());
    if (dieItemNear(field, goal)) {
        // At 0.45 widths aside, less than half the paddle, the predicted landing point is still
        // covered unless the clamp moves the spot. If both sides are blocked as well, the goal
        // stands.
        const float away = field.paddle().size().width * 0.45f;
        const float alt1 = std::clamp(landX - away, field.paddleMinX(), field.paddleMaxX());
        const float alt2 = std::clamp(landX + away, field.paddleMinX(), field.paddleMaxX());
        if (!dieItemNear(field, alt1))
            goal = alt1;
        else if (!dieItemNear(field, alt2))
            goal = alt2;
    }
    if (std::fabs(goal - x) < 0.5f) return;
    // With a limit of 16, a goal 60 away is reached in steps of 16, 16, 16 and 12.
    const float step = std::clamp(goal - x, -limits_.maxStep, limits_.maxStep);
    field.movePaddleTo(x + step);
}
