// The pause menu: from the button, from the app going to the background, and what it refuses.
#include "FlowFixture.h"

namespace flow {
namespace {

// Drives a running Classic or Action game through the pause menu and checks what stops, what
// resumes and where each button leads. Every test starts from the dealt lines of three, enters a
// game, then pauses either through the on-screen button or by calling displayPauseMenu() directly,
// which skips the button's own handling. Results are read from the shared status, the director's
// pause flag and the children of the overlay, where the menu's buttons live. The menu counts as
// shown when Resume, New Game and Quit are all present.
class PauseTest : public ClassicFlow {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    bool pauseMenuShown() {
        return overlayChild(Classic::kTagResume) && overlayChild(Classic::kTagNewGame) &&
               overlayChild(Classic::kTagQuit);
    }
    void tapPause() {
        h.tapNode(game()->designRoot->getChildByTag(Classic::kTagPause));
        h.step();
    }
};

// The dim covers what the window shows, side bands included (full screen on a wide display), and
// the panel stays on the design centre; taps on its buttons still land.
TEST_F(PauseTest, TheDimCoversTheWholeVisibleAreaAndThePanelStaysCentred) {
    startClassic();
    tapPause();
    const engine::Size win = h.director().getWinSize();
    const engine::Vec2 centre(win.width / 2, win.height / 2);
    // Maps two opposite corners to world space, so scaling by the parents is included. It holds
    // for upright nodes only, since width and height are plain differences of the corners.
    auto worldRect = [](const engine::Node* n) {
        const engine::Vec2 a = n->convertToWorldSpace({0, 0});
        const engine::Vec2 b =
            n->convertToWorldSpace({n->getContentSize().width, n->getContentSize().height});
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    // The second area reaches one full window width past each side (from -width to 2 * width), the
    // third 37 units past each. The dim is compared with the area the director reports back, not
    // with the one passed in.
    for (const engine::Rect& area : {engine::Rect(), engine::Rect(-win.width, 0, 3 * win.width, win.height),
                                     engine::Rect(-37, 0, win.width + 74, win.height)}) {
        h.director().setVisibleArea(area);
        h.step();
        const engine::Rect shown = h.director().getVisibleArea();
        const engine::Rect dim = worldRect(game()->dimLayer());
        EXPECT_LE(dim.getMinX(), shown.getMinX());
        EXPECT_LE(dim.getMinY(), shown.getMinY());
        EXPECT_GE(dim.getMaxX(), shown.getMaxX());
        EXPECT_GE(dim.getMaxY(), shown.getMaxY());
        // (320, 480) is the middle of the 640 x 960 design frame in the overlay's own coordinates.
        // It must stay on the window's centre however far the dim stretches.
        const engine::Vec2 panel = game()->overlay()->convertToWorldSpace({320, 480});
        EXPECT_NEAR(panel.x, centre.x, 0.01f);
        EXPECT_NEAR(panel.y, centre.y, 0.01f);
    }
    h.tapNode(overlayChild(Classic::kTagResume));
    EXPECT_FALSE(status().isPaused);
}

TEST_F(PauseTest, PauseButtonStopsEverythingAndResumeGoesOn) {
    startClassic();
    tapPause();
    EXPECT_TRUE(status().isPaused);
    EXPECT_TRUE(h.director().isPaused());
    EXPECT_TRUE(pauseMenuShown());
    EXPECT_TRUE(game()->dimLayer()->isVisible());
    EXPECT_FALSE(game()->controls()->isVisible());
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);

    // Level 1 falls one row every 57 frames, so the 240 paused frames would hold four fall steps
    // if time still ran, and the 60 frames after the resume hold one.
    const int row = lowestRow();
    h.step(240);
    EXPECT_EQ(lowestRow(), row);

    h.tapNode(overlayChild(Classic::kTagResume));
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(h.director().isPaused());
    EXPECT_FALSE(game()->dimLayer()->isVisible());
    EXPECT_TRUE(game()->controls()->isVisible());
    EXPECT_EQ(game()->overlay()->getChildrenCount(), 0u);
    h.step(60);
    EXPECT_LT(lowestRow(), row);
}

// The dealt line spawns with its left end in column 3, so an accepted left key would give column
// 2. The unchanged angle covers the tap, and the missing fall sound covers the space key.
TEST_F(PauseTest, PlayInputIsRefusedWhilePaused) {
    startClassic();
    game()->displayPauseMenu();
    h.touchDown(h.designToWindow({400, 600}));
    h.touchUp(h.designToWindow({400, 600}));
    engine::KeyDispatcher::instance().keyDown("left");
    engine::KeyDispatcher::instance().keyUp("left");
    engine::KeyDispatcher::instance().keyDown("space");
    EXPECT_EQ(leftmostColumn(), 3);
    EXPECT_EQ(game()->board().rotationAngle(), 0);
    EXPECT_EQ(countEffect("Sound/fall.wav"), 0);
}

// The press is made while play still runs, so a check made only when the touch begins would let
// this rotation through. The release has to look at the pause too.
TEST_F(PauseTest, TouchThatEndsDuringThePauseDoesNotRotate) {
    startClassic();
    h.touchDown(h.designToWindow({400, 600}));
    game()->displayPauseMenu();
    h.touchUp(h.designToWindow({400, 600}));
    EXPECT_EQ(game()->board().rotationAngle(), 0);
}

// The 100 frames before the pause and the rest after it must add up to exactly
// kClassicStartFrames. The 600 frames between them count for nothing, so resuming neither restarts
// nor shortens the ready-go.
TEST_F(PauseTest, PausingDuringTheStartHoldsTheReadyGo) {
    enterClassic();
    h.step(100);
    game()->displayPauseMenu();
    EXPECT_TRUE(pauseMenuShown());
    h.step(600);
    EXPECT_FALSE(status().isBlockActive);
    h.tapNode(overlayChild(Classic::kTagResume));
    h.step(kClassicStartFrames - 100 - 1);
    EXPECT_FALSE(status().isBlockActive);
    h.step();
    EXPECT_TRUE(status().isBlockActive);
}

TEST_F(PauseTest, NoPauseMenuDuringTheEndAnimationsOrOnTheResult) {
    startClassic();
    clearLinesByDrops(5);  // level 1 asks for 5 lines
    ASSERT_TRUE(status().isGameEnded);
    // The fifth line has already ended the game, so the call must do nothing at all. A paused
    // director here would hold up the end sequence with no Resume button to release it.
    game()->displayPauseMenu();
    EXPECT_FALSE(pauseMenuShown());
    EXPECT_FALSE(h.director().isPaused());
}

TEST_F(PauseTest, NoSecondMenuOverTheFirst) {
    startClassic();
    game()->displayPauseMenu();
    const std::size_t children = game()->overlay()->getChildrenCount();
    game()->displayPauseMenu();
    EXPECT_EQ(game()->overlay()->getChildrenCount(), children);
}

TEST_F(PauseTest, NewGameStartsAgainAtLevelOne) {
    status().score = 300;
    startClassic(4);
    Classic* old = game();
    game()->displayPauseMenu();
    h.tapNode(overlayChild(Classic::kTagNewGame));
    EXPECT_FALSE(h.director().isPaused());
    // The new layer is recognised by its address: old is only compared, not dereferenced, because
    // the layer may be gone by then. Waiting for the transition to finish gives the frame count
    // below a settled starting point.
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old && !h.director().isInTransition(); }, 120));
    EXPECT_EQ(status().level, 1);
    EXPECT_EQ(game()->board().level(), 1);
    // Read before the first spawn, which would already add 2 points.
    EXPECT_EQ(status().score, 0);
    h.step(kClassicStartFrames);
    EXPECT_TRUE(status().isBlockActive);
}

