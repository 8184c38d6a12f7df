// The host loop's clock: whole 1/60 s steps from real time, a capped backlog, reset after pauses.
#include <gtest/gtest.h>

#include "FixedStepClock.h"

namespace {

constexpr int64_t kMs = 1'000'000;

TEST(FixedStepClock, SixtyStepsPerSecondWhateverTheRefreshRate) {
    for (int hz : {30, 50, 60, 75, 120, 144, 240}) {
        desktop::FixedStepClock clock(8);
        long steps = 0;
        // Ten seconds of frames at `hz`, each frame's length rounded the way a real clock would.
        int64_t now = 0, last = 0;
        for (int f = 1; f <= 10 * hz; ++f) {
            now = 10'000'000'000LL * f / (10 * hz);
            steps += clock.advance(now - last);
            last = now;
        }
        EXPECT_EQ(steps, 600) << hz << " Hz";
    }
}

TEST(FixedStepClock, AStallRunsAtMostTheBacklogAndDropsTheRest) {
    desktop::FixedStepClock clock(4);
    EXPECT_EQ(clock.advance(2000 * kMs), 4);
    EXPECT_LT(clock.pendingNanoseconds(), 17 * kMs);
    EXPECT_EQ(clock.advance(16 * kMs), 0);
    EXPECT_EQ(clock.advance(1 * kMs), 1);
}

TEST(FixedStepClock, ResetForgetsPartialTimeAndBackwardsTimeCountsAsNone) {
    desktop::FixedStepClock clock;
    EXPECT_EQ(clock.advance(16 * kMs), 0);
    clock.reset();
    EXPECT_EQ(clock.pendingNanoseconds(), 0);
    EXPECT_EQ(clock.advance(16 * kMs), 0);
    EXPECT_EQ(clock.advance(-500 * kMs), 0);
    EXPECT_EQ(clock.advance(1 * kMs), 1);
}

}  // namespace
