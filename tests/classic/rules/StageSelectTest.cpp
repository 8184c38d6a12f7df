// The frontier and page arithmetic of the Action stage select.
#include "ActionStagePages.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using Grades = std::array<int, ActionStagePages::kStages>;

// Stage n lives at index n - 1, so gradedUpTo(7) fills indices 0 to 6 and leaves the other stages
// at zero, which means ungraded. The writes are unchecked: last must not exceed kStages. With last
// at 0 the result is all zeros.
Grades gradedUpTo(int last, int grade = 2) {
    Grades g{};
    for (int n = 1; n <= last; ++n) g[n - 1] = grade;
    return g;
}

// openStage is the expected frontier, counted from 1. It runs one past the last stage, to 101,
// once all 100 stages have a grade.
struct FrontierCase {
    const char* name;
    Grades grades;
    int openStage;
};

class Frontier : public ::testing::TestWithParam<FrontierCase> {};

TEST_P(Frontier, FirstStageWithoutAGradeIsTheLastThatMayStart) {
    const FrontierCase& c = GetParam();
    ActionStagePages pages(c.grades);
    EXPECT_EQ(pages.openStage(), c.openStage);
    int markers = 0;
    for (int n = 1; n <= ActionStagePages::kStages; ++n) {
        EXPECT_EQ(pages.canStart(n), n <= c.openStage) << n;
        EXPECT_EQ(pages.clearedOverlay(n), c.grades[n - 1] != 0) << n;
        // Summing over all the stages shows how many carry the marker, not which one does.
        markers += pages.frontierMarker(n);
    }
    // With openStage at 101 no box is left to mark, so the expected count falls to zero.
    EXPECT_EQ(markers, c.openStage <= ActionStagePages::kStages ? 1 : 0);
}

// Stages 8 and 9 stay ungraded, so the frontier must stop at 8. Stages 10 and 51 still expect the
// cleared overlay, which depends on a stage's own grade, but neither may start.
Grades gapAfterSeven() {
    Grades g = gradedUpTo(7);
    g[9] = 3;   // stage 10 graded beyond the frontier
    g[50] = 1;  // and stage 51
    return g;
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Records, Frontier,
                         ::testing::Values(FrontierCase{"NothingCleared", Grades{}, 1},
                                           FrontierCase{"SevenGraded", gradedUpTo(7), 8},
                                           FrontierCase{"GradesBeyondAGapDoNotCount", gapAfterSeven(), 8},
                                           FrontierCase{"NinetyNineGraded", gradedUpTo(99, 1), 100},
                                           FrontierCase{"AllGraded", gradedUpTo(100, 3), 101}),
                         [](const auto& info) { return std::string(info.param.name); });

// Columns are 152 units apart (92 to 548 in three steps) and rows 124. Stage 20 sits in the fifth
// row at 740 - 4 * 124 = 244, and stage 21 starts the next page back at 740.
TEST(StageSelect, BoxLayoutFourColumnsFiveRows) {
    EXPECT_EQ(ActionStagePages::boxX(1), 92.0f);
    EXPECT_EQ(ActionStagePages::boxY(1), 740.0f);
    EXPECT_EQ(ActionStagePages::boxX(4), 548.0f);
    EXPECT_EQ(ActionStagePages::boxX(5), 92.0f);
    EXPECT_EQ(ActionStagePages::boxY(5), 616.0f);
    EXPECT_EQ(ActionStagePages::boxX(20), 548.0f);
    EXPECT_EQ(ActionStagePages::boxY(20), 244.0f);
    EXPECT_EQ(ActionStagePages::boxY(21), 740.0f);
    EXPECT_EQ(ActionStagePages::pageOf(20), 0);
    EXPECT_EQ(ActionStagePages::pageOf(21), 1);
    EXPECT_EQ(ActionStagePages::pageOf(100), 4);
}

TEST(StageSelect, NumbersMoveLeftWithMoreDigits) {
    EXPECT_EQ(ActionStagePages::numberX(9), 84.0f);
    EXPECT_EQ(ActionStagePages::numberX(10), 60.0f);
    EXPECT_EQ(ActionStagePages::numberX(99), 60.0f);
}

// Every stage number ends at the same edge, on the same middle line, and stays clear of the lock on a locked box.
TEST(StageSelect, NumbersStayBetweenTheLockAndTheBoxEdge) {
    // These stages sit on both sides of each change in digit count.
    for (int stage : {1, 9, 10, 99, 100}) {
        const int digits = static_cast<int>(std::to_string(stage).size());
        const float left = ActionStagePages::numberX(stage);
        // The scale has to be part of the width, or a number drawn smaller would seem to pass the
        // edge.
        const float right = left + ActionStagePages::kDigitWidth * static_cast<float>(digits) *
                                       ActionStagePages::numberScale(stage);
        EXPECT_GE(left, ActionStagePages::kLockRight) << stage;
        EXPECT_FLOAT_EQ(right, ActionStagePages::kNumberRight) << stage;
        const float middle = ActionStagePages::numberY(stage) +
                             ActionStagePages::kDigitHeight / 2.0f * ActionStagePages::numberScale(stage);
        EXPECT_FLOAT_EQ(middle, ActionStagePages::kNumberMiddle) << stage;
    }
}

// A hundred stages at twenty a page give indices 0 to 4. A refused turn returns false and must
// leave the index alone.
TEST(StageSelect, PageTurnsStopAtBothEnds) {
    ActionStagePages pages(Grades{});
    EXPECT_EQ(pages.pageIndex(), 0);
    EXPECT_FALSE(pages.turnPrevious());
    EXPECT_EQ(pages.pageIndex(), 0);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(pages.turnNext());
        EXPECT_EQ(pages.pageIndex(), i);
    }
    EXPECT_FALSE(pages.turnNext());
    EXPECT_EQ(pages.pageIndex(), 4);
    EXPECT_TRUE(pages.turnPrevious());
    EXPECT_EQ(pages.pageIndex(), 3);
}

// Exactly 30 units either way is still no swipe. The sign flips: a positive distance gives -1, a
// negative one +1.
TEST(StageSelect, SwipeNeedsMoreThanThirtyUnits) {
    EXPECT_EQ(ActionStagePages::swipeDirection(31), -1);
    EXPECT_EQ(ActionStagePages::swipeDirection(30), 0);
    EXPECT_EQ(ActionStagePages::swipeDirection(0), 0);
    EXPECT_EQ(ActionStagePages::swipeDirection(-30), 0);
    EXPECT_EQ(ActionStagePages::swipeDirection(-31), +1);
}

// Any nonzero grade counts as cleared, even one with no star count, so 7 and -2 move the frontier
// to stage 3.
TEST(StageSelect, DamagedGradesShowNoStarsButCountAsCleared) {
    Grades g{};
    g[0] = 7;
    g[1] = -2;
    ActionStagePages pages(g);
    EXPECT_EQ(pages.stars(1), 0);
    EXPECT_EQ(pages.stars(2), 0);
    EXPECT_EQ(pages.openStage(), 3);
}
}  // namespace
