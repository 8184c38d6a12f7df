// Each shipped wall is cleared by the autopilot on the first three seeds (the wall designer
// keeps a wall only when it clears them and almost all of many more).
#include <gtest/gtest.h>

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
    }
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
