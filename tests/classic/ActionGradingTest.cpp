// The Action stage clock, grades, record updates and stage achievements.
#include "ActionGrading.h"
#include "ActionStageClock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
// Checks the Action stage's clock and the grading rules that use it, without a scene. The clock is
// moved by hand with tick(), one second at a time; its percentage of time left goes into
// ActionGrading::grade, and the grade then helps decide what is written to the records. A grade of
// 0 is a loss, and a stored time of 0 means that there is none yet. The achievement cases pass in
// a table of stage grades and compare the list that comes back.
struct GradeCase {
    float stageTime;
    int ticks;
    int grade;
};

class GradeTable : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTable, StarsFromTheTimeLeft) {
    const GradeCase c = GetParam();
    ActionStageClock clock(c.stageTime);
    for (int i = 0; i < c.ticks; ++i) clock.tick();
    EXPECT_EQ(ActionGrading::grade(true, clock.percentage()), c.grade);
    // A lost stage gets 0 whatever time is left, so the percentage alone can't give a star.
    EXPECT_EQ(ActionGrading::grade(false, clock.percentage()), 0);
}

// Both limits belong to the lower grade: of 100 s, 34 ticks leave 66 % and 2 stars while 33 ticks
// leave 67 % and 3; 67 ticks leave 33 % and 1 star while 66 leave 34 % and 2.
INSTANTIATE_TEST_SUITE_P(Stages, GradeTable,
                         ::testing::Values(GradeCase{90, 0, 3}, GradeCase{90, 20, 3},  // 77.8 %
                                           GradeCase{90, 40, 2},                       // 55.6 %
                                           GradeCase{90, 70, 1},                       // 22.2 %
                                           GradeCase{90, 89, 1},                       // 1.1 %
                                           GradeCase{100, 34, 2},                      // exactly 66 %
                                           GradeCase{100, 33, 3},                      // 67 %
                                           GradeCase{100, 67, 1},                      // exactly 33 %
                                           GradeCase{100, 66, 2}),
                         [](const auto& info) {
                             return "Stage" + std::to_string(static_cast<int>(info.param.stageTime)) +
                                    "After" + std::to_string(info.param.ticks);
                         });  // 34 %

struct EndCase {
    float stageTime;
    int endTick;
};

class StageEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(StageEnd, EndsOnTheTickItsTimeRunsOut) {
    const EndCase c = GetParam();
    ActionStageClock clock(c.stageTime);
    int ended = 0;
    // Runs five ticks past the end to show that tick() returns true once and that later ticks
    // change neither the count nor the time left.
    for (int i = 1; i <= c.endTick + 5; ++i) {
        if (clock.tick()) {
            EXPECT_EQ(ended, 0) << "ended twice";
            ended = i;
        }
        EXPECT_EQ(ActionStageClock::format(clock.timeLeft()).find('-'), std::string::npos);
    }
    EXPECT_EQ(ended, c.endTick);
    EXPECT_EQ(clock.ticks(), c.endTick);
    EXPECT_EQ(clock.percentage(), 0.0f);
    EXPECT_EQ(ActionStageClock::format(clock.timeLeft()), "0 : 00");
}

// A part of a second takes a whole tick: after 45 ticks a 45.5 s stage still has half a second, so
// it ends on tick 46. Zero and negative times end on the first tick.
INSTANTIATE_TEST_SUITE_P(Times, StageEnd,
                         ::testing::Values(EndCase{90, 90}, EndCase{60, 60}, EndCase{45, 45}, EndCase{30, 30},
                                           EndCase{7, 7}, EndCase{120, 120}, EndCase{45.5f, 46},
                                           EndCase{0, 1}, EndCase{-3, 1}),
                         [](const auto& info) {
                             // Two cases end on tick 1, so the index keeps the names unique, which
                             // googletest requires.
                             return "EndsOnTick" + std::to_string(info.param.endTick) + "_" +
                                    std::to_string(info.index);
                         });

TEST(StageClock, BarFallsWithEveryTick) {
    ActionStageClock clock(60);
    float last = clock.percentage();
    EXPECT_EQ(last, 100.0f);
    // Stops one tick short, so that the fall can be checked while the stage runs; tick 60 then
    // ends it.
    for (int i = 0; i < 59; ++i) {
        EXPECT_FALSE(clock.tick());
        EXPECT_LT(clock.percentage(), last);
        EXPECT_GT(clock.percentage(), 0.0f);
        last = clock.percentage();
    }
    EXPECT_EQ(ActionStageClock::format(clock.timeLeft()), "0 : 01");
    EXPECT_TRUE(clock.tick());
}

