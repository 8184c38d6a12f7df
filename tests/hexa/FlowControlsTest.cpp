// Touch, keys and controller buttons during play, with the manual clock: the held side buttons,
// the drag steps, the tap, the flick, the gesture switch, a cancelled touch, and the keyboard and
// controller names feeding the same commands.
#include "HexaFlowFixture.h"

namespace hexaflow {
namespace {

// Each test starts from the same piece, types 1, 2, 3 in column 3, so the expected columns below
// are offsets from 3. The frame counts assume 60 steps a second.
class ControlsTest : public HexaFlow {
protected:
    // The base set-up has to run before the game is started. A fatal assertion here also keeps the
    // test body from running, so no test goes on from a wrong start column.
    void SetUp() override {
        HexaFlow::SetUp();
        startHexaWith({1, 2, 3});
        ASSERT_EQ(pieceColumn(), 3);
    }
    engine::Vec2 onBoard(float x, float y) { return h.designToWindow({x, y}); }
    // Window y grows downwards and world y upwards, so the node's centre is flipped: in a window
    // 960 high, world y 100 becomes window y 860.
    engine::Vec2 windowPointOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 world = node->convertToWorldSpace({s.width / 2, s.height / 2});
        return {world.x, h.window().height - world.y};
    }
    // A match needs both the tag and z-order 1, because the tag alone does not single out the
    // pressed picture. Returns null when no child has both.
    engine::Node* pressedSprite(int tag) {
        for (engine::Node* child : game()->controls()->getChildren())
            if (child->getTag() == tag && child->getZOrder() == 1) return child;
        return nullptr;
    }
};

TEST_F(ControlsTest, HeldLeftButtonMovesAtOnceThenEveryFifteenHundredths) {
    engine::Node* pressed = pressedSprite(PlayControls::kTagLeft);
    ASSERT_NE(pressed, nullptr);
    h.touchDown(windowPointOf(control(PlayControls::kTagLeft)));
    EXPECT_EQ(pieceColumn(), 2);
    EXPECT_TRUE(pressed->isVisible());
    // 0.15 s is 9 frames: after 8 the piece must still be in column 2, and the ninth moves it to
    // column 1.
    h.step(8);
    EXPECT_EQ(pieceColumn(), 2);
    h.step(1);
    EXPECT_EQ(pieceColumn(), 1);
    h.touchUp(windowPointOf(control(PlayControls::kTagLeft)));
    EXPECT_FALSE(pressed->isVisible());
    // 30 frames would hold three more repeats of 9, so an unchanged column shows that the release
    // ended them. The two move sounds below match the two moves.
    h.step(30);
    EXPECT_EQ(pieceColumn(), 1);
    EXPECT_EQ(countEffect("Sound/move.wav"), 2);
}

TEST_F(ControlsTest, SlidingOntoTheRightButtonStartsItWhileTheLeftKeepsRunning) {
    h.touchDown(windowPointOf(control(PlayControls::kTagLeft)));
    EXPECT_EQ(pieceColumn(), 2);
    // The piece goes from column 2 back to 3 as soon as the finger reaches the right button. The
    // left button gets no release of its own, so both pictures stay visible until the single
    // release clears them.
    h.touchMove(windowPointOf(control(PlayControls::kTagRight)));
    EXPECT_EQ(pieceColumn(), 3);
    EXPECT_TRUE(pressedSprite(PlayControls::kTagLeft)->isVisible());
    EXPECT_TRUE(pressedSprite(PlayControls::kTagRight)->isVisible());
    h.touchUp(windowPointOf(control(PlayControls::kTagRight)));
    EXPECT_FALSE(pressedSprite(PlayControls::kTagLeft)->isVisible());
    EXPECT_FALSE(pressedSprite(PlayControls::kTagRight)->isVisible());
}

TEST_F(ControlsTest, DragOfFortyOneUnitsMovesAtOnceThenEveryTwoTenths) {
    h.touchDown(onBoard(400, 600));
    // 400 - 359 = 41 units, just past the 40 that still count as no drag. The repeat then comes
    // after 12 frames, which is 0.2 s.
    h.touchMove(onBoard(359, 600));
    EXPECT_EQ(pieceColumn(), 2);
    h.step(11);
    EXPECT_EQ(pieceColumn(), 2);
    h.step(1);
    EXPECT_EQ(pieceColumn(), 1);
    h.touchUp(onBoard(359, 600));
    h.step(30);
    EXPECT_EQ(pieceColumn(), 1);
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));  // a drag is no tap
}

