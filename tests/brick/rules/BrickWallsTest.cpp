// Every shipped wall is well formed and playable: 14 to 120 three-character codes in rows 0 to
// 14, no two bricks on one cell, every breakable brick reachable from below without passing
// through indestructible bricks, and the harder kinds of brick only where the curve has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "BrickTestSupport.h"

using namespace bricktest;

namespace {

constexpr int kRows = 15;

using Grid = std::array<std::array<int, 10>, kRows>;  // -1 empty, else the type digit

bool readWall(int stage, Grid& grid, std::string& why) {
    for (auto& row : grid) row.fill(-1);
    const std::vector<std::string> codes = BrickStage::getBrickData(stage);
    if (codes.size() < 14 || codes.size() > 120) {
        why = std::to_string(codes.size()) + " codes";
        return false;
    }
    for (const std::string& code : codes) {
        const std::string rows = "0123456789ABCDE";
        if (code.size() != 3 || code[0] < '0' || code[0] > '9' || rows.find(code[1]) == std::string::npos ||
            code[2] < '0' || code[2] > '9') {
            why = "bad code \"" + code + "\"";
            return false;
        }
        int& cell = grid[rows.find(code[1])][code[0] - '0'];
        if (cell != -1) {
            why = "two bricks at " + code.substr(0, 2);
            return false;
        }
        cell = code[2] - '0';
    }
    return true;
}

// Cells a ball can reach from the open field under the wall, through empty cells and
// breakable bricks (bricks touch, so only the four sides of a cell lead on).
bool everyBreakableBrickReachable(const Grid& grid) {
    std::array<std::array<bool, 10>, kRows> seen{};
    std::vector<std::pair<int, int>> todo;
    for (int c = 0; c < 10; ++c)
        if (grid[kRows - 1][c] != 9) todo.push_back({c, kRows - 1});
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        if (c < 0 || c > 9 || r < 0 || r >= kRows || seen[r][c] || grid[r][c] == 9) continue;
        seen[r][c] = true;
        todo.insert(todo.end(), {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}});
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 10; ++c)
            if (grid[r][c] >= 0 && grid[r][c] != 9 && !seen[r][c]) return false;
    return true;
}

TEST(ShippedWalls, AreWellFormedAndEveryBreakableBrickCanBeReached) {
    for (int stage = 1; stage <= BrickStage::kStageCount; ++stage) {
        Grid grid;
        std::string why;
        ASSERT_TRUE(readWall(stage, grid, why)) << "stage " << stage << ": " << why;
        EXPECT_TRUE(everyBreakableBrickReachable(grid)) << "stage " << stage;
        int breakable = 0;
        for (const auto& row : grid)
            for (int d : row) breakable += d >= 0 && d != 9;
        EXPECT_GT(breakable, 0) << "stage " << stage;
    }
}

TEST(ShippedWalls, ThreeHitBricksFromStageSevenSteelFromThirteen) {
    int firstStrong = 0, firstSteel = 0;
    for (int stage = 1; stage <= BrickStage::kStageCount; ++stage) {
        for (const std::string& code : BrickStage::getBrickData(stage)) {
            if (code[2] == '8' && !firstStrong) firstStrong = stage;
            if (code[2] == '9' && !firstSteel) firstSteel = stage;
        }
    }
    EXPECT_EQ(firstStrong, 7);
    EXPECT_EQ(firstSteel, 13);
}

// Averages over blocks of ten stages: the number of codes and the share of one type digit.
std::pair<double, double> block(int from, char digit) {
    double count = 0, share = 0;
    for (int stage = from; stage < from + 10; ++stage) {
        const std::vector<std::string> codes = BrickStage::getBrickData(stage);
        int n = 0;
        for (const std::string& code : codes) n += code[2] == digit;
        count += codes.size();
        share += double(n) / codes.size();
    }
    return std::make_pair(count / 10, share / 10);
}

TEST(ShippedWalls, GrowAndHardenOverTheFirstHundredStages) {
    // More bricks, and larger shares of three-hit and indestructible ones, while the ball
    // still speeds up; the late walls keep their steel.
    EXPECT_LT(block(1, '8').first * 3, block(91, '8').first);
    EXPECT_LT(block(11, '8').second, block(91, '8').second);
    EXPECT_LT(block(21, '9').second, block(91, '9').second);
    EXPECT_LT(block(21, '9').second, block(141, '9').second);
}

TEST(ShippedWalls, LateWallsArePicturesNotFilledBlocks) {
    // From stage 101 a wall covers at most 85 % of the rows it spans, and half of them on
    // average: shapes with room around them, not blocks of bricks with a blob inside.
    double sum = 0;
    for (int stage = 101; stage <= BrickStage::kStageCount; ++stage) {
        Grid grid;
        std::string why;
        ASSERT_TRUE(readWall(stage, grid, why)) << why;
        int top = 15, bottom = -1, bricks = 0;
        for (int r = 0; r < 15; ++r)
            for (int c = 0; c < 10; ++c)
                if (grid[r][c] >= 0) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                    ++bricks;
                }
        const double fill = bricks / (10.0 * (bottom - top + 1));
        EXPECT_LE(fill, 0.85) << "stage " << stage;
        sum += fill;
    }
    EXPECT_LT(sum / 50, 0.6);
}

TEST(ShippedWalls, NoWallIsRepeatedAndTheFixedOnesAreKept) {
    std::set<std::string> seen;
    for (int stage = 1; stage <= BrickStage::kStageCount; ++stage)
        EXPECT_TRUE(seen.insert(BrickStage::wallString(stage)).second) << "stage " << stage;
    EXPECT_STREQ(
        BrickStage::wallString(1),
        "410 510 320 620 230 735 140 645 745 845 150 550 655 855 160 460 565 865 170 370 475 875 180 280 "
        "380 885 290 795 3A5 6A5 4B5 5B5");
    EXPECT_STREQ(BrickStage::wallString(3),
                 "515 525 625 535 735 545 845 555 855 565 865 575 775 384 484 294 394 494 594 2A4 3A4 4A4 "
                 "5A4 3B4 4B4");
    EXPECT_STREQ(
        BrickStage::wallString(13),
        "418 328 438 241 341 441 541 641 251 651 751 261 569 661 861 271 579 671 871 281 489 681 781 291 691 "
        "2A1 6A1 3B1 4B1 5B1");
}

TEST(ShippedWalls, TheReachCheckFindsASealedBrick) {
    // The checker itself: a brick boxed in by steel on all four sides is unreachable.
    Grid grid;
    for (auto& row : grid) row.fill(-1);
    grid[5][5] = 0;
    grid[4][5] = grid[6][5] = grid[5][4] = grid[5][6] = 9;
    EXPECT_FALSE(everyBreakableBrickReachable(grid));
    grid[6][5] = 8;  // a three-hit brick below can be broken through
    EXPECT_TRUE(everyBreakableBrickReachable(grid));
}

}  // namespace