TEST(StageClock, TimeFormat) {
    EXPECT_EQ(ActionStageClock::format(90), "1 : 30");
    EXPECT_EQ(ActionStageClock::format(59.9f), "0 : 59");
    EXPECT_EQ(ActionStageClock::format(600), "10 : 00");
    EXPECT_EQ(ActionStageClock::format(0), "0 : 00");
    EXPECT_EQ(ActionStageClock::format(-1), "0 : 00");
    // Beyond an int of seconds the text saturates instead of converting out of range.
    EXPECT_EQ(ActionStageClock::format(1e30f), "35791394 : 07");
    // The largest 32-bit int, 2147483647 s, is 35791394 minutes and 7 seconds.
    EXPECT_EQ(ActionStageClock::format(std::numeric_limits<float>::infinity()), "35791394 : 07");
    EXPECT_EQ(ActionStageClock::format(std::numeric_limits<float>::quiet_NaN()), "0 : 00");
}

TEST(ActionRecords, ALossNeverLowersTheGradeNorWritesATime) {
    const int lost = ActionGrading::grade(false, 80.0f);
    for (int stored = 0; stored <= 3; ++stored)
        EXPECT_FALSE(ActionGrading::saveGrade(stored, lost)) << stored;
    EXPECT_FALSE(ActionGrading::saveTime(lost, 0.0f, 12.0f));
    EXPECT_FALSE(ActionGrading::saveTime(lost, 40.0f, 12.0f));
    EXPECT_EQ(ActionGrading::shownBestTime(lost, 40.0f, 12.0f), 40.0f);
    EXPECT_EQ(ActionGrading::shownBestTime(lost, 0.0f, 12.0f), 0.0f);
}

TEST(ActionRecords, WorseGradeWithBetterTimeKeepsGradeAndStoresTime) {
    // Cleared before with 2 stars in 40 s; now 1 star in 30 s.
    EXPECT_FALSE(ActionGrading::saveGrade(2, 1));
    // Grade and time are judged apart: the worse grade is dropped while the 30 s replace the 40 s.
    EXPECT_TRUE(ActionGrading::saveTime(1, 40.0f, 30.0f));
    EXPECT_EQ(ActionGrading::shownBestTime(1, 40.0f, 30.0f), 30.0f);
}

TEST(ActionRecords, FirstClearAlwaysSaves) {
    EXPECT_TRUE(ActionGrading::saveGrade(0, 1));
    // The stored 0 counts as no time; compared as a number, 75 s could not beat it.
    EXPECT_TRUE(ActionGrading::saveTime(1, 0.0f, 75.0f));
    EXPECT_EQ(ActionGrading::shownBestTime(1, 0.0f, 75.0f), 75.0f);
}

TEST(ActionRecords, SlowerOrEqualTimeIsNotWritten) {
    // The arguments are the new grade, the stored time and the new time; an equal time is no
    // improvement.
    EXPECT_FALSE(ActionGrading::saveTime(3, 30.0f, 30.0f));
    EXPECT_FALSE(ActionGrading::saveTime(3, 30.0f, 31.0f));
    EXPECT_EQ(ActionGrading::shownBestTime(3, 30.0f, 31.0f), 30.0f);
    EXPECT_TRUE(ActionGrading::saveGrade(2, 3));
}

struct AchievementCase {
    int perfect;
    int clearedNotPerfect;
    std::vector<ActionGrading::Achievement> expected;
};

class AchievementTable : public ::testing::TestWithParam<AchievementCase> {};

TEST_P(AchievementTable, ReportsExactCounts) {
    const AchievementCase c = GetParam();
    std::array<int, ActionGrading::kStages> grades{};
    int i = 0;
    for (int k = 0; k < c.perfect; ++k) grades[i++] = 3;
    // Gives 1 and 2 stars in turn. The two counts together must stay within kStages, as i indexes
    // the array unchecked.
    for (int k = 0; k < c.clearedNotPerfect; ++k) grades[i++] = 1 + k % 2;
    EXPECT_EQ(ActionGrading::achievements(grades), c.expected);
}

using A = ActionGrading::Achievement;
// A perfect count has to match exactly: 10 gives Perfect10, while 9 or 11 give nothing. With 99
// perfect and 1 other the set is complete, yet AllCleared comes alone. The lists are compared in
// order, so AllCleared has to stand before a Perfect entry.
INSTANTIATE_TEST_SUITE_P(Counts, AchievementTable,
                         ::testing::Values(AchievementCase{0, 0, {}}, AchievementCase{9, 0, {}},
                                           AchievementCase{10, 0, {A::Perfect10}}, AchievementCase{11, 5, {}},
                                           AchievementCase{20, 3, {A::Perfect20}},
                                           AchievementCase{40, 0, {A::Perfect40}}, AchievementCase{0, 99, {}},
                                           AchievementCase{0, 100, {A::AllCleared}},
                                           AchievementCase{40, 60, {A::AllCleared, A::Perfect40}},
                                           AchievementCase{99, 1, {A::AllCleared}},
                                           AchievementCase{100, 0, {A::AllCleared, A::Perfect100}}),
                         [](const auto& info) {
                             return "Perfect" + std::to_string(info.param.perfect) + "Other" +
                                    std::to_string(info.param.clearedNotPerfect);
                         });
}  // namespace
