// Buttons and gestures during play, driven through real touches with the manual clock.
#include "FlowFixture.h"

#include "KaButton.h"

namespace flow {
namespace {

class ControlsTest : public ClassicFlow {
protected:
    // Dealing comes before the start so that the first block already comes from the fixed source.
    // The closing check stops a test whose block is elsewhere; with no falling block
    // leftmostColumn gives 99.
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();  // a line of three spawns at columns 3 to 5
        startClassic();
        ASSERT_EQ(leftmostColumn(), 3);
    }
    // Design y grows upwards, so a downward drag goes to a smaller y.
    engine::Vec2 onBoard(float x, float y) { return h.designToWindow({x, y}); }
};

// Nine frames of the manual clock are 0.15 s: the touch takes the block from column 3 to 2, frame
// 8 changes nothing, frame 9 gives 1 and frame 18 gives 0.
TEST_F(ControlsTest, HeldLeftButtonMovesAtOnceThenEveryFifteenHundredths) {
    engine::Node* pressed = nullptr;
    // The pressed picture shares its tag with the button, so the search needs the depth as well.
    for (engine::Node* child : game()->controls()->getChildren())
        if (child->getTag() == Classic::kTagLeft && child->getZOrder() == 1) pressed = child;
    ASSERT_NE(pressed, nullptr);
    EXPECT_FALSE(pressed->isVisible());

    h.touchDown(windowPointOf(control(Classic::kTagLeft)));
    EXPECT_EQ(leftmostColumn(), 2);
    EXPECT_TRUE(pressed->isVisible());
    h.step(8);
    EXPECT_EQ(leftmostColumn(), 2);
    h.step(1);
    EXPECT_EQ(leftmostColumn(), 1);
    h.step(9);
    EXPECT_EQ(leftmostColumn(), 0);
    h.touchUp(windowPointOf(control(Classic::kTagLeft)));
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(countEffect("Sound/move.wav"), 3);
    h.step(30);  // at the wall and released: nothing more
    EXPECT_EQ(countEffect("Sound/move.wav"), 3);
}

// Five frames end before the first repeat, due at nine; the 40 after the release would hold
// several. Column 4 leaves room on the right for such a move to show.
TEST_F(ControlsTest, ReleasedRightButtonStopsRepeating) {
    h.touchDown(windowPointOf(control(Classic::kTagRight)));
    EXPECT_EQ(leftmostColumn(), 4);
    h.step(5);
    h.touchUp(windowPointOf(control(Classic::kTagRight)));
    h.step(40);
    EXPECT_EQ(leftmostColumn(), 4);
}

// Two touch ids stand for two fingers. No frame passes, so no repeat joins in. The column ends
// where it began, so the two visible pictures are what proves that both presses were taken.
TEST_F(ControlsTest, BothDirectionsAreIndependent) {
    h.touchDown(windowPointOf(control(Classic::kTagLeft)), 1);
    h.touchDown(windowPointOf(control(Classic::kTagRight)), 2);
    int shown = 0;
    for (engine::Node* child : game()->controls()->getChildren())
        if (child->getZOrder() == 1 && child->isVisible()) ++shown;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(leftmostColumn(), 3);  // one left, one right
}

// From 400 to 359 is 41 units. The finger then rests, so the later moves come from the clock
// alone: 12 frames are 0.2 s.
TEST_F(ControlsTest, DragOfFortyOneUnitsMovesAtOnceThenEveryTwoTenths) {
    h.touchDown(onBoard(400, 600));
    h.touchMove(onBoard(359, 600));
    EXPECT_EQ(leftmostColumn(), 2);
    h.step(11);
    EXPECT_EQ(leftmostColumn(), 2);
    h.step(1);
    EXPECT_EQ(leftmostColumn(), 1);
    h.step(12);
    EXPECT_EQ(leftmostColumn(), 0);
    h.touchUp(onBoard(359, 600));
    EXPECT_EQ(game()->board().rotationAngle(), 0);  // a drag is no tap
}

// Exactly 40 units still counts as a tap; together with the 41-unit drag this pins the limit from
// both sides.
TEST_F(ControlsTest, DragOfFortyUnitsIsNoStep) {
    h.touchDown(onBoard(400, 600));
    h.touchMove(onBoard(360, 600));
    EXPECT_EQ(leftmostColumn(), 3);
    h.touchUp(onBoard(360, 600));
    EXPECT_EQ(game()->board().rotationAngle(), 90);  // it was a tap after all
}

TEST_F(ControlsTest, TapOnTheBoardRotatesOnRelease) {
    h.touchDown(onBoard(400, 600));
    h.step(3);
    EXPECT_EQ(game()->board().rotationAngle(), 0);
    h.touchUp(onBoard(400, 600));
    EXPECT_EQ(game()->board().rotationAngle(), 90);
    EXPECT_EQ(countEffect("Sound/rotate_01.wav"), 1);
}

struct FlickCase {
    // Frames stepped between the touch and its first move.
    int framesHeld;
    bool hardDrops;
};

class FlickTest : public ControlsTest, public ::testing::WithParamInterface<FlickCase> {};

// The first move, 45 units, takes the block from row 17 to 16. That exact row also needs the fall
// timer to stay still during the hold, so a much longer case could fail here. Held for 29 frames
// (about 483 ms) the release drops; at 30 it no longer does.
TEST_P(FlickTest, QuickDownwardFlickHardDrops) {
    const FlickCase c = GetParam();
    h.touchDown(onBoard(400, 700));
    h.step(c.framesHeld);
    h.touchMove(onBoard(400, 655));  // one step down (a soft drop)
    EXPECT_EQ(lowestRow(), 16);
    h.touchUp(onBoard(400, 635));  // 65 units below the start
    EXPECT_EQ(countEffect("Sound/fall.wav"), c.hardDrops ? 1 : 0);
    // No frame follows the release, so landing and spawning both happen inside touchUp. Row 17 is
    // above the old block's row 16 and can only belong to a new block.
    if (c.hardDrops) {
        EXPECT_EQ(lowestRow(), 17);  // the block landed and the next one spawned
    }
}

// 500 ms are 30 frames of the manual clock.
INSTANTIATE_TEST_SUITE_P(Timing, FlickTest,
                         ::testing::Values(FlickCase{0, true}, FlickCase{29, true}, FlickCase{30, false},
                                           FlickCase{45, false}),
                         [](const auto& info) {
                             // Names within a suite must be unique, so two cases may not share the
                             // same framesHeld.
                             return "Held" + std::to_string(info.param.framesHeld) + "Frames";
                         });

TEST_F(ControlsTest, SlowDownwardDragOnlySoftDrops) {
    h.touchDown(onBoard(400, 700));
    h.touchMove(onBoard(400, 655));
    EXPECT_EQ(lowestRow(), 16);
    h.step(18);  // the soft-drop repeat: every 0.3 s
    EXPECT_EQ(lowestRow(), 15);
    h.step(40);
    h.touchUp(onBoard(400, 655));
    EXPECT_EQ(countEffect("Sound/fall.wav"), 0);
    // Read from the board, not written as a number, because the fall timer may have added to the
    // repeats during the 40 frames.
    const int row = lowestRow();
    h.step(18);  // released: only the fall timer moves it now
    EXPECT_GE(row - lowestRow(), 0);
    EXPECT_LE(row - lowestRow(), 1);
}

TEST_F(ControlsTest, RotateAndFallButtons) {
    h.tapNode(control(Classic::kTagRotate));
    h.step();
    EXPECT_EQ(game()->board().rotationAngle(), 90);
    h.tapNode(control(Classic::kTagFall));
    h.step();
    EXPECT_EQ(countEffect("Sound/fall.wav"), 1);
}

// The tap goes to coordinates, as the node is still invisible. A successful hold shows as a fourth
// queue entry and makes the picture appear.
TEST_F(ControlsTest, HoldSpotHoldsEvenWhileItsPictureIsHidden) {
    board().blockFall();
    game()->syncBoard();
    engine::Node* hold = game()->designRoot->getChildByTag(Classic::kTagHold);
    ASSERT_NE(hold, nullptr);
    EXPECT_FALSE(hold->isVisible());
    h.tapDesign({100, 554});
    h.step();
    EXPECT_EQ(game()->board().blockQueue().size(), 4u);
    EXPECT_TRUE(hold->isVisible());
}

// The flag changes after the game has started, so it has to take effect at the next touch. The
// 100-unit drag would otherwise be well past the step limit.
TEST_F(ControlsTest, GesturesOffLeaveTheBoardAloneButNotTheButtons) {
    status().gestureOn = false;
    h.touchDown(onBoard(400, 600));
    h.touchMove(onBoard(300, 600));
    h.touchUp(onBoard(300, 600));
    EXPECT_EQ(leftmostColumn(), 3);
    EXPECT_EQ(game()->board().rotationAngle(), 0);
    h.tapNode(control(Classic::kTagRotate));
    h.step();
    EXPECT_EQ(game()->board().rotationAngle(), 90);
}

class TallWindowTest : public ClassicFlow {
protected:
    // The design frame is 640 by 960, so the width sets the scale: 720 / 640 = 1.125. The frame is
    // then 1080 high and leaves 200 pixels of the window outside it.
    TallWindowTest() : ClassicFlow(engine::Size{720, 1280}) {}
};

TEST_F(TallWindowTest, TouchOutsideTheDesignFrameIsNotClaimed) {
    dealLinesOfThree();
    startClassic();
    // Design y 1000 lies inside the board box but above the design frame.
    h.touchDown(h.designToWindow({400, 1000}));
    h.touchUp(h.designToWindow({400, 1000}));
    EXPECT_EQ(game()->board().rotationAngle(), 0);
    h.touchDown(h.designToWindow({400, -20}));
    h.touchMove(h.designToWindow({300, -20}));
    h.touchUp(h.designToWindow({300, -20}));
    EXPECT_EQ(game()->board().rotationAngle(), 0);
    // The counter-check: the same tap inside the frame does rotate, so the earlier ones failed
    // because of their place.
    h.touchDown(h.designToWindow({400, 900}));
    h.touchUp(h.designToWindow({400, 900}));
    EXPECT_EQ(game()->board().rotationAngle(), 90);
}

TEST_F(TallWindowTest, ControlsFollowTheScreenScale) {
    dealLinesOfThree();
    startClassic();
    engine::Node* left = control(Classic::kTagLeft);
    EXPECT_FLOAT_EQ(left->getScale(), 1.125f);
    // Near the drawn edge of the scaled button, outside its unscaled size.
    const engine::Size s = left->getContentSize();
    const engine::Vec2 edge = left->convertToWorldSpace({2, s.height / 2});
    // World y grows upwards and window y downwards, hence the flip.
    h.touchDown({edge.x, h.window().height - edge.y});
    EXPECT_EQ(leftmostColumn(), 2);
}

class WideWindowTest : public ClassicFlow {
protected:
    // Here the height sets the scale: 720 / 960 = 0.75, so the frame spans x 400 to 880.
    WideWindowTest() : ClassicFlow(engine::Size{1280, 720}) {}
};

// Full screen on a wide monitor: the frame is 480 wide in the middle of the window; the four
// buttons share its width, side by side, and still take touches.
TEST_F(WideWindowTest, ControlsStayUnderTheBoard) {
    dealLinesOfThree();
    startClassic();
    const int tags[] = {Classic::kTagLeft, Classic::kTagRight, Classic::kTagRotate, Classic::kTagFall};
    // Starts at the frame's left edge, so the first pass checks that the left button lies inside
    // it. The tags are listed from left to right; another order would fail the comparison.
    float previousRight = 400;
    for (int tag : tags) {
        SCOPED_TRACE(tag);
        engine::Node* button = control(tag);
        ASSERT_NE(button, nullptr);
        const engine::Size size = button->getContentSize();
        const float l = button->convertToWorldSpace({0, 0}).x;
        const float r = button->convertToWorldSpace({size.width, 0}).x;
        EXPECT_GE(l, previousRight - 0.01f) << "in order, not overlapping";
        EXPECT_LE(r, 880.01f) << "inside the design frame";
        previousRight = r;
    }
    h.touchDown(windowPointOf(control(Classic::kTagLeft)));
    EXPECT_EQ(leftmostColumn(), 2);
}

}  // namespace
}  // namespace flow
