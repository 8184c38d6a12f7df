// The timers Classic starts with play (from the call-back that ends the ready-go) keep the
// engine's rule: the first fall step comes one fall interval after the spawn, the first timed
// rising row one rising interval after it, to the frame.
#include "FlowFixture.h"

#include <string>

namespace {

// What the awaited step changes: the falling block's lowest row, or the number of board rows.
enum class Reading { LowestRow, RowCount };

struct FirstStep {
    const char* name;
    int level;
    int frames;  // after the frame of the spawn
    Reading reading;
};

class FirstTimedStep : public flow::ClassicFlow, public ::testing::WithParamInterface<FirstStep> {
protected:
    int read(Reading r) {
        return r == Reading::LowestRow ? lowestRow() : game()->board().matrix().rowCount();
    }
};

TEST_P(FirstTimedStep, ComesExactlyOneIntervalAfterTheSpawn) {
    const FirstStep& c = GetParam();
    enterClassic(c.level);
    ASSERT_TRUE(h.stepUntil([&] { return status().isBlockActive; }, 2 * flow::kClassicStartFrames));
    const int before = read(c.reading);
    int frames = 0;
    while (read(c.reading) == before && frames <= c.frames) {
        h.step();
        ++frames;
    }
    EXPECT_EQ(frames, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Classic, FirstTimedStep,
    ::testing::Values(FirstStep{"fall_at_level_1", 1, 57, Reading::LowestRow},           // 0.95 s
                      FirstStep{"fall_at_level_10", 10, 30, Reading::LowestRow},         // 0.5 s
                      FirstStep{"rising_row_at_level_21", 21, 600, Reading::RowCount}),  // 10 s
    [](const ::testing::TestParamInfo<FirstStep>& info) { return std::string(info.param.name); });

}  // namespace
