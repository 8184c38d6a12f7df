// Each shipped wall is cleared by the autopilot on the first three seeds without a ball caught
// in a loop (the wall designer keeps a wall only when it does so on many more), and a looping
// ball is bent out of its loop.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "BrickField.h"
#include "BrickStage.h"
#include "WallPlay.h"

namespace {

class WallPlay : public ::testing::TestWithParam<int> {};

TEST_P(WallPlay, IsClearedOnTheFirstSeeds) {
    const int stage = GetParam();
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const WallPlayResult r = playWall(stage, {}, seed, 900 * 60);
        EXPECT_TRUE(r.cleared) << "stage " << stage << ", seed " << seed << ": " << r.bricksLeft
                               << " bricks left after " << r.frames / 60 << " s, " << r.livesLost
                               << " lives lost";
        EXPECT_LT(r.longestWithoutTouch, BrickField::kLoopFrames)
            << "stage " << stage << ", seed " << seed << ": a ball looped";
    }
}

TEST(WallLoop, TheLoopFoundOnAnEarlierWallIsLeftAndTheWallCleared) {
    // Stage 51's stripes as they were shipped once held a ball between four steel bricks, a contact every
    // 28 frames, from about 150 s of play on, under the quick autopilot on seed 8.
    std::istringstream codes(
        "008 104 204 304 404 504 604 704 804 908 023 123 223 323 423 523 623 723 823 923 042 142 249 342 "
        "442 542 642 749 842 942 064 169 264 364 464 564 664 764 869 964 083 183 283 383 489 589 683 783 "
        "883 983 0A8 1A8 2A8 3A9 4A8 5A8 6A9 7A8 8A8 9A8");
    const std::vector<std::string> wall{std::istream_iterator<std::string>(codes), {}};
    const WallPlayResult r = playWall(51, wall, 8, 900 * 60, kInstantPilot);
    EXPECT_TRUE(r.cleared) << r.bricksLeft << " bricks left";
    EXPECT_GT(r.pathBends, 0);
    EXPECT_GE(r.longestWithoutTouch, BrickField::kLoopFrames);
}

TEST(WallPlayer, FailsAWallItCannotClear) {
    // The player loses when the ball cannot reach the last brick: a breakable brick shut in
    // by steel never falls (the designer's reach check keeps such walls out).
    const WallPlayResult r =
        playWall(1, {"450", "349", "549", "449", "469", "359", "559", "369", "569", "000"}, 1, 120 * 60);
    EXPECT_FALSE(r.cleared);
    EXPECT_GE(r.bricksLeft, 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, WallPlay, ::testing::Range(1, BrickStage::kStageCount + 1));

}  // namespace
