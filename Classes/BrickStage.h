#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Brick.h"
#include "BrickSizes.h"

// The brick breaker's stages: each wall is a string of three-character brick codes "CRT"
// (column 0-9; row 0-9 then A-F for 10-15, row 0 at the top; type digit 0-9 for types 1-10)
// separated by single blanks, and each stage number sets the ball's speed factor and the
// corner deflection range.
class BrickStage {
public:
    static constexpr int kStageCount = 150;

    struct Code {
        int column = 0;
        int row = 0;
        int type = 1;  // the digit + 1; a character that is not a digit reads as 0 (type 1)
    };

    // The wall string of `stage`, or the fallback wall for a number outside 1..150.
    static const char* wallString(int stage);
    // The stage's codes in the order of its string.
    static std::vector<std::string> getBrickData(int stage);
    // A code of other than three characters is no brick.
    static std::optional<Code> readCode(const std::string& code);

    // The wall of `stage` laid out in the box (column 0 at the left, row 0 at the top) with
    // every brick linked to its grid neighbours; a brick's index is its identity in the links.
    static std::vector<Brick> createBrick(int stage, const BrickSizes& sizes);
    static std::vector<Brick> createBrick(const std::vector<std::string>& codes, const BrickSizes& sizes);

    // k = 1.5 + (stage / 5) x 0.05 in single precision, capped at 2.5 (from stage 100 on).
    static float calcBallSpeed(int stage);
    // D = 2 x floor(stage / 3) + 45, or 70 once that part passes 25 (from stage 39 on). A
    // corner hit deflects the ball at 10 + (draw mod D) degrees.
    static int cornerAngleRange(int stage);
};
