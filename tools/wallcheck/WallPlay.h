#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plays one wall with the autopilot from the first ready ball to the clear or the last lost
// life, on a seed that fixes the field's random source and the autopilot's choices.
struct WallPlayResult {
    bool cleared = false;
    int frames = 0;  // frames with the frame update running (1/60 s each)
    int livesLost = 0;
    int bricksLeft = 0;  // breakable bricks standing at the end
};

// `codes` empty: the stage's own wall. Play stops unfinished after `maxFrames`.
WallPlayResult playWall(int stage, const std::vector<std::string>& codes, std::uint64_t seed, int maxFrames);

// The seed's random source: a SplitMix64 stream.
class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : state_(seed) {}
    std::uint32_t operator()();

private:
    std::uint64_t state_;
};
