// The pause menu (the whole engine stops), its three ways on, the trip to the background, and
// leaving: nothing of the old game runs once a new game or the way home has started.
#include "HexaFlowFixture.h"

#include "GameApp.h"
#include "Menu.h"

namespace hexaflow {
namespace {

// These tests stop the game at a chosen frame, let frames pass that would otherwise have moved it
// on, and check that the fall, the start or a chain step picks up where it was held. The later
// fixtures send the app to the background and leave through the menu while a timed step is still
// due. Director, status and overlay are checked together, because pausing changes all three.
class PauseTest : public HexaFlow {};

TEST_F(PauseTest, ThePauseButtonStopsEverythingAndResumeGoesOn) {
    startHexaWith({1, 2, 3});
    // The pause button hangs from designRoot, not from the controls, which are hidden while the
    // menu is open.
    h.tapNode(game()->designRoot->getChildByTag(PlayControls::kTagPause));
    h.step();
    ASSERT_TRUE(pauseMenuShown());
    EXPECT_TRUE(status().isPaused);
    EXPECT_TRUE(h.director().isPaused());
    EXPECT_TRUE(game()->dimLayer()->isVisible());
    EXPECT_FALSE(game()->controls()->isVisible());
    EXPECT_NE(overlayChild(Hexa::kTagNewGame), nullptr);
    EXPECT_NE(overlayChild(Hexa::kTagQuit), nullptr);
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);
    // 240 frames are 4 s, more than four fall intervals of 0.95 s, yet the piece must stay at row
    // 10.
    h.step(240);
    EXPECT_EQ(pieceBottom(), 10);

    h.tapNode(overlayChild(Hexa::kTagResume));
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(h.director().isPaused());
    EXPECT_FALSE(game()->dimLayer()->isVisible());
    EXPECT_TRUE(game()->controls()->isVisible());
    h.step(kFallFrames);
    // Exactly one row: the timer continues and does not catch up on the frames held.
    EXPECT_EQ(pieceBottom(), 9);
}

// No frame is stepped between the presses, so opening and closing must both happen within the key
// event itself, even with the director paused.
TEST_F(PauseTest, EscapeAndPOpenAndCloseIt) {
    startHexaWith({1, 2, 3});
    for (const char* key : {"escape", "p", "pad_start"}) {
        keys().keyDown(key);
        EXPECT_TRUE(pauseMenuShown()) << key;
        keys().keyDown(key);
        EXPECT_FALSE(pauseMenuShown()) << key;
        EXPECT_FALSE(h.director().isPaused()) << key;
    }
}

TEST_F(PauseTest, PausingDuringTheStartHoldsTheReadyGo) {
    enterHexa();
    h.step(100);
    game()->displayPauseMenu();
    ASSERT_TRUE(pauseMenuShown());
    h.step(600);
    EXPECT_FALSE(status().isBlockActive);
    h.tapNode(overlayChild(Hexa::kTagResume));
    // 100 frames of the start ran before the pause, so kStartFrames - 100 remain. The 600 paused
    // frames must not count, and the spawn falls on the very last one.
    h.step(kStartFrames - 100 - 1);
    EXPECT_FALSE(status().isBlockActive);
    h.step();
    EXPECT_TRUE(status().isBlockActive);
}

TEST_F(PauseTest, PausingHoldsAChainStep) {
    startHexaWith({1, 1, 1});
    dropNow();
    keys().keyDown("escape");
    // 120 frames are 2 s, well past the 0.3 s after which the clearing step would have run.
    h.step(120);
    EXPECT_EQ(board().pendingStep(), HexaBoard::ChainStep::Clear);
    keys().keyDown("escape");
    h.step(kChainStepFrames);
    EXPECT_EQ(board().matrix().filledCount(), 0);
}

class Background : public HexaFlow {};

TEST_F(Background, DuringPlayOrTheStartOpensThePauseMenu) {
    GameApp app;
    enterHexa();
    h.step(60);
    app.onEnterBackground();
    EXPECT_TRUE(pauseMenuShown());
    app.onEnterForeground();
    EXPECT_TRUE(pauseMenuShown());  // the player resumes
    h.tapNode(overlayChild(Hexa::kTagResume));
    // 60 frames of the start have already run, so a full kStartFrames passes the spawn and leaves
    // the piece in play.
    h.step(kStartFrames);
    ASSERT_TRUE(board().pieceActive());
    app.onEnterBackground();
    EXPECT_TRUE(pauseMenuShown());
    EXPECT_TRUE(h.director().isPaused());
}

// A finished game has nothing to pause. The animation must also carry on to the result after the
// return to the foreground.
TEST_F(Background, DuringTheGameOverAnimationOrTheResultDoesNot) {
    GameApp app;
    enterHexa();
    blockTheSpawn();
    h.step(kStartFrames + 10);
    ASSERT_TRUE(status().isGameEnded);
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
    EXPECT_FALSE(h.director().isPaused());
    app.onEnterForeground();
    h.step(kGameOverFrames);
    ASSERT_TRUE(resultShown());
    app.onEnterBackground();
    EXPECT_FALSE(pauseMenuShown());
    EXPECT_TRUE(resultShown());
}

class Leaving : public HexaFlow {
protected:
    // Opens the pause menu and taps one of its buttons; the old layer stays referenced.
    engine::RefPtr<Hexa> pauseAndTap(int tag) {
        // Taken before the tap, because game() later returns the new layer or null. The reference
        // keeps the old board readable after its scene is gone.
        engine::RefPtr<Hexa> old(game());
        keys().keyDown("escape");
        // EXPECT, since ASSERT returns without a value and cannot be used in a function that
        // returns one.
        EXPECT_TRUE(pauseMenuShown());
        h.tapNode(overlayChild(tag));
        return old;
    }
};

TEST_F(Leaving, ANewGameStartsAfreshAtLevelOne) {
    startHexaWith({1, 2, 3});
    engine::RefPtr<Hexa> old = pauseAndTap(Hexa::kTagNewGame);
    EXPECT_FALSE(h.director().isPaused());
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old.get(); }, 60));
    EXPECT_EQ(status().score, 0);
    EXPECT_EQ(status().level, 1);
    EXPECT_EQ(game()->board().score(), 0);
}