TEST_F(ControlsTest, DragOfFortyUnitsIsNoStepAndATapRotatesOnRelease) {
    h.touchDown(onBoard(400, 600));
    // Exactly 40 units is still below a drag step, so the touch remains a tap. Its release cycles
    // the colours from 1, 2, 3 to 2, 3, 1.
    h.touchMove(onBoard(360, 600));
    EXPECT_EQ(pieceColumn(), 3);
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));
    h.touchUp(onBoard(360, 600));
    EXPECT_EQ(pieceTypes(), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(countEffect("Sound/rotate_01.wav"), 1);
}

TEST_F(ControlsTest, AQuickFlickDownSoftDropsThenHardDrops) {
    h.touchDown(onBoard(400, 700));
    // 45 units down is past the drag threshold, so the bottom cell goes from row 10 to 9 before
    // the flick is decided on release.
    h.touchMove(onBoard(400, 655));
    EXPECT_EQ(pieceBottom(), 9);  // a drag step down: one fall step
    // Ten frames are about 0.17 s, so the release, 70 units below the start, still counts as a
    // quick flick.
    h.step(10);
    h.touchUp(onBoard(400, 630));
    EXPECT_EQ(countEffect("Sound/fall.wav"), 1);
    EXPECT_EQ(board().matrix().filledCount(), 3);  // landed on the floor
}

TEST_F(ControlsTest, ASlowFlickOnlySoftDrops) {
    h.touchDown(onBoard(400, 700));
    h.touchMove(onBoard(400, 655));
    // The path is the same as in the quick flick and only the time differs, so the missing fall
    // sound is due to the slower release. The piece's row is not checked, because the soft drop
    // repeats during the wait.
    h.step(31);  // 0.52 s
    h.touchUp(onBoard(400, 630));
    EXPECT_EQ(countEffect("Sound/fall.wav"), 0);
    EXPECT_TRUE(board().pieceActive());
}

TEST_F(ControlsTest, TheSoftDropRepeatsEveryThreeTenthsWhileTheFingerIsDown) {
    h.touchDown(onBoard(400, 700));
    h.touchMove(onBoard(400, 655));
    EXPECT_EQ(pieceBottom(), 9);
    // 0.3 s is 18 frames: nothing may happen after 17, and the next one brings the second step.
    h.step(17);
    EXPECT_EQ(pieceBottom(), 9);
    h.step(1);
    EXPECT_EQ(pieceBottom(), 8);
    h.touchUp(onBoard(400, 655));
    h.step(30);
    EXPECT_EQ(pieceBottom(), 8);  // released: no more soft-drop steps
}

TEST_F(ControlsTest, ACancelledTouchStopsTheRepeatsLikeARelease) {
    h.touchDown(windowPointOf(control(PlayControls::kTagLeft)));
    EXPECT_EQ(pieceColumn(), 2);
    h.touchCancel(windowPointOf(control(PlayControls::kTagLeft)));
    EXPECT_FALSE(pressedSprite(PlayControls::kTagLeft)->isVisible());
    h.step(30);
    EXPECT_EQ(pieceColumn(), 2);
    // The same for a drag's soft drop: no further steps but the fall timer's.
    h.touchDown(onBoard(400, 700));
    h.touchMove(onBoard(400, 655));
    const int bottom = pieceBottom();
    h.touchCancel(onBoard(400, 655));
    // 36 frames would hold two soft-drop repeats of 18, so a repeat that survived the cancel would
    // lower the piece by more than the one row expected below.
    h.step(36);
    EXPECT_EQ(pieceBottom(), bottom - 1);
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));  // and no tap
}

TEST_F(ControlsTest, WithGesturesOffBoardTouchesDoNothingButTheButtonsWork) {
    status().gestureOn = false;
    h.touchDown(onBoard(400, 600));
    // This 100-unit move would be a drag with gestures on. Checking the types as well as the
    // column shows that the release is not taken for a tap either.
    h.touchMove(onBoard(300, 600));
    h.touchUp(onBoard(300, 600));
    EXPECT_EQ(pieceColumn(), 3);
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));
    h.tapNode(control(PlayControls::kTagRotate));
    h.step();
    EXPECT_EQ(pieceTypes(), (std::vector<int>{2, 3, 1}));
    h.tapNode(control(PlayControls::kTagFall));
    h.step();
    EXPECT_EQ(countEffect("Sound/fall.wav"), 1);
}