// Unlike Classic, which falls back to level 1, Action keeps its stage number and its mode across a
// new game.
TEST_F(PauseTest, NewGameInActionModeReplaysTheSameStage) {
    startAction(5);
    Classic* old = game();
    game()->displayPauseMenu();
    h.tapNode(overlayChild(Classic::kTagNewGame));
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old; }, 120));
    EXPECT_EQ(status().actionStage, 5);
    EXPECT_TRUE(status().isActionMode);
}

TEST_F(PauseTest, QuitGoesToTheMenuOrTheStageSelect) {
    startClassic();
    game()->displayPauseMenu();
    h.tapNode(overlayChild(Classic::kTagQuit));
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 120));
    EXPECT_EQ(status().level, 1);

    h.runScene(engine::Scene::create());
    startAction(3);
    game()->displayPauseMenu();
    h.tapNode(overlayChild(Classic::kTagQuit));
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9995) != nullptr; }, 120));
}

// The keys act on key down and switch the pause state at once: isPaused is read straight after the
// closing press with no frame stepped. The true result of the first press means the key was
// handled.
TEST_F(PauseTest, EscapeAndPOpenAndCloseThePauseMenu) {
    startClassic();
    EXPECT_TRUE(engine::KeyDispatcher::instance().keyDown("escape"));
    h.step();
    EXPECT_TRUE(pauseMenuShown());
    engine::KeyDispatcher::instance().keyDown("escape");
    EXPECT_FALSE(status().isPaused);
    engine::KeyDispatcher::instance().keyDown("p");
    h.step();
    EXPECT_TRUE(status().isPaused);
    engine::KeyDispatcher::instance().keyDown("p");
    EXPECT_FALSE(status().isPaused);
}

}  // namespace
}  // namespace flow
