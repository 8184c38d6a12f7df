#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BrickAutopilot.h"

// Plays one wall with the autopilot from the first ready ball until the wall is cleared, on a
// seed that fixes the field's random source and the autopilot's choices. Losing the last life
// does not end the play: it is noted as a failed stage and the play goes on with one life on
// the wall as it stands, so that a play tells both whether the wall can be cleared and how
// risky it is.
struct WallPlayResult {
    bool cleared = false;
    bool failed = false;  // every life was lost before the clear
    int frames = 0;       // frames with the frame update running (1/60 s each)
    int livesLost = 0;
    int bricksLeft = 0;           // breakable bricks standing at the end
    int longestWithoutTouch = 0;  // frames, the longest a ball flew touching neither paddle
                                  // nor breakable brick
    int pathBends = 0;            // bends of a looping ball's path (none on a sound wall)
    int endgameFrames = 0;        // frames from the moment two breakable bricks were left to the
                                  // end: long when the last bricks are hard to reach
};

// `codes` empty: the stage's own wall. Play stops unfinished after `maxFrames`.
WallPlayResult playWall(int stage, const std::vector<std::string>& codes, std::uint64_t seed, int maxFrames,
                        PilotLimits limits = {});

// The seed's random source: a SplitMix64 stream.
class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : state_(seed) {}
    std::uint32_t operator()();

private:
    std::uint64_t state_;
};
