// The brick breaker's flow on screen, frame by frame with the manual clock: the start of each
// life, grades and their saving, results, next and retry, lives, pause, and the moments the game
// must refuse a pause.
#include "BrickScreenFixture.h"

#include "GameApp.h"
#include "KaRankingPanel.h"
#include "LocalGameService.h"
#include "RankingBoard.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>

#include <fstream>
#include <sstream>

namespace brickscreen {
namespace {

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error, so a missing file and an empty one look the same to the caller.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BrickFlow : public BrickScreen {};

TEST_F(BrickFlow, ReadyGoStartsTheLifeAndTouchesFollowSixTenthsOfASecondLater) {
    enter(1);
    EXPECT_EQ(countEffect("Sound/readygo.wav"), 1);
    // Stepping to one frame before the due moment and then one more pins the start to an exact
    // frame: a start one frame early fails the first check, one frame late the second. The touch
    // delay is pinned in the same way.
    h.step(kStartFrames - 1);
    EXPECT_TRUE(field().paddle().isCollapsed());
    h.step();
    EXPECT_FALSE(field().paddle().isCollapsed());
    EXPECT_FALSE(field().isTouchEnabled());
    h.step(kTouchFrames - 1);
    EXPECT_FALSE(field().isTouchEnabled());
    h.step();
    EXPECT_TRUE(field().isTouchEnabled());

    // The same after a lost life: 1.0 s to the next start, touches 0.6 s after it.
    key("space");
    h.step();
    loseBall();
    // A stage begins with four lives, so the first loss leaves three.
    EXPECT_EQ(field().lives(), 3);
    EXPECT_FALSE(field().isTouchEnabled());
    h.step(kNextLifeFrames - 1);
    EXPECT_TRUE(field().paddle().isCollapsed());
    h.step();
    EXPECT_FALSE(field().paddle().isCollapsed());
    h.step(kTouchFrames - 1);
    EXPECT_FALSE(field().isTouchEnabled());
    h.step();
    EXPECT_TRUE(field().isTouchEnabled());
}

// One row of the grading rule. Of the four lives, losing none gives 3 stars, one or two give 2,
// and three give 1, since a single life is left. A fourth loss is no clear and is graded 0 in the
// failure tests below.
struct GradeCase {
    const char* name;
    int ballsLost;
    int stars;
};

class BrickGrades : public BrickScreen, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(BrickGrades, AClearIsGradedByTheLivesLeftAndSaved) {
    playing(4);
    loseLives(GetParam().ballsLost);
    clearStage();
    // The screen's grade and the saved record are checked separately, because the record can
    // differ from the round just played, as the replay test below shows.
    EXPECT_EQ(game()->grade(), GetParam().stars);
    EXPECT_EQ(GameRecords::brickGrade(4), GetParam().stars);
    EXPECT_NE(overlayChild(BrickBreak::kTagNext), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lives, BrickGrades,
                         ::testing::Values(GradeCase{"NoBallLost", 0, 3}, GradeCase{"OneLost", 1, 2},
                                           GradeCase{"TwoLost", 2, 2}, GradeCase{"ThreeLost", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The saved grade is the best so far. The first clear stores 3; the second, with three balls lost,
// grades 1 on screen, and the record must stay at 3.
TEST_F(BrickFlow, AReplayWithFewerStarsKeepsTheSavedGrade) {
    playing(2);
    clearStage();
    ASSERT_EQ(GameRecords::brickGrade(2), 3);
    h.tapNode(overlayChild(BrickBreak::kTagRetry));
    playAgain();
    loseLives(3);
    clearStage();
    EXPECT_EQ(game()->grade(), 1);
    EXPECT_EQ(GameRecords::brickGrade(2), 3);
}

TEST_F(BrickFlow, TheLastStageOffersNoNext) {
    for (int stage : {149, 150}) {
        SCOPED_TRACE(stage);
        playing(stage);
        clearStage();
        // The comparison is true for 149 and false for 150, so the one line demands the button on
        // the first pass and its absence on the second.
        EXPECT_EQ(overlayChild(BrickBreak::kTagNext) != nullptr, stage == 149);
        EXPECT_NE(overlayChild(BrickBreak::kTagRetry), nullptr);
        EXPECT_NE(overlayChild(BrickBreak::kTagQuit), nullptr);
    }
}

// Three lost balls leave one life, and the item placed on the paddle is caught in the next frame.
// The round then ends by the item and not by a falling ball, which is another way into the same
// failure.
TEST_F(BrickFlow, TheDieItemOnTheLastLifeFailsTheStageWithoutSaving) {
    playing(1);
    loseLives(3);
    ASSERT_EQ(field().lives(), 1);
    // The whole file is compared because a stage without a clear also reads as grade 0: a failure
    // wrongly written as 0 could pass a check of the grade alone, and so could a change to another
    // stage's entry.
    const std::string before = fileBytes(GameRecords::path());
    field().addItemForTests(6, field().paddle().position());
    h.step();
    EXPECT_TRUE(game()->isEnding());
    EXPECT_EQ(lifeIcons(), 0);
    h.step(kResultAnimFrames);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    EXPECT_EQ(game()->grade(), 0);
    EXPECT_EQ(overlayChild(BrickBreak::kTagNext), nullptr);
    EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
    EXPECT_EQ(fileBytes(GameRecords::path()), before);
}

TEST_F(BrickFlow, NextKeepsTheScoreAndRetryZeroesIt) {
    playing(1);
    field().setScore(1234, true);
    clearStage();
    // Taken before the tap on next, as the text the following stage has to show again.
    const std::string cleared = field().scoreText();
    h.tapNode(overlayChild(BrickBreak::kTagNext));
    h.step();
    EXPECT_EQ(game()->stage(), 2);
    EXPECT_EQ(scoreText(), cleared);
    auto* stageLabel = dynamic_cast<engine::TextLabel*>(designChild(BrickBreak::kTagStage));
    EXPECT_EQ(stageLabel->getString(), "2");
    EXPECT_EQ(lifeIcons(), 4);

    playAgain();
    field().setScore(50, false);
    clearStage();
    // 1234 carried over from stage 1 plus the 50 added here. The sum also shows that the two
    // clears added no points of their own.
    EXPECT_EQ(field().score(), 1284);
    h.tapNode(overlayChild(BrickBreak::kTagRetry));
    h.step();
    EXPECT_EQ(game()->stage(), 2);
    EXPECT_EQ(scoreText(), "0");
}

// Four is both the starting number and the limit, so the first item changes nothing. The same item
// after a loss brings the count from three back to four, which shows that it does work below the
// limit.
TEST_F(BrickFlow, ALifeItemAddsTheFourthIconButNoFifth) {
    playing(1);
    field().addItemForTests(5, field().paddle().position());
    h.step();
    EXPECT_EQ(lifeIcons(), 4);
    EXPECT_EQ(field().lives(), 4);
    loseLives(1);
    // The icons' tags count up from kTagFirstLife, so an offset of 3 is the fourth icon, the one
    // that a first loss removes.
    EXPECT_EQ(designChild(BrickBreak::kTagFirstLife + 3), nullptr);
    field().addItemForTests(5, field().paddle().position());
    h.step();
    EXPECT_EQ(lifeIcons(), 4);
    EXPECT_NE(designChild(BrickBreak::kTagFirstLife + 3), nullptr);
}

TEST_F(BrickFlow, EveryResultAsksForOneInterstitialWhenItsPanelShows) {
    playing(1);
    breakWall();
    // Stopping two frames short shows that the request waits for the result animation instead of
    // going out when the last brick breaks.
    h.step(kResultAnimFrames - 2);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 0u);
    h.step(2);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);
    // Two more seconds with the panel open must not repeat the request, so it belongs to the
    // panel's opening and not to its frames.
    h.step(120);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);

    h.tapNode(overlayChild(BrickBreak::kTagRetry));
    playAgain();
    // Losing all four lives reaches a result by failure, and that counts as well, bringing the
    // total to two.
    loseLives(4);
    h.step(kResultAnimFrames);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 2u);
}

// The score of the stages played goes to the desktop's rankings with every result (cleared or
// not), where the brick breaker has a leaderboard of its own.
TEST_F(BrickFlow, EveryResultReportsTheScoreToTheLocalRankings) {
    playing(1);
    game()->fieldForTests().setScore(1230, true);  // as a round of hits would leave it
    breakWall();
    h.step(kResultAnimFrames);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    // Read back after the result instead of assuming 1230, so that the report and the board are
    // compared with the score the round really ended on.
    const int score = field().score();
    EXPECT_GE(score, 1230);
    EXPECT_TRUE(bridge().sent("KA_ReportScore", "tessel_leaderboard_bricks/--/" + std::to_string(score)));
    const std::vector<LocalGameService::Entry> board =
        LocalGameService::leaderboard("tessel_leaderboard_bricks");
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board.front().score, score);
    // The rankings show it on the brick breaker's own tab.
    EXPECT_EQ(RankingBoard::pageFor("tessel_leaderboard_bricks"), RankingBoard::Page::Bricks);
    RankingBoard* rankings = RankingBoard::show(game(), RankingBoard::Page::Bricks);
    ASSERT_NE(rankings, nullptr);
    EXPECT_EQ(rankings->page(), RankingBoard::Page::Bricks);
    EXPECT_EQ(rankings->list()->getRows().size(), 1u);
}

TEST_F(BrickFlow, PauseFreezesBallsAndFallingItemsAndResumeGoesOnFromThere) {
    playing(1);
    h.step(20);
    // The item starts high above the paddle so that it is still falling when the pause comes, 30
    // frames later.
    field().addItemForTests(7, {200, 600});
    h.step(30);
    const engine::Vec2 ball = field().balls().front().position();
    const engine::Vec2 item = field().items().front().position();
    // The sprite is looked up by the item's id. Comparing its position as well shows that the
    // picture stands still together with the rules' own item.
    const int itemId = field().items().front().id();

    key("escape");
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    EXPECT_TRUE(h.director().isPaused());
    h.step(400);
    EXPECT_EQ(field().balls().front().position(), ball);
    ASSERT_EQ(field().items().size(), 1u);
    EXPECT_EQ(field().items().front().position(), item);
    EXPECT_EQ(game()->itemSprite(itemId)->getPosition(), item);

    key("escape");
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    h.step();
    // The ball may be heading in any direction, so only a change of place is asked for; the item
    // has to be lower, as y grows upwards.
    EXPECT_NE(field().balls().front().position(), ball);
    EXPECT_LT(field().items().front().position().y, item.y);
}

// ---- what used to corrupt grades or hang a ball

TEST_F(BrickFlow, NothingPausesTheGameBetweenTheClearAndItsResult) {
    playing(1);
    breakWall();
    ASSERT_TRUE(game()->isEnding());
    // Three ways to a pause are tried while the round is ending: the key, the button on screen and
    // the call made when the app loses focus. A pause panel here would take the place of the
    // result.
    key("escape");
    h.tapNode(designChild(BrickBreak::kTagPause));
    GameApp::pauseRunningGame();
    h.step();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_FALSE(h.director().isPaused());
    h.step(kResultAnimFrames);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    EXPECT_EQ(overlayChild(BrickBreak::kTagResume), nullptr);
    EXPECT_EQ(game()->grade(), 3);
    EXPECT_EQ(GameRecords::brickGrade(1), 3);
    // Stage 2 must stay ungraded: the clear belongs to the stage that was played, not to the one
    // that next would open.
    EXPECT_EQ(GameRecords::brickGrade(2), 0);
}

TEST_F(BrickFlow, AFailureStaysAFailureWhateverIsPressedDuringItsAnimation) {
    playing(1);
    loseLives(4);
    ASSERT_TRUE(game()->isEnding());
    GameApp::pauseRunningGame();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    key("p");
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    h.step(kResultAnimFrames);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    EXPECT_EQ(game()->grade(), 0);
    EXPECT_EQ(GameRecords::brickGrade(1), 0);
    EXPECT_EQ(GameRecords::brickGrade(2), 0);
}

TEST_F(BrickFlow, ANewGameBetweenLivesCancelsTheNextLifesStart) {
    playing(1);
    loseBall();
    // Ten frames into the wait for the next life, so its start is still pending when the retry
    // comes.
    h.step(10);
    key("escape");
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    h.tapNode(overlayChild(BrickBreak::kTagRetry));
    h.step();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_EQ(field().lives(), 4);
    // The old round's start (due 1.0 s after the loss) never comes; the new ready-go starts
    // 1.0 s after the restart and the life 3.5 s after that.
    h.step(kNextLifeFrames + 10);
    EXPECT_TRUE(field().paddle().isCollapsed());
    EXPECT_EQ(countEffect("Sound/readygo.wav"), 2);
    // Counting the frames stepped since the retry, 1 + (kNextLifeFrames + 10) + (kStartFrames -
    // 12) is one short of the wait and the ready-go together, so the paddle is still collapsed.
    // The two frames below go one past that sum.
    h.step(kStartFrames - 12);
    EXPECT_TRUE(field().paddle().isCollapsed());
    h.step(2);
    EXPECT_FALSE(field().paddle().isCollapsed());
}

TEST_F(BrickFlow, ATapOnTheControlStripLaunchesAndStartsPlay) {
    ready(1);
    const engine::Vec2 strip = game()->strip()->getPosition();
    h.tapDesign({strip.x + 200, strip.y - 20});
    h.step();
    EXPECT_TRUE(field().isStarted());
    EXPECT_TRUE(field().balls().front().isLaunch());
    // Measured once the ball is already launched, so the rise over the next five frames is its
    // flight and not the launch itself.
    const float y = field().balls().front().position().y;
    h.step(5);
    EXPECT_GT(field().balls().front().position().y, y);
}

TEST_F(BrickFlow, ADragOnTheBoxMovesThePaddleTheStripAndTheRestingBall) {
    ready(1);
    const float y = game()->box()->getPosition().y - 200;
    h.touchDownDesign({320, y});
    h.touchMoveDesign({345, y});
    h.touchMoveDesign({420, y});
    h.step();
    EXPECT_FLOAT_EQ(field().paddle().position().x, 420);
    EXPECT_FLOAT_EQ(game()->strip()->getPosition().x, 420);
    EXPECT_FLOAT_EQ(field().balls().front().position().x, 420);
    h.touchUpDesign({420, y});
    h.step();
    // Lifting the finger after a drag leaves the ball resting on the paddle, unlike the tap in the
    // test above, which launches it.
    EXPECT_FALSE(field().balls().front().isLaunch());
}

TEST_F(BrickFlow, LosingTheFocusPausesPlayAndTheReadyGoButNotTheResult) {
    enter(1);
    h.step(60);
    GameApp::pauseRunningGame();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    // Longer than the whole ready-go, so a start that kept counting during the pause would have
    // opened the paddle by now.
    h.step(400);
    EXPECT_TRUE(field().paddle().isCollapsed());
    key("escape");
    // The 60 frames before the pause count and the 400 during it do not: what remains is the rest
    // of the ready-go and then the touch delay.
    h.step(kStartFrames - 60 + kTouchFrames);
    EXPECT_TRUE(field().isTouchEnabled());
    key("space");
    h.step();
    GameApp::pauseRunningGame();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    h.tapNode(overlayChild(BrickBreak::kTagResume));
    h.step();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    clearStage();
    GameApp::pauseRunningGame();
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
}

TEST_F(BrickFlow, QuitLeavesForTheStageSelect) {
    playing(1);
    key("escape");
    h.tapNode(overlayChild(BrickBreak::kTagQuit));
    // Waits for the transition to finish too, since the select screen can exist while it is still
    // running. The limit of 120 frames makes a quit that leads nowhere fail instead of hang.
    ASSERT_TRUE(h.stepUntil([&] { return select() && !h.director().isInTransition(); }, 120));
    // The quit comes from the pause panel, so the paused state has to be lifted on the way out and
    // not carried into the stage select.
    EXPECT_FALSE(status().isPaused);
    EXPECT_EQ(status().currentScene, kSceneBrickSelect);
}

}  // namespace
}  // namespace brickscreen