TEST_F(Leaving, QuitGoesToTheMenu) {
    startHexaWith({1, 2, 3});
    pauseAndTap(Hexa::kTagQuit);
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(kSceneMenu) != nullptr; }, 60));
    EXPECT_EQ(status().score, 0);
}

// A level banner that would end during the fade must not spawn on the old board.
TEST_F(Leaving, NothingOfTheOldGameRunsAfterANewGameStarts) {
    // A landing that raises the level; the frames from it to the banner's end, when the next
    // piece spawns.
    auto raiseTheLevel = [this] {
        startHexaWith({3, 3, 3});
        // Seven full rows, alternating types 1 and 2, under a dropped piece of type 3.
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) board().placeCell(c, r, 1 + r % 2);
        dropNow();
    };
    raiseTheLevel();
    int untilSpawn = 0;
    // Measures the wait instead of assuming it, so the second run can stop just before the spawn.
    // The 600 limit ends the loop if no piece ever comes.
    while (!board().pieceActive() && untilSpawn < 600) {
        h.step();
        ++untilSpawn;
    }
    ASSERT_EQ(board().level(), 2);

    // Again, and a new game 0.15 s before the banner ends: inside the 0.3 s fade.
    h.runScene(engine::Scene::create());
    // Puts the level back, so that the same landing raises it again and takes the same number of
    // frames.
    GameStatus::getInstance()->reset();
    raiseTheLevel();
    h.step(untilSpawn - 9);
    ASSERT_FALSE(board().pieceActive());
    engine::RefPtr<Hexa> old = pauseAndTap(Hexa::kTagNewGame);
    // Counted after the tap, so sounds made by opening the menu and leaving it are not blamed on
    // the old game.
    const std::size_t effects = h.playedEffects().size();
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old.get(); }, 60));
    // Far beyond the 9 frames the banner had left, but still inside the new game's 4.9 s start, so
    // an active block could come only from the old board.
    h.step(60);
    EXPECT_FALSE(old->board().pieceActive()) << "the banner's spawn ran on the old board";
    EXPECT_TRUE(old->board().blockCells().empty());
    EXPECT_EQ(status().score, 0);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(h.playedEffects().size(), effects) << "the old game played a sound";
}

TEST_F(Leaving, AChainStepDueDuringTheFadeDoesNotRun) {
    startHexaWith({1, 1, 1});
    dropNow();
    engine::RefPtr<Hexa> old = pauseAndTap(Hexa::kTagQuit);
    // Long enough for both the 0.3 s step and the fade. Had the step run, the three dropped cells
    // would be gone, as in PausingHoldsAChainStep.
    h.step(60);
    EXPECT_EQ(old->board().pendingStep(), HexaBoard::ChainStep::Clear);
    EXPECT_EQ(old->board().matrix().filledCount(), 3);
}

}  // namespace
}  // namespace hexaflow
