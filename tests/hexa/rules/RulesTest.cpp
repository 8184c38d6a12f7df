// The numbers of a game: level and colour count by removed cells, the fall interval by level,
// and the gain of one clearing step.

#include <gtest/gtest.h>

#include "HexaRules.h"

namespace {

// Runs tables of inputs and expected results through HexaRules; the loops stream the inputs into
// each message because all rows of a table fail at the same line.
struct RemovedCase {
    int removed;
    int level;
    int colours;
};

// The levels equal removed / 50 + 1 in whole numbers, so 249 gives 5 and 250 gives 6.
const RemovedCase kRemoved[] = {
    {0, 1, 4},   {49, 1, 4},  {50, 2, 4},  {99, 2, 4},  {100, 3, 5}, {110, 3, 5},
    {249, 5, 5}, {250, 6, 6}, {299, 6, 6}, {300, 7, 7}, {301, 7, 7}, {999, 20, 7},
};

TEST(Rules, LevelAndColoursFollowTheRemovedCells) {
    for (const RemovedCase& c : kRemoved) {
        EXPECT_EQ(HexaRules::levelFor(c.removed), c.level) << c.removed << " removed";
        EXPECT_EQ(HexaRules::typeCountFor(c.removed), c.colours) << c.removed << " removed";
    }
}

TEST(Rules, FallIntervalByLevel) {
    // The intervals fit 1 - 0.05 × level, held at 0.1 from level 18 on.
    const std::pair<int, float> kIntervals[] = {{1, 0.95f}, {2, 0.9f},  {10, 0.5f},
                                                {18, 0.1f}, {19, 0.1f}, {40, 0.1f}};
    for (const auto& [level, seconds] : kIntervals)
        EXPECT_NEAR(HexaRules::fallInterval(level), seconds, 1e-6f) << "level " << level;
}

struct GainCase {
    int removed;
    int combo;
    int gain;
};

// Each gain equals removed × (10 + combo): 7 cells at combo 9 give 7 × 19 = 133.
const GainCase kGains[] = {
    {3, 1, 33}, {3, 2, 36},  {3, 3, 39},  {4, 1, 44},     {5, 1, 55},
    {6, 2, 72}, {3, 20, 90}, {7, 9, 133}, {91, 20, 2730},
};

TEST(Rules, StepGain) {
    for (const GainCase& c : kGains)
        EXPECT_EQ(HexaRules::stepGain(c.removed, c.combo), c.gain)
            << c.removed << " cells, combo " << c.combo;
}

}  // namespace
