// Level clear, the move to the next level, the last level, game over and the Classic result
// with its best score, score report and interstitial.
#include <engine/Keyboard.h>
#include "FlowFixture.h"

#include "BridgeRecorder.h"
#include "GameRecords.h"

#include <engine/FileUtils.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace flow {
namespace {

class LevelTest : public ClassicFlow {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    bool resultShown() {
        return overlayChild(Classic::kTagRanking) && overlayChild(Classic::kTagRetry) &&
               overlayChild(Classic::kTagQuit);
    }
    // Blocks the spawn cells of the line of three before play starts: the first spawn ends the game.
    void blockTheSpawn() {
        for (int c = 3; c <= 5; ++c) board().placeCell(c, 17, 9);
        game()->syncBoard();
    }
    int visibleStrips() {
        int n = 0;
        for (engine::Node* child : game()->boardBox()->getChildren())
            if (child->getZOrder() == 13 && child->isVisible()) ++n;
        return n;
    }
    int strips() {
        int n = 0;
        for (engine::Node* child : game()->boardBox()->getChildren())
            if (child->getZOrder() == 13) ++n;
        return n;
    }
    BridgeRecorder& bridge() { return BridgeRecorder::of(h); }
};

TEST_F(LevelTest, LevelClearRevealsStripsThenMovesToTheNextLevel) {
    status().score = 100;
    startClassic();
    Classic* first = game();
    clearLinesByDrops(5);
    EXPECT_TRUE(status().isGameEnded);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(countEffect("Sound/levelup.wav"), 1);
    EXPECT_TRUE(game()->board().forecastCells().empty());
    EXPECT_EQ(strips(), 17);  // the board is empty again: a strip per row above row 0
    const int score = status().score;
    EXPECT_EQ(score, game()->board().score());

    h.step(17 * 6);
    EXPECT_EQ(visibleStrips(), 17);
    EXPECT_EQ(game(), first);
    h.step(60);  // the 1 s wait
    ASSERT_TRUE(h.stepUntil([&] { return game() != first; }, 60));
    EXPECT_EQ(status().level, 2);
    EXPECT_EQ(status().score, score);
    EXPECT_EQ(status().lineCount, 5);
    h.stepUntil([&] { return !h.director().isInTransition(); }, 60);
    EXPECT_EQ(game()->board().level(), 2);
    EXPECT_EQ(game()->board().linesLeft(), 6);
    EXPECT_TRUE(game()->board().drawnCells().empty());
    EXPECT_EQ(game()->board().blockQueue().size(), 3u);
}

TEST_F(LevelTest, StackUpToTheTopShowsNoStrips) {
    startClassic();
    clearLinesByDrops(4);
    // A cell in the top row that a rising row lifts past the top: after the last clear it
    // is the highest row again.
    board().placeCell(9, 17, 1);
    board().createUpBlock();
    game()->syncBoard();
    clearLinesByDrops(1);
    ASSERT_TRUE(status().isGameEnded);
    EXPECT_EQ(strips(), 0);
    Classic* first = game();
    h.step(59);
    EXPECT_EQ(game(), first);
    ASSERT_TRUE(h.stepUntil([&] { return game() != first; }, 3));
}

TEST_F(LevelTest, LevelFortyNineLeadsToFiftyAndFiftyToTheResult) {
    startClassic(49);
    clearLinesByDrops(53);
    ASSERT_TRUE(status().isGameEnded);
    Classic* forty = game();
    ASSERT_TRUE(h.stepUntil([&] { return game() != forty; }, 400));
    EXPECT_EQ(status().level, 50);
    h.step(kClassicStartFrames + 20);
    ASSERT_TRUE(status().isBlockActive);
    clearLinesByDrops(54);
    ASSERT_TRUE(status().isGameEnded);
    Classic* fifty = game();
    ASSERT_TRUE(h.stepUntil([&] { return resultShown(); }, 400));
    EXPECT_EQ(game(), fifty);
    EXPECT_EQ(status().level, 50);
    EXPECT_EQ(bridge().named("KA_ReportScore").size(), 1u);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);
}

