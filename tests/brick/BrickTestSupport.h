#pragma once
// Fixtures for the brick breaker's rules: fields on small hand-made walls, a scripted random
// source, and a ball placed and aimed by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "BrickField.h"
#include "BrickStage.h"

namespace bricktest {

// Answers the queued values in order, then `rest` for ever.
class ScriptedDraw {
public:
    explicit ScriptedDraw(std::vector<std::uint32_t> values = {}, std::uint32_t rest = 1)
        : values_(values.begin(), values.end()), rest_(rest) {}
    std::uint32_t operator()() {
        ++taken_;
        if (values_.empty()) return rest_;
        const std::uint32_t v = values_.front();
        values_.pop_front();
        return v;
    }
    void push(std::vector<std::uint32_t> values) {
        values_.insert(values_.end(), values.begin(), values.end());
    }
    int taken() const { return taken_; }

private:
    std::deque<std::uint32_t> values_;
    std::uint32_t rest_;
    int taken_ = 0;
};

// A field on `codes` whose draws come from `script` (kept alive by the field).
inline BrickField fieldOn(const std::vector<std::string>& codes, std::shared_ptr<ScriptedDraw> script,
                          int stage = 1, const BrickSizes& sizes = {}) {
    return BrickField(stage, codes, sizes, [script] { return (*script)(); });
}

// The paddle at the middle, the first ball alive and resting on it, play running, touches on.
inline void startPlay(BrickField& field) {
    field.startGame();
    field.setTouchEnableTrue();
    field.setStartedForTests(true);
    field.takeEvents();
}

// Makes `ball` fly from `at` with velocity (vx, vy) per frame before the speed factor k.
inline void aim(Ball& ball, engine::Vec2 at, float vx, float vy, float k = 1) {
    ball.setLaunchBall([] { return 0u; });
    ball.setPosition(at);
    ball.setVX(vx);
    ball.setVY(vy);
    ball.setSpeed(k);
}

inline double angleDegrees(const Ball& ball) {
    return std::atan2(std::fabs(ball.getVY()), std::fabs(ball.getVX())) * 180 / 3.14159265358979323846;
}

inline int countEvents(const std::vector<BrickEvent>& events, BrickEventKind kind) {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [kind](const BrickEvent& e) { return e.kind == kind; }));
}

// A brick far up in the corner keeps a wall from being cleared while a test plays near the paddle.
inline const std::string kFarBrick = "000";

}  // namespace bricktest