// The state expected after one press and release, starting from column 3 and bottom row 10. The
// name labels the test, while the key is what is sent.
struct KeyCase {
    const char* name;
    const char* key;
    int column;
    int bottom;
    std::vector<int> types;
    // Number of hard drops, which is also the number of fall sounds expected. Each one leaves
    // three cells on the board.
    int falls;
};

// GoogleTest finds this overload through the namespace of KeyCase, so the two must stay in the
// same one. Failure messages then show the key instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.key; }

// One press of each key and controller name, released at once.
const KeyCase kKeys[] = {
    {"Left", "left", 2, 10, {1, 2, 3}, 0},
    {"Right", "right", 4, 10, {1, 2, 3}, 0},
    {"Down", "down", 3, 9, {1, 2, 3}, 0},
    {"Up", "up", 3, 10, {2, 3, 1}, 0},
    {"Space", "space", 3, 10, {1, 2, 3}, 1},
    {"PadLeft", "pad_dpleft", 2, 10, {1, 2, 3}, 0},
    {"PadRight", "pad_dpright", 4, 10, {1, 2, 3}, 0},
    {"PadDown", "pad_dpdown", 3, 9, {1, 2, 3}, 0},
    {"PadA", "pad_a", 3, 10, {2, 3, 1}, 0},
    {"PadB", "pad_b", 3, 10, {1, 2, 3}, 1},
};

// ControlsTest already brings in the GoogleTest base class, so only the parameter interface is
// added. TestWithParam would add that base a second time.
class KeyPress : public ControlsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPress, MovesLikeItsButton) {
    const KeyCase& c = GetParam();
    EXPECT_TRUE(keys().keyDown(c.key));
    keys().keyUp(c.key);
    // After a hard drop, the next piece (dealt 1, 2, 3 as well) falls from the spawn.
    EXPECT_EQ(pieceColumn(), c.column);
    EXPECT_EQ(pieceBottom(), c.bottom);
    EXPECT_EQ(pieceTypes(), c.types);
    EXPECT_EQ(countEffect("Sound/fall.wav"), c.falls);
    // The landed piece has three different types on an empty board, so nothing is removed and one
    // drop leaves 3 * 1 = 3 cells.
    EXPECT_EQ(board().matrix().filledCount(), 3 * c.falls);
    h.step(30);
    EXPECT_EQ(pieceColumn(), c.column) << "no repeat after the release";
}

// Test names are taken from the name field and must be unique within the suite, so a new row needs
// its own name.
INSTANTIATE_TEST_SUITE_P(Names, KeyPress, ::testing::ValuesIn(kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, HeldKeysRepeatByTheKeysOwnTiming) {
    // The frame counts are read from the bindings, so the checks one frame before and on each
    // repeat follow a change of the timing.
    const KeyTiming timing = GameBindings::instance().timing();
    keys().keyDown("down");
    EXPECT_EQ(pieceBottom(), 9);
    h.step(timing.softDrop - 1);
    EXPECT_EQ(pieceBottom(), 9);
    h.step(1);
    EXPECT_EQ(pieceBottom(), 8);
    // Down is released before right is pressed, so the bottom row must stay at 8 to the end of the
    // test.
    keys().keyUp("down");
    keys().keyDown("right");
    EXPECT_EQ(pieceColumn(), 4);
    EXPECT_TRUE(pressedSprite(PlayControls::kTagRight)->isVisible());
    h.step(timing.firstDelay - 1);
    EXPECT_EQ(pieceColumn(), 4);
    h.step(1);
    EXPECT_EQ(pieceColumn(), 5);
    // The first repeat waits firstDelay frames, and the later ones only repeat frames. The column
    // thus goes 3, 4 at the press, 5 after the delay and 6 here.
    h.step(timing.repeat);
    EXPECT_EQ(pieceColumn(), 6);
    keys().keyUp("right");
    EXPECT_FALSE(pressedSprite(PlayControls::kTagRight)->isVisible());
    h.step(20);
    EXPECT_EQ(pieceColumn(), 6);
    EXPECT_EQ(pieceBottom(), 8);
}

}  // namespace
}  // namespace hexaflow
