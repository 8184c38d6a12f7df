/*
 * Turns a stage's wall string into placed, linked bricks and derives two difficulty numbers from
 * the stage. The string is split into codes, each code is read into a grid place and type, and a
 * second pass links neighbours once every brick has its index.
 */
#include "BrickStage.h"

#include <map>
#include <sstream>

#include "BrickWalls.h"

namespace {

int digitValue(char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; }

int rowValue(char c) { return (c >= 'A' && c <= 'F') ? c - 'A' + 10 : digitValue(c); }

constexpr float kHalfDesignWidth = 320;

}  // namespace

const char* BrickStage::wallString(int stage) {
    if (stage >= 1 && stage <= kStageCount) return BrickWalls::wall(stage);
    return BrickWalls::fallback();
}

std::vector<std::string> BrickStage::getBrickData(int stage) {
    std::vector<std::string> codes;
    std::istringstream words(wallString(stage));
    // Two blanks in a row give an empty code, which readCode() refuses, so it makes no brick.
    std::string code;
    while (std::getline(words, code, ' ')) codes.push_back(code);
    return codes;
}

std::optional<BrickStage::Code> BrickStage::readCode(const std::string& code) {
    if (code.size() != 3) return std::nullopt;
    return Code{digitValue(code[0]), rowValue(code[1]), digitValue(code[2]) + 1};
}

std::vector<Brick> BrickStage::createBrick(int stage, const BrickSizes& sizes) {
    return createBrick(getBrickData(stage), sizes);
}

std::vector<Brick> BrickStage::createBrick(const std::vector<std::string>& codes, const BrickSizes& sizes) {
    const float w = sizes.brick.width, h = sizes.brick.height;
    std::vector<Brick> bricks;
    std::map<int, int> firstAtTag;  // tag row x 10 + column -> the first brick placed there
    for (const std::string& text : codes) {
        const std::optional<Code> code = readCode(text);
        if (!code) continue;
        // With the default sizes, column 5 of row 0 lies at x = 320 + 0 + 27 + 3 = 350 and y = 740
        // - 53 = 687.
        const engine::Vec2 at{kHalfDesignWidth + (code->column - 5) * w + w * 0.5f + 3,
                              sizes.box.height - 53 - code->row * h};
        // The index is taken before the brick is appended, so it is that brick's own. When two
        // codes name the same place both become bricks, but emplace keeps the first, and
        // neighbours link to that one.
        firstAtTag.emplace(code->row * 10 + code->column, static_cast<int>(bricks.size()));
        bricks.emplace_back(code->type, code->column, code->row, at, sizes.brick);
    }
    // Directions 1 to 4 are left, right, the row above and the row below.
    static constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (Brick& brick : bricks) {
        for (int direction = 1; direction <= 4; ++direction) {
            const int c = brick.column() + kSteps[direction - 1][0];
            const int r = brick.row() + kSteps[direction - 1][1];
            // Without the column test the keys would run together: column 10 of row 2 has key 30,
            // which is column 0 of row 3.
            if (c < 0 || c > 9 || r < 0) continue;
            const auto found = firstAtTag.find(r * 10 + c);
            if (found != firstAtTag.end()) brick.setNearBrick(direction, found->second);
        }
    }
    return bricks;
}

float BrickStage::calcBallSpeed(int stage) {
    const float k = 1.5f + (static_cast<float>(stage) / 5.0f) * 0.05f;
    return k >= 2.5f ? 2.5f : k;
}

int BrickStage::cornerAngleRange(int stage) {
    const int d = 2 * static_cast<int>(stage / 3.0);
    return d > 25 ? 70 : d + 45;
}
