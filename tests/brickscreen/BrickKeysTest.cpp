// The brick breaker from the keyboard and a game controller: the paddle moves smoothly while a
// direction is held, space or A launches, Escape, P or Start pause, and the result answers Return
// and Escape.
#include "BrickScreenFixture.h"

#include <engine/Director.h>

namespace brickscreen {
namespace {

class BrickKeys : public BrickScreen {
protected:
    static void down(const std::string& name) { engine::KeyDispatcher::instance().keyDown(name); }
    static void up(const std::string& name) { engine::KeyDispatcher::instance().keyUp(name); }
    float paddleX() { return field().paddle().position().x; }

    // Frames a held key needs to carry the paddle from one end of its range to the other.
    int framesToCross(const std::string& towardsMin, const std::string& towardsMax) {
        down(towardsMin);
        h.stepUntil([&] { return paddleX() == field().paddleMinX(); }, 200);
        up(towardsMin);
        down(towardsMax);
        int frames = 0;
        while (paddleX() < field().paddleMaxX() && frames < 200) {
            h.step();
            ++frames;
            EXPECT_LE(paddleX(), field().paddleMaxX());
        }
        up(towardsMax);
        return frames;
    }
};

TEST_F(BrickKeys, AHeldArrowOrDPadCrossesThePaddlesRangeInAboutSevenTenthsOfASecond) {
    for (auto [left, right] : {std::pair{"left", "right"}, std::pair{"pad_dpleft", "pad_dpright"}}) {
        SCOPED_TRACE(left);
        ready(1);
        const int frames = framesToCross(left, right);
        EXPECT_GE(frames, 40);
        EXPECT_LE(frames, 44);
        // The resting ball rides along, and the paddle stays put once the key is up.
        EXPECT_FLOAT_EQ(field().balls().front().position().x, field().paddleMaxX());
        h.step(10);
        EXPECT_FLOAT_EQ(paddleX(), field().paddleMaxX());
    }
}

TEST_F(BrickKeys, ThePaddleMovesOnlyOnceTouchesAreEnabled) {
    enter(1);
    down("right");
    h.step(kStartFrames + kTouchFrames - 1);
    EXPECT_FLOAT_EQ(paddleX(), 320);
    h.step(2);
    EXPECT_GT(paddleX(), 320);
    up("right");
}

TEST_F(BrickKeys, SpaceOrALaunchesTheRestingBallAndStartsPlay) {
    for (const char* launch : {"space", "pad_a"}) {
        SCOPED_TRACE(launch);
        ready(1);
        EXPECT_FALSE(field().isStarted());
        key(launch);
        EXPECT_TRUE(field().isStarted());
        EXPECT_TRUE(field().balls().front().isLaunch());
    }
}

TEST_F(BrickKeys, LaunchKeysDoNothingBeforeTouchesAreEnabled) {
    enter(1);
    h.step(kStartFrames + 5);
    key("space");
    EXPECT_FALSE(field().isStarted());
    EXPECT_FALSE(field().balls().front().isLaunch());
}

TEST_F(BrickKeys, EscapePOrStartPauseAndTheSameKeyResumes) {
    for (const char* pause : {"escape", "p", "pad_start"}) {
        SCOPED_TRACE(pause);
        playing(1);
        key(pause);
        EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
        EXPECT_TRUE(h.director().isPaused());
        // Play keys are refused while the menu shows.
        const float x = paddleX();
        down("left");
        h.step(10);
        up("left");
        EXPECT_FLOAT_EQ(paddleX(), x);
        key(pause);
        EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
        EXPECT_FALSE(h.director().isPaused());
        EXPECT_FALSE(status().isPaused);
    }
}

TEST_F(BrickKeys, ReturnOnTheResultTakesNextWhenOfferedElseRetries) {
    struct Case {
        int stage;
        bool cleared;
        int stageAfter;
    };
    for (const Case& c : {Case{5, true, 6}, Case{150, true, 150}, Case{5, false, 5}}) {
        SCOPED_TRACE(testing::Message() << c.stage << (c.cleared ? " cleared" : " failed"));
        playing(c.stage);
        field().setScore(700, true);
        if (c.cleared) {
            clearStage();
        } else {
            loseLives(4);
            h.step(kResultAnimFrames);
            ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
        }
        key("return");
        h.step();
        EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
        EXPECT_EQ(game()->stage(), c.stageAfter);
        EXPECT_EQ(field().score(), c.stageAfter != c.stage ? 700 : 0);
        playAgain();
    }
}

TEST_F(BrickKeys, EscapeOnTheResultGoesBackToTheStageSelect) {
    playing(3);
    clearStage();
    key("escape");
    ASSERT_TRUE(h.stepUntil([&] { return select() && !h.director().isInTransition(); }, 120));
    EXPECT_EQ(status().currentScene, kSceneBrickSelect);
}

}  // namespace
}  // namespace brickscreen
