#pragma once

// The 150 walls of the brick breaker as code strings (written by tools/make_brick_walls.py).
class BrickWalls {
public:
    // Stage 1 to 150; nullptr for any other number.
    static const char* wall(int stage);
    // The wall for a number outside 1..150 (88 codes).
    static const char* fallback();
};
