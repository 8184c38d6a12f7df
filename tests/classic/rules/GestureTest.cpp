// The gesture recogniser of the Classic board, driven as a player's finger would.
#include "ClassicGesture.h"

#include <gtest/gtest.h>

namespace {
using C = ClassicGesture::Command;
using Commands = std::vector<C>;

// A finger position in absolute coordinates, not a distance moved. y grows upwards, so a downward
// drag has a smaller y.
struct Step {
    float x, y;
};

// One whole touch: where it moves, where and when it is released, and the commands expected from
// each phase. onBoard is fixed when the touch begins, while gestureOn is passed with every move
// and with the release.
struct GestureCase {
    const char* name;
    bool onBoard;
    bool gestureOn;
    std::vector<Step> moves;  // the touch starts at (300, 600)
    Step release;
    float releaseMs;     // after the touch began
    Commands fromMoves;  // all commands of the moves, in order
    Commands fromRelease;
};

class GestureTable : public ::testing::TestWithParam<GestureCase> {};

TEST_P(GestureTable, TurnsTouchesIntoCommands) {
    const GestureCase& c = GetParam();
    ClassicGesture g;
    // The touch begins at 1000 ms rather than 0, so the flick limit is tested on elapsed time and
    // not on the raw clock value.
    g.begin(300, 600, 1000.0f, c.onBoard);
    Commands moved;
    for (const Step& s : c.moves) {
        Commands one = g.move(s.x, s.y, c.gestureOn);
        moved.insert(moved.end(), one.begin(), one.end());
    }
    EXPECT_EQ(moved, c.fromMoves);
    EXPECT_EQ(g.end(c.release.x, c.release.y, 1000.0f + c.releaseMs, c.gestureOn), c.fromRelease);
}

// The table pins each limit from both sides. A step needs more than 40 units: x 260 gives none,
// 259 does. A hard drop needs more than 60 units down from the touch's start in under 500 ms:
// releasing at y 530 after 499 ms is 70 units and drops, though only 25 from the step at 555; y
// 540, or 500 ms, is not enough. A touch with no step ends in Rotate, one with a step in
// StopSoftDrop, even if the step was sideways. With gestures off or a touch off the board, only
// ReleaseHolds remains.
INSTANTIATE_TEST_SUITE_P(
    Board, GestureTable,
    ::testing::Values(
        GestureCase{"TapRotatesOnRelease", true, true, {}, {300, 600}, 100, {}, {C::ReleaseHolds, C::Rotate}},
        GestureCase{"SmallWobbleIsStillATap",
                    true,
                    true,
                    {{320, 590}, {280, 610}},
                    {300, 600},
                    100,
                    {},
                    {C::ReleaseHolds, C::Rotate}},
        GestureCase{"ExactlyFortyIsNoStep",
                    true,
                    true,
                    {{260, 600}},
                    {260, 600},
                    100,
                    {},
                    {C::ReleaseHolds, C::Rotate}},
        GestureCase{"FortyOneLeftStartsLeftHold",
                    true,
                    true,
                    {{259, 600}},
                    {259, 600},
                    900,
                    {C::StartLeftHold},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"FortyOneRightStartsRightHold",
                    true,
                    true,
                    {{341, 600}},
                    {341, 600},
                    900,
                    {C::StartRightHold},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"SmallMovesAddUp",
                    true,
                    true,
                    {{280, 600}, {265, 600}, {259, 600}},
                    {259, 600},
                    900,
                    {C::StartLeftHold},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"EachFurtherFortyRestartsTheHold",
                    true,
                    true,
                    {{259, 600}, {230, 600}, {218, 600}},
                    {218, 600},
                    900,
                    {C::StartLeftHold, C::StartLeftHold},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"DownWinsOverSideways",
                    true,
                    true,
                    {{200, 550}},
                    {200, 550},
                    900,
                    {C::SoftDrop, C::ReleaseHolds},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"UpwardsDoesNothing",
                    true,
                    true,
                    {{300, 700}},
                    {300, 700},
                    100,
                    {},
                    {C::ReleaseHolds, C::Rotate}},
        GestureCase{"QuickFlickHardDrops",
                    true,
                    true,
                    {{300, 555}, {300, 530}},
                    {300, 530},
                    499,
                    {C::SoftDrop, C::ReleaseHolds},
                    {C::ReleaseHolds, C::StopSoftDrop, C::HardDrop}},
        GestureCase{"SlowFlickOnlySoftDrops",
                    true,
                    true,
                    {{300, 555}, {300, 530}},
                    {300, 530},
                    500,
                    {C::SoftDrop, C::ReleaseHolds},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{"FlickOfSixtyIsNotEnough",
                    true,
                    true,
                    {{300, 555}},
                    {300, 540},
                    100,
                    {C::SoftDrop, C::ReleaseHolds},
                    {C::ReleaseHolds, C::StopSoftDrop}},
        GestureCase{
            "GesturesOffDoNothing", true, false, {{200, 500}}, {200, 500}, 100, {}, {C::ReleaseHolds}},
        GestureCase{"TouchOffTheBoardIgnoresGestures",
                    false,
                    true,
                    {{200, 500}},
                    {200, 500},
                    100,
                    {},
                    {C::ReleaseHolds}}),
    [](const auto& info) { return std::string(info.param.name); });

// gestureMoved() turns true with the first recognised step and false again at the release, so it
// never carries over from a finished touch.
TEST(Gesture, StepsSetTheSlowerRepeatUntilRelease) {
    ClassicGesture g;
    g.begin(300, 600, 0, true);
    EXPECT_FALSE(g.gestureMoved());
    g.move(259, 600, true);
    EXPECT_TRUE(g.gestureMoved());
    g.end(259, 600, 100, true);
    EXPECT_FALSE(g.gestureMoved());
}

// Each recognised step becomes the new reference point. That is why x 260, still left of the start
// at 300, counts as a step to the right once the last step was at 218.
TEST(Gesture, StepIsMeasuredFromTheLastRecognisedStep) {
    ClassicGesture g;
    g.begin(300, 600, 0, true);
    // 300 to 259 is 41 units, just over the limit, and 259 is now the point to measure from: 219
    // is exactly 40 away and gives nothing, 218 is 41 away and gives the next step.
    EXPECT_EQ(g.move(259, 600, true), Commands{C::StartLeftHold});
    // 40 units further than the step: not yet; the start point no longer counts.
    EXPECT_TRUE(g.move(219, 600, true).empty());
    EXPECT_EQ(g.move(218, 600, true), Commands{C::StartLeftHold});
    // Back to the right by 41 from the last step.
    EXPECT_EQ(g.move(260, 600, true), Commands{C::StartRightHold});
}

TEST(Gesture, ANewTouchForgetsTheStepsOfACancelledOne) {
    ClassicGesture g;
    g.begin(300, 600, 0, true);
    g.move(200, 600, true);  // a step, and then the touch is cancelled: no end
    // begin() has to clear the step state itself, since no end() ran. If the old step survived,
    // the release would give StopSoftDrop instead of Rotate.
    g.begin(300, 600, 1000, true);
    EXPECT_EQ(g.end(300, 600, 1100, true), (Commands{C::ReleaseHolds, C::Rotate}));
}

TEST(Gesture, TapThatEndsFarBelowAlsoFlicks) {
    // No move event arrived, so it is a tap; the release is still a quick flick.
    ClassicGesture g;
    g.begin(300, 600, 0, true);
    // The tap check looks at recognised steps and the flick check at the distance from start to
    // release, here 100 units in 100 ms, so both can hold. Rotate comes before HardDrop, so the
    // block turns before it falls.
    EXPECT_EQ(g.end(300, 500, 100, true), (Commands{C::ReleaseHolds, C::Rotate, C::HardDrop}));
}
}  // namespace
