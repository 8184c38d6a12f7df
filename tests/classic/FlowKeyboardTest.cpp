// Keyboard play on the desktop and the trip to the background: the same guards as the touch
// controls.
#include "FlowFixture.h"

#include "GameApp.h"

namespace flow {
namespace {

class KeyboardTest : public ClassicFlow {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }
    bool pauseMenuShown() { return overlayChild(Classic::kTagResume) != nullptr; }
};

TEST_F(KeyboardTest, ArrowsMoveAtOnceThenRepeatLikeTheButtonsWhileHeld) {
    startClassic();
    EXPECT_TRUE(keys().keyDown("right"));
    EXPECT_EQ(leftmostColumn(), 4);
    h.step(8);
    EXPECT_EQ(leftmostColumn(), 4);
    h.step(1);
    EXPECT_EQ(leftmostColumn(), 5);
    keys().keyUp("right");
    h.step(30);
    EXPECT_EQ(leftmostColumn(), 5);
    keys().keyDown("left");
    keys().keyUp("left");
    EXPECT_EQ(leftmostColumn(), 4);
}

TEST_F(KeyboardTest, DownSoftDropsWhileHeld) {
    startClassic();
    keys().keyDown("down");
    EXPECT_EQ(lowestRow(), 16);
    h.step(18);
    EXPECT_EQ(lowestRow(), 15);
    keys().keyUp("down");
    h.step(30);
    EXPECT_EQ(lowestRow(), 15);
}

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

TEST_F(KeyboardTest, KeysDoNothingBeforePlayStarts) {
    enterClassic();
    h.step(50);
    keys().keyDown("left");
    keys().keyDown("escape");
    keys().keyDown("space");
    h.step(2);
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(countEffect("Sound/move.wav"), 0);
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

TEST_F(KeyboardTest, BackgroundDuringTheStartOpensThePauseMenu) {
    enterClassic();
    h.step(60);
    GameApp app;
    app.onEnterBackground();
    EXPECT_TRUE(pauseMenuShown());
}

TEST_F(KeyboardTest, BackgroundDuringTheEndAnimationOrResultDoesNot) {
    startClassic();
    clearLinesByDrops(5);
    GameApp app;
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
    app.onEnterForeground();
    h.runScene(engine::Scene::create());
    enterClassic();
    for (int c = 3; c <= 5; ++c) board().placeCell(c, 17, 9);
    game()->syncBoard();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(status().isPaused);  // the result
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
}

}  // namespace
}  // namespace flow