TEST_F(LevelTest, GameOverRevealsStripsThenShowsTheResult) {
    status().score = 640;
    enterClassic();
    blockTheSpawn();
    h.step(kClassicStartFrames);
    EXPECT_TRUE(status().isGameEnded);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
    EXPECT_EQ(strips(), 18);
    EXPECT_FALSE(resultShown());
    h.step(20 * 6);
    EXPECT_EQ(visibleStrips(), 18);
    EXPECT_TRUE(resultShown());
    EXPECT_TRUE(status().isPaused);
    EXPECT_TRUE(game()->dimLayer()->isVisible());
    EXPECT_FALSE(game()->controls()->isVisible());
    EXPECT_TRUE(bridge().sent("KA_ReportScore", "tessel_leaderboard_classic/--/640"));
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);
    EXPECT_EQ(GameRecords::bestScore(), 640);
    h.step(300);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);  // once per finished game
}

struct BestCase {
    int stored;
    int score;
    bool saved;
};

class BestScoreTest : public LevelTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScoreTest, OnlyABetterScoreIsSavedAndTheOldBestIsShown) {
    const BestCase c = GetParam();
    GameRecords::initUserData();
    GameRecords::saveBestScore(c.stored);
    ASSERT_EQ(GameRecords::bestScore(), c.stored);
    const std::string path = GameRecords::path();
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, old);

    status().score = c.score;
    enterClassic();
    blockTheSpawn();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(GameRecords::bestScore(), c.saved ? c.score : c.stored);
    EXPECT_EQ(std::filesystem::last_write_time(path) != old, c.saved);
    bool shown = false;
    for (engine::Node* child : game()->overlay()->getChildren())
        if (auto* label = dynamic_cast<engine::TextLabel*>(child))
            shown = shown || label->getString() == std::to_string(c.stored);
    EXPECT_TRUE(shown) << "the best stored before this game";
    // A new best says so, with its sound; an equal or lower score does not.
    EXPECT_EQ(overlayChild(GameScreen::kNewBestTag) != nullptr, c.saved);
    EXPECT_EQ(countEffect(GameScreen::kNewBestSound), c.saved ? 1 : 0);
    // The panel's picture prints LEVEL and LINES above their values and SCORE above the score.
    if (c.saved) expectNewBestInTheClear({{154, 686, 172, 24}, {334, 686, 172, 24}, {70, 578, 500, 22}});
}

INSTANTIATE_TEST_SUITE_P(Scores, BestScoreTest,
                         ::testing::Values(BestCase{500, 500, false}, BestCase{499, 500, true},
                                           BestCase{501, 500, false}, BestCase{0, 500, true}),
                         [](const auto& info) {
                             return "Stored" + std::to_string(info.param.stored) + "Score" +
                                    std::to_string(info.param.score);
                         });

TEST_F(LevelTest, ResultButtonsRetryAndGoHome) {
    enterClassic();
    blockTheSpawn();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(resultShown());
    h.tapNode(overlayChild(Classic::kTagRanking));
    h.step();
    EXPECT_TRUE(bridge().sent("KA_ShowLeaderboard", "tessel_leaderboard_classic"));
    engine::KeyDispatcher::instance().keyDown("escape");  // the rankings close over the result
    Classic* old = game();
    h.tapNode(overlayChild(Classic::kTagRetry));
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old; }, 60));
    EXPECT_FALSE(status().isPaused);
    EXPECT_EQ(status().score, 0);
    EXPECT_EQ(status().level, 1);
}

TEST_F(LevelTest, EscapeOnTheResultGoesHome) {
    enterClassic();
    blockTheSpawn();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(resultShown());
    engine::KeyDispatcher::instance().keyDown("escape");
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 60));
}

// The result played from the keyboard and the controller: the frame reaches each button, Return
// or A presses it, R retries, B leaves.
struct ResultKeys {
    const char* name;
    std::vector<const char*> keys;
    int framed;     // the framed button's tag afterwards (0: the result is gone)
    bool retried;   // a new game of level 1 started
    bool wentHome;  // the menu runs
};

class ResultByKeys : public LevelTest, public ::testing::WithParamInterface<ResultKeys> {};

