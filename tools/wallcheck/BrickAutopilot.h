#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "BrickField.h"

// A paddle player for trying walls: each frame it launches resting balls, predicts where the
// next descending ball comes down, and moves the paddle there so that the ball leaves at the
// angle that aims it at a brick still standing; after half a minute without a break it aims at
// random instead, to leave a path that keeps missing. It steers clear of a falling die item and
// otherwise ignores items.
//
// It plays with a person's limits, so that the lives it loses say how risky a wall is: it sees
// the balls as they were some frames ago (a bounce off a low brick surprises it) and moves the
// paddle at most so far a frame (a quick finger, not a teleport).
struct PilotLimits {
    int reactionFrames = 10;  // a sixth of a second
    float maxStep = 16;       // box units a frame: the field's width in about half a second
};
// No delay and a step beyond any ball's: the player the walls were first tried with.
constexpr PilotLimits kInstantPilot{0, 24};

class BrickAutopilot {
public:
    explicit BrickAutopilot(std::uint64_t seed, PilotLimits limits = {});

    // One frame of input, before the field's frame update.
    void drive(BrickField& field);

private:
    // A flying ball as the player saw it.
    struct Seen {
        int id;
        engine::Vec2 position;
        float vx, vy, speed;
    };

    std::uint32_t next();
    int targetBall(const BrickField& field, const std::vector<Seen>& balls) const;
    float landingX(const BrickField& field, const Seen& ball, float y) const;
    float chooseOffset(const BrickField& field, const Seen& ball, float landX);
    bool dieItemNear(const BrickField& field, float paddleX) const;

    PilotLimits limits_;
    std::uint64_t state_;
    std::deque<std::vector<Seen>> seen_;  // the flying balls of the last frames, oldest first
    int aimedBall_ = -1;                  // id of the ball the offset was chosen for
    float aimedOffset_ = 0;               // the offset chosen for its next paddle contact
    bool wasDescending_ = false;
    int bricksLeft_ = -1;
    int framesSinceBreak_ = 0;  // long without a break: aim anywhere, to leave a loop
};
