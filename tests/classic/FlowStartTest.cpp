// From entering the Classic scene to the first spawn: labels, level introduction, ready-go, and
// the exact frame on which play starts.
#include "FlowFixture.h"

namespace flow {
namespace {

using StartTest = ClassicFlow;

// Counts frames from entering the scene to the first spawn and checks what the player sees, hears
// and may do in between. Each start is tested on both sides of its last frame: one frame early
// nothing is active, one frame later the block is. The first spawn adds 2 points, which the score
// checks rely on.
TEST_F(StartTest, ClassicPlayStartsFourPointNineSecondsAfterEntry) {
    enterClassic();
    EXPECT_EQ(status().currentScene, Classic::kTag);
    EXPECT_FALSE(status().isGameEnded);
    h.step(kClassicStartFrames - 1);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_TRUE(game()->board().blockCells().empty());
    h.step();
    EXPECT_TRUE(status().isBlockActive);
    EXPECT_EQ(game()->board().blockCells().size() > 0, true);
    EXPECT_EQ(status().score, 2);  // one spawn
}

TEST_F(StartTest, ActionPlayStartsTwoPointNineSecondsAfterEntry) {
    enterAction(1);
    h.step(kActionStartFrames - 1);
    EXPECT_FALSE(status().isBlockActive);
    h.step();
    EXPECT_TRUE(status().isBlockActive);
}

TEST_F(StartTest, LevelIntroductionShowsForTwoSecondsThenReadyGo) {
    enterClassic(7);
    engine::Node* box = game()->boardBox();
    // Recognises the introduction by z order 8 among the board box's direct children, so any other
    // child placed at that order would be mistaken for it.
    auto introShown = [&] {
        for (engine::Node* child : box->getChildren())
            if (child->getZOrder() == 8) return true;
        return false;
    };
    EXPECT_TRUE(introShown());
    h.step(119);
    EXPECT_TRUE(introShown());
    EXPECT_EQ(countEffect("Sound/readygo.wav"), 0);
    h.step(1);
    EXPECT_FALSE(introShown());
    h.step(30);  // the ready image waits 0.5 s, then sounds
    EXPECT_EQ(countEffect("Sound/readygo.wav"), 1);
}

TEST_F(StartTest, MusicPlaysOnlyWithTheMusicSwitchOn) {
    status().bgMusicOn = false;
    enterClassic();
    EXPECT_EQ(h.currentMusic(), "");
    status().bgMusicOn = true;
    // Entering the scene a second time lets the changed switch take effect.
    h.runScene(Classic::scene());
    EXPECT_EQ(h.currentMusic(), "Sound/gamebgm.wav");
}

// Frame 100 falls within the 120-frame introduction. Both taps must be ignored without even a
// click sound.
TEST_F(StartTest, PlayControlsAreRefusedBeforeTheFirstSpawn) {
    enterClassic();
    h.step(100);
    h.tapNode(control(Classic::kTagRotate));
    h.tapNode(game()->designRoot->getChildByTag(Classic::kTagPause));
    h.step(2);
    EXPECT_FALSE(status().isPaused);
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 0);
}

// The score becomes 1234 + 2 from the first spawn. The 40 lines carry over as the total, while the
// lines left start at level 9's own 13.
TEST_F(StartTest, LevelScoreAndLinesCarryIntoTheNewLayer) {
    status().score = 1234;
    status().lineCount = 40;
    startClassic(9);
    EXPECT_EQ(game()->board().level(), 9);
    EXPECT_EQ(game()->board().linesLeft(), 13);
    EXPECT_EQ(status().score, 1236);
    EXPECT_EQ(game()->board().lineCount(), 40);
}

}  // namespace
}  // namespace flow
