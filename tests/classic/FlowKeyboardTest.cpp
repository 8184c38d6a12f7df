// Keyboard play on the desktop and the trip to the background: the same guards as the touch
// controls.
#include "FlowFixture.h"

#include "GameApp.h"

namespace flow {
namespace {

class KeyboardTest : public ClassicFlow {
protected:
    // Only the dealing is shared; each test enters the game itself, because some act before the
    // first spawn.
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }
    // The resume button tells the pause menu from the result, which has none. Without an overlay
    // the lookup gives null, so this is also valid during play.
    bool pauseMenuShown() { return overlayChild(Classic::kTagResume) != nullptr; }
};

// The delays are frame counts taken from the bindings, so the test follows a change of timing.
// Each wait is split into all but one frame and the last one, to catch a repeat that comes early
// or late.
TEST_F(KeyboardTest, ArrowsMoveAtOnceThenAfterTheFirstDelayAtTheRepeatInterval) {
    startClassic();
    const KeyTiming timing = GameBindings::instance().timing();
    EXPECT_TRUE(keys().keyDown("right"));
    EXPECT_EQ(leftmostColumn(), 4);
    h.step(timing.firstDelay - 1);
    EXPECT_EQ(leftmostColumn(), 4);
    h.step(1);
    EXPECT_EQ(leftmostColumn(), 5);
    h.step(timing.repeat - 1);
    EXPECT_EQ(leftmostColumn(), 5);
    h.step(1);
    EXPECT_EQ(leftmostColumn(), 6);
    keys().keyUp("right");
    // Column 6 still leaves one free column on the right, so a repeat that outlived the release
    // would show.
    h.step(30);
    EXPECT_EQ(leftmostColumn(), 6);
    // Pressed and released within one frame, the key still moves the block once.
    keys().keyDown("left");
    keys().keyUp("left");
    EXPECT_EQ(leftmostColumn(), 5);
}

// The exact rows leave no room for a step of the fall timer during the two intervals and the 30
// frames after them.
TEST_F(KeyboardTest, DownSoftDropsAtItsOwnIntervalWhileHeld) {
    startClassic();
    const int interval = GameBindings::instance().timing().softDrop;
    keys().keyDown("down");
    EXPECT_EQ(lowestRow(), 16);
    h.step(interval - 1);
    EXPECT_EQ(lowestRow(), 16);
    h.step(1);
    EXPECT_EQ(lowestRow(), 15);
    h.step(interval);
    EXPECT_EQ(lowestRow(), 14);
    keys().keyUp("down");
    h.step(30);
    EXPECT_EQ(lowestRow(), 14);
}

// The key pressed last wins. Releasing it brings back the left picture, because that key is still
// down.
TEST_F(KeyboardTest, HeldKeysShowOneSidePressedAndTheButtonsKeepTheirOwnRepeat) {
    startClassic();
    keys().keyDown("left");
    keys().keyDown("right");
    // The pressed sprites lie over their buttons (depth 1), with the buttons' tags.
    auto pressedShown = [&](int tag) {
        int shown = 0;
        for (engine::Node* n : game()->controls()->getChildren())
            if (n->getTag() == tag && n->getZOrder() == 1 && n->isVisible()) ++shown;
        return shown;
    };
    EXPECT_EQ(pressedShown(Classic::kTagLeft), 0);
    EXPECT_EQ(pressedShown(Classic::kTagRight), 1);
    keys().keyUp("right");
    EXPECT_EQ(pressedShown(Classic::kTagLeft), 1);
    EXPECT_EQ(pressedShown(Classic::kTagRight), 0);
    keys().keyUp("left");
    EXPECT_EQ(pressedShown(Classic::kTagLeft), 0);
}

// No frame is stepped: each key acts inside keyDown, whose result tells whether the key was taken.
TEST_F(KeyboardTest, UpRotatesSpaceDropsCHolds) {
    startClassic();
    keys().keyDown("up");
    EXPECT_EQ(game()->board().rotationAngle(), 90);
    keys().keyDown("c");
    EXPECT_EQ(game()->board().blockQueue().size(), 4u);
    keys().keyDown("space");
    EXPECT_EQ(countEffect("Sound/fall.wav"), 1);
    EXPECT_FALSE(keys().keyDown("q"));  // not a game key
}

// Frame 50 lies in the two-second level introduction. The same key opens and closes the menu.
TEST_F(KeyboardTest, PlayKeysWaitForPlayButThePauseKeysPauseTheStart) {
    enterClassic();
    h.step(50);
    keys().keyDown("left");
    keys().keyUp("left");
    keys().keyDown("space");
    h.step(2);
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(countEffect("Sound/move.wav"), 0);
    for (const char* key : {"escape", "p"}) {
        keys().keyDown(key);
        keys().keyUp(key);
        EXPECT_TRUE(pauseMenuShown()) << key;
        EXPECT_TRUE(h.director().isPaused()) << key;
        keys().keyDown(key);
        keys().keyUp(key);
        EXPECT_FALSE(pauseMenuShown()) << key;
    }
    // Only the 50 and 2 frames stepped so far are taken off; the loop above steps none. A start
    // that began again would not be finished by then.
    h.step(kClassicStartFrames - 52);
    EXPECT_TRUE(status().isBlockActive);  // the start went on where it stopped
}

TEST_F(KeyboardTest, BackgroundDuringPlayOpensThePauseMenu) {
    startClassic();
    GameApp app;
    app.onEnterBackground();
    EXPECT_TRUE(pauseMenuShown());
    EXPECT_TRUE(h.director().isPaused());
    app.onEnterForeground();
    EXPECT_TRUE(pauseMenuShown());  // the player resumes
}

// No block is active yet at frame 60, so the menu may not depend on isBlockActive alone.
TEST_F(KeyboardTest, BackgroundDuringTheStartOpensThePauseMenu) {
    enterClassic();
    h.step(60);
    GameApp app;
    app.onEnterBackground();
    EXPECT_TRUE(pauseMenuShown());
}

TEST_F(KeyboardTest, BackgroundDuringTheEndAnimationOrResultDoesNot) {
    startClassic();
    // Five lines finish level 1, so the game is in its end animation.
    clearLinesByDrops(5);
    GameApp app;
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
    app.onEnterForeground();
    h.runScene(engine::Scene::create());
    enterClassic();
    // Must follow enterClassic, which builds a new board. The filled cells end the game at the
    // first spawn, and the 120 extra frames cover the strips up to the result.
    for (int c = 3; c <= 5; ++c) board().placeCell(c, 17, 9);
    game()->syncBoard();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(status().isPaused);  // the result
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
}

}  // namespace
}  // namespace flow
