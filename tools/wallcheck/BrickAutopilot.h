#pragma once

#include <cstdint>

#include "BrickField.h"

// A paddle player for trying walls: each frame it launches resting balls, predicts where the
// next descending ball comes down, and moves the paddle there (at most kMaxStep a frame, as a
// quick finger would) so that the ball leaves at the angle that aims it at a brick still
// standing; after half a minute without a break it aims at random instead, to leave a path
// that keeps missing. It steers clear of a falling die item and otherwise ignores items.
class BrickAutopilot {
public:
    static constexpr float kMaxStep = 24;

    explicit BrickAutopilot(std::uint64_t seed);

    // One frame of input, before the field's frame update.
    void drive(BrickField& field);

private:
    std::uint32_t next();
    int targetBall(const BrickField& field) const;
    float landingX(const BrickField& field, const Ball& ball, float y) const;
    float chooseOffset(const BrickField& field, const Ball& ball, float landX);
    bool dieItemNear(const BrickField& field, float paddleX) const;

    std::uint64_t state_;
    int aimedBall_ = -1;     // id of the ball the offset was chosen for
    float aimedOffset_ = 0;  // the offset chosen for its next paddle contact
    bool wasDescending_ = false;
    int bricksLeft_ = -1;
    int framesSinceBreak_ = 0;  // long without a break: aim anywhere, to leave a loop
};