TEST_P(ResultByKeys, ReachAndPressEachButton) {
    const ResultKeys& c = GetParam();
    enterClassic();
    blockTheSpawn();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_TRUE(resultShown());
    h.step(GameScreen::kPanelPressGuardFrames);
    Classic* old = game();
    for (const char* key : c.keys) {
        engine::KeyDispatcher::instance().keyDown(key);
        engine::KeyDispatcher::instance().keyUp(key);
        h.step();
    }
    if (c.framed != 0) {
        ASSERT_NE(old->panelFocus().current(), nullptr);
        EXPECT_TRUE(old->panelFocus().isShown());
        EXPECT_EQ(old->panelFocus().current()->getTag(), c.framed);
    }
    if (c.retried) {
        ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old; }, 60));
        EXPECT_EQ(status().level, 1);
        EXPECT_FALSE(status().isPaused);
    }
    if (c.wentHome) ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ResultByKeys,
    ::testing::Values(
        ResultKeys{"FirstKeyShowsTheFrame", {"down"}, Classic::kTagRanking, false, false},
        ResultKeys{"DownToRetry", {"down", "down"}, Classic::kTagRetry, false, false},
        ResultKeys{
            "PadDownToHome", {"pad_dpdown", "pad_dpdown", "pad_dpdown"}, Classic::kTagQuit, false, false},
        ResultKeys{"ReturnOnRetry", {"down", "down", "return"}, 0, true, false},
        ResultKeys{"AOnHome", {"down", "down", "down", "pad_a"}, 0, false, true},
        ResultKeys{"RRetries", {"r"}, 0, true, false}, ResultKeys{"BLeaves", {"pad_b"}, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The controller's play buttons, still hammered as the result appears (A rotates, B drops), neither
// press a button nor leave the result in its first half second.
TEST_F(LevelTest, ResultIgnoresTheHammeredPlayButtonsAtFirst) {
    enterClassic();
    blockTheSpawn();
    ASSERT_TRUE(h.stepUntil([&] { return resultShown(); }, kClassicStartFrames + 20 * 6));
    Classic* shown = game();
    auto& keys = engine::KeyDispatcher::instance();
    for (int frame = 1; frame < GameScreen::kPanelPressGuardFrames; ++frame) {
        for (const char* button : {"pad_b", "pad_a"}) {
            keys.keyDown(button);
            keys.keyUp(button);
        }
        h.step();
    }
    EXPECT_EQ(game(), shown);
    EXPECT_TRUE(resultShown());
    EXPECT_EQ(h.scene()->getChildByTag(9991), nullptr);
    h.step();  // the half second is over: B leaves
    keys.keyDown("pad_b");
    keys.keyUp("pad_b");
    EXPECT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 60));
}

TEST_F(LevelTest, PauseMenuByKeys) {
    enterClassic();
    h.step(kClassicStartFrames + 10);
    engine::KeyDispatcher::instance().keyDown("p");
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    auto& keys = engine::KeyDispatcher::instance();
    // The drop key and the controller's rotate button, still hammered as the panel opens, press
    // nothing.
    keys.keyDown("space");
    keys.keyDown("pad_a");
    h.step(GameScreen::kPanelPressGuardFrames - 1);
    keys.keyDown("space");
    keys.keyDown("pad_a");
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    h.step();
    EXPECT_FALSE(game()->panelFocus().isShown());
    keys.keyDown("down");  // shows the frame on resume
    keys.keyDown("down");
    EXPECT_EQ(game()->panelFocus().current()->getTag(), Classic::kTagNewGame);
    keys.keyDown("up");
    keys.keyDown("up");  // nothing above resume
    EXPECT_EQ(game()->panelFocus().current()->getTag(), Classic::kTagResume);
    keys.keyDown("return");  // resume, at once: the director is paused
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(game()->panelFocus().isActive());
    // The arrows play again.
    const int column = leftmostColumn();
    keys.keyDown("left");
    keys.keyUp("left");
    EXPECT_EQ(leftmostColumn(), column - 1);

    keys.keyDown("pad_start");
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    keys.keyDown("pad_b");  // B resumes too, at once: going back is never held
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
}

}  // namespace
}  // namespace flow
