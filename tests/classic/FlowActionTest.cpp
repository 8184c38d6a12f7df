// Action mode through the harness: stage files on the board, the stage timer and bar, the
// graded result, the stage records, stage achievements and the next stage.
#include "FlowFixture.h"

#include "Action.h"
#include "BridgeRecorder.h"
#include "GameRecords.h"

#include <engine/FileUtils.h>
#include <engine/ProgressBar.h>
#include <engine/TextLabel.h>

#include <filesystem>
#include <fstream>

namespace flow {
namespace {

namespace fs = std::filesystem;

// Fixture for every Action test in this file. Each test runs on its own asset tree under the
// harness's writable folder, where stages 1 to 100 start out as empty boards with 90 seconds. A
// test that needs another stage overwrites its file with writeStage before it starts the game.
class ActionTest : public ClassicFlow {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
        // The built assets, with our own stage files.
        root_ = fs::path(h.writableDir()) / "assets";
        // Creates the root as well, which must exist before the links below can be placed in it.
        fs::create_directories(root_ / "ActionData");
        // Links every built asset except the stage folder. ActionData is a real folder here, so
        // linking that name would throw, and the generated stages stay out of the built assets.
        for (const fs::directory_entry& e : fs::directory_iterator(TESSEL_TEST_ASSETS))
            if (e.path().filename() != "ActionData")
                fs::create_directory_symlink(e.path(), root_ / e.path().filename());
        engine::FileUtils::instance().setAssetRoot(root_.string());
        for (int n = 1; n <= 100; ++n) writeStage(n, "90", "");
    }

    // Writes stage n as a property list, replacing any earlier file of that number. The time is
    // text in seconds and cells is a run of cell() results joined together, empty for a bare
    // board. The stream closes on return, so the file is complete before a stage can load it.
    void writeStage(int n, const std::string& time, const std::string& cells) {
        std::ofstream out(root_ / "ActionData" / ("action" + std::to_string(n) + ".plist"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            << "<key>cells</key><array>" << cells << "</array><key>time</key><string>" << time
            << "</string></dict></plist>\n";
    }

    // One entry of the cells array: cell(3, 0, 0) gives color 3 at position {0, 0}, column first
    // and then row.
    static std::string cell(int tile, int x, int y) {
        return "<dict><key>color</key><string>" + std::to_string(tile) +
               "</string><key>position</key><string>{" + std::to_string(x) + ", " + std::to_string(y) +
               "}</string></dict>";
    }

    // The label has no tag to look up, so it is picked out by its font size, 22, among the direct
    // children of the design root. Null when there is none.
    engine::TextLabel* timeLabel() {
        for (engine::Node* child : game()->designRoot->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getFontSize() == 22) return label;
        return nullptr;
    }
    engine::ProgressBar* timeBar() {
        for (engine::Node* child : game()->designRoot->getChildren())
            if (auto* bar = dynamic_cast<engine::ProgressBar*>(child)) return bar;
        return nullptr;
    }

    // Both buttons belong to the cleared and the lost result alike, so clearAfter and loseByTime
    // can wait on the same condition.
    bool resultShown() { return overlayChild(Classic::kTagNewGame) && overlayChild(Classic::kTagQuit); }

    // Plays the stage for `ticks` seconds of the stage timer, then clears its 10 lines.
    void clearAfter(int ticks) {
        // Sixty frames make one tick, so 40 ticks take 2400 frames. The check on the next line
        // matters because grades and best times are later compared with exactly this number.
        h.step(60 * ticks);
        ASSERT_EQ(game()->stageClock()->ticks(), ticks);
        // Ten lines is the whole goal of a stage. The drops have to finish before the next tick,
        // or the saved time would be one second more than the tests expect.
        clearLinesByDrops(10);
        ASSERT_TRUE(game()->stageCleared());
        ASSERT_TRUE(h.stepUntil([&] { return resultShown(); }, 400));
    }

    void loseByTime() {
        // The limit of 200 seconds leaves ample room for the default 90-second stage to run out.
        ASSERT_TRUE(h.stepUntil([&] { return status().isGameEnded; }, 60 * 200));
        ASSERT_TRUE(h.stepUntil([&] { return resultShown(); }, 400));
    }

    // Puts an earlier result in the records. Tests call it before the stage starts, so that the
    // new result has something to be compared with.
    void storeStage(int n, int grade, double time) {
        GameRecords::initUserData();
        GameRecords::saveActionResult(n, grade, time);
    }

    BridgeRecorder& bridge() { return BridgeRecorder::of(h); }
    fs::path root_;
};

TEST_F(ActionTest, StageCellsAreOnTheBoardAndDrawn) {
    // Five entries leave three cells: the two at column 2, row 3 share one slot, and column 10
    // lies outside the board, whose columns end at 9.
    writeStage(4, "45", cell(3, 0, 0) + cell(9, 9, 17) + cell(1, 2, 3) + cell(5, 2, 3) + cell(2, 10, 0));
    enterAction(4);
    const ClassicCellMatrix& m = game()->board().matrix();
    EXPECT_TRUE(m.isFilled(0, 0));
    EXPECT_TRUE(m.isFilled(9, 17));
    EXPECT_EQ(m.at(2, 3).tile, 5);  // the later entry holds the slot
    EXPECT_EQ(game()->board().drawnCells().size(), 3u);
    int drawn = 0;
    // Landed cells are drawn at z-order 10, so this counts sprites and must agree with the board's
    // own three cells.
    for (engine::Node* child : game()->boardBox()->getChildren())
        if (child->getZOrder() == 10) ++drawn;
    EXPECT_EQ(drawn, 3);
    EXPECT_FLOAT_EQ(game()->stageClock()->stageTime(), 45.0f);
    ASSERT_NE(timeLabel(), nullptr);
    EXPECT_EQ(timeLabel()->getString(), "0 : 45");
    ASSERT_NE(timeBar(), nullptr);
    EXPECT_EQ(timeBar()->getPercentage(), 100.0f);
}

TEST_F(ActionTest, ActionModeDealsEveryTypeAndRaisesNoRows) {
    // Replaces the deal arranged in SetUp with a seeded random one, so the run is varied yet
    // repeatable.
    engine::resetRandomSource();
    engine::seedRandom(7);
    startAction(1);
    EXPECT_EQ(game()->board().linesLeft(), 10);
    EXPECT_FLOAT_EQ(game()->board().params().fallInterval, 1.0f);
    // Thirty seconds stay well inside the 90-second stage. The sound of a rising row serves as the
    // sign that one came up.
    h.step(60 * 30);
    EXPECT_EQ(countEffect("Sound/upblock.wav"), 0);
}

// The time goes into the stage file as text; endTick is the timer tick on which the stage must be
// over.
struct EndCase {
    const char* time;
    int endTick;
};

class StageEndTest : public ActionTest, public ::testing::WithParamInterface<EndCase> {};

// Steps whole seconds up to the one before the end, checking that play goes on, then single frames
// to catch the end itself. For a 60-second stage that is 59 checked seconds and then the last one
// frame by frame.
TEST_P(StageEndTest, StageEndsOnTheTickItsTimeRunsOut) {
    const EndCase c = GetParam();
    writeStage(1, c.time, "");
    startAction(1);
    // The blocks fall on their own; the stack stays far from the top for these times.
    for (int t = 1; t < c.endTick; ++t) {
        h.step(60);
        ASSERT_FALSE(status().isGameEnded) << t;
        EXPECT_GT(timeBar()->getPercentage(), 0.0f);
    }
    while (!status().isGameEnded && game()->stageClock()->ticks() < c.endTick) h.step();
    EXPECT_TRUE(status().isGameEnded);
    EXPECT_EQ(game()->stageClock()->ticks(), c.endTick);
    EXPECT_EQ(timeLabel()->getString(), "0 : 00");
    EXPECT_EQ(timeBar()->getPercentage(), 0.0f);
    EXPECT_FALSE(game()->stageCleared());
    // Ten more seconds after the end must neither move the clock nor push the label below zero.
    h.step(600);
    EXPECT_EQ(game()->stageClock()->ticks(), c.endTick);
    EXPECT_EQ(timeLabel()->getString().find('-'), std::string::npos);
}

// Test names may hold only letters, digits and underscores, so the cases become Stage90s and
// Stage60s.
INSTANTIATE_TEST_SUITE_P(Times, StageEndTest, ::testing::Values(EndCase{"90", 90}, EndCase{"60", 60}),
                         [](const auto& info) { return std::string("Stage") + info.param.time + "s"; });

// Thirty seconds in the pause menu add nothing: the clock stays at 5 and reaches 6 one second
// after resuming.
TEST_F(ActionTest, PausingDoesNotChangeThePlayingTime) {
    startAction(1);
    h.step(60 * 5);
    game()->displayPauseMenu();
    h.step(60 * 30);
    EXPECT_EQ(game()->stageClock()->ticks(), 5);
    game()->doResume();
    h.step(60);
    EXPECT_EQ(game()->stageClock()->ticks(), 6);
}

// The word only names the test case; the grade runs from 1 to 3 for a cleared stage, and a lost
// one has 0.
struct GradeCase {
    int ticks;
    int grade;
    const char* word;
};

class GradeFlowTest : public ActionTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(GradeFlowTest, ClearedStageIsGradedSavedAndShown) {
    const GradeCase c = GetParam();
    startAction(12);
    clearAfter(c.ticks);
    EXPECT_EQ(game()->grade(), c.grade);
    EXPECT_EQ(GameRecords::actionGrade(12), c.grade);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(12), c.ticks);
    EXPECT_NE(overlayChild(Classic::kTagNext), nullptr);
    EXPECT_EQ(overlayChild(Classic::kTagAchievement), nullptr);
    // Three children at z-order 18 are there whatever the grade, and each grade point adds one:
    // grade 3 gives 6, grade 1 gives 4.
    int full = 0;
    for (engine::Node* child : game()->overlay()->getChildren())
        if (child->getZOrder() == 18) ++full;
    EXPECT_EQ(full, 3 + c.grade);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Ticks, GradeFlowTest,
                         ::testing::Values(GradeCase{20, 3, "perfect"}, GradeCase{40, 2, "great"},
                                           GradeCase{70, 1, "good"}),
                         [](const auto& info) {
                             return std::string(info.param.word) + "After" + std::to_string(info.param.ticks);
                         });

// A loss has grade 0, yet the stored grade 2 and time of 40 seconds must survive it. The result
// offers the achievement button where a clear would offer the next stage.
TEST_F(ActionTest, LostStageNeverLowersTheGradeNorWritesATime) {
    writeStage(9, "10", "");
    storeStage(9, 2, 40.0);
    startAction(9);
    loseByTime();
    EXPECT_EQ(game()->grade(), 0);
    EXPECT_EQ(GameRecords::actionGrade(9), 2);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(9), 40.0);
    EXPECT_EQ(overlayChild(Classic::kTagNext), nullptr);
    EXPECT_NE(overlayChild(Classic::kTagAchievement), nullptr);
}

// Grade and time are kept separately, each at its best: 3 stars in 80 seconds followed by 1 star
// in 70 leaves 3 stars and 70 seconds.
TEST_F(ActionTest, WorseGradeWithABetterTimeKeepsTheGradeAndStoresTheTime) {
    storeStage(3, 3, 80.0);
    startAction(3);
    clearAfter(70);
    EXPECT_EQ(game()->grade(), 1);
    EXPECT_EQ(GameRecords::actionGrade(3), 3);
    EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(3), 70.0);
}

// The best time on the result and the new-best mark: "--:--" until the stage has been cleared.
struct BestTimeCase {
    double stored;   // seconds; 0 = never cleared
    int clearAfter;  // seconds of play before the clear; 0 = the stage is lost
    const char* shown;
    bool newBest;
};

class BestTimeTest : public ActionTest, public ::testing::WithParamInterface<BestTimeCase> {};

TEST_P(BestTimeTest, ShowsTheBestTimeAndMarksANewOne) {
    const BestTimeCase c = GetParam();
    if (c.stored > 0) storeStage(12, 1, c.stored);
    startAction(12);
    // Zero means no clear at all, so the stage is left to run out its default time.
    if (c.clearAfter > 0)
        clearAfter(c.clearAfter);
    else
        loseByTime();
    bool shown = false;
    for (engine::Node* child : game()->overlay()->getChildren())
        if (auto* label = dynamic_cast<engine::TextLabel*>(child))
            shown = shown || label->getString() == c.shown;
    EXPECT_TRUE(shown) << c.shown;
    // The mark and its sound go together: both appear for a new best, neither otherwise.
    EXPECT_EQ(overlayChild(GameScreen::kNewBestTag) != nullptr, c.newBest);
    EXPECT_EQ(countEffect(GameScreen::kNewBestSound), c.newBest ? 1 : 0);
    // The panel's picture prints TIME above the playing time.
    if (c.newBest) expectNewBestInTheClear({{297, 532, 230, 22}});
}

// A first clear counts as a new best, as does 40 seconds against a stored 50. Against a stored 30
// the old time stays on show, and a loss still shows the stored 75 seconds as 1 : 15.
INSTANTIATE_TEST_SUITE_P(Times, BestTimeTest,
                         ::testing::Values(BestTimeCase{0, 0, "--:--", false},
                                           BestTimeCase{0, 40, "0 : 40", true},
                                           BestTimeCase{50, 40, "0 : 40", true},
                                           BestTimeCase{30, 40, "0 : 30", false},
                                           BestTimeCase{75, 0, "1 : 15", false}));

// Stage 100 has no successor, so even a clear shows no next button, and the achievement button is
// kept for lost stages.
TEST_F(ActionTest, LastStageOffersNeitherNextNorAchievement) {
    startAction(100);
    clearAfter(10);
    EXPECT_EQ(overlayChild(Classic::kTagNext), nullptr);
    EXPECT_EQ(overlayChild(Classic::kTagAchievement), nullptr);
}

struct AchievementCase {
    int perfectBefore;  // stages 1.. with 3 stars already
    int clearedBefore;  // then stages with 1 star
    std::vector<std::string> reported;
};

class StageAchievementTest : public ActionTest, public ::testing::WithParamInterface<AchievementCase> {};

TEST_P(StageAchievementTest, ReportsAtExactCounts) {
    const AchievementCase c = GetParam();
    GameRecords::initUserData();
    int n = 1;
    // n carries on from one loop to the next: 19 and 5 fill stages 1 to 19 with 3 stars and 20 to
    // 24 with 1 star, leaving n at 25.
    for (int i = 0; i < c.perfectBefore; ++i) GameRecords::saveActionResult(n++, 3, 10.0);
    for (int i = 0; i < c.clearedBefore; ++i) GameRecords::saveActionResult(n++, 1, 80.0);
    // n is the next free stage, so this limit keeps stage 100 without a record until the test
    // clears it.
    ASSERT_LE(n, 100);
    startAction(100);  // not yet graded; cleared now with 3 stars
    clearAfter(5);
    std::vector<std::string> reported;
    // Searching backwards from position 0 can match only at the start, which makes the test below
    // a prefix check.
    for (const BridgeRecorder::Command& cmd : bridge().named("KA_ReportAchievement"))
        if (cmd.argument.rfind("tessel_achievement_action", 0) == 0)  // not the combo ones
            reported.push_back(cmd.argument);
    EXPECT_EQ(reported, c.reported);
}

// The clear of stage 100 adds one perfect stage, so 9 before make 10 and report, while 10 before
// make 11 and report nothing. The five 1-star stages beside the 19 perfect ones do not count
// towards 20. With 99 perfect stages both final achievements come, in this order.
INSTANTIATE_TEST_SUITE_P(Counts, StageAchievementTest,
                         ::testing::Values(AchievementCase{9, 0, {"tessel_achievement_action_10_stars"}},
                                           AchievementCase{10, 0, {}},
                                           AchievementCase{19, 5, {"tessel_achievement_action_20_stars"}},
                                           AchievementCase{39, 0, {"tessel_achievement_action_40_stars"}},
                                           AchievementCase{0, 99, {"tessel_achievement_action_all_cleared"}},
                                           AchievementCase{99,
                                                           0,
                                                           {"tessel_achievement_action_all_cleared",
                                                            "tessel_achievement_action_all_stars"}}),
                         [](const auto& info) {
                             return "Perfect" + std::to_string(info.param.perfectBefore) + "Cleared" +
                                    std::to_string(info.param.clearedBefore);
                         });

TEST_F(ActionTest, NextStartsTheFollowingStage) {
    startAction(7);
    clearAfter(3);
    // The old screen is remembered because game() gives a screen both before and after the change;
    // only a different, non-null one shows that the next stage has loaded.
    Classic* old = game();
    h.tapNode(overlayChild(Classic::kTagNext));
    ASSERT_TRUE(h.stepUntil([&] { return game() && game() != old; }, 60));
    EXPECT_EQ(status().actionStage, 8);
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(h.director().isPaused());
}

TEST_F(ActionTest, FromTheSelectThroughAClearAndBackTheFrontierMovesOn) {
    GameRecords::initUserData();
    h.runScene(Action::scene());
    h.tapDesign({ActionStagePages::boxX(1), ActionStagePages::boxY(1)});
    // The transition has to end first; the start frames are then stepped so that a block is
    // falling before clearAfter begins its count of seconds.
    ASSERT_TRUE(h.stepUntil([&] { return game() != nullptr && !h.director().isInTransition(); }, 60));
    EXPECT_EQ(status().actionStage, 1);
    h.step(kActionStartFrames);
    ASSERT_TRUE(status().isBlockActive);
    clearAfter(4);
    EXPECT_EQ(game()->grade(), 3);
    h.tapNode(overlayChild(Classic::kTagQuit));
    // Null while there is no scene or the scene is not the stage select, so it can be polled
    // during the change of scene.
    auto select = [&]() -> Action* {
        return h.scene() ? dynamic_cast<Action*>(h.scene()->getChildByTag(Action::kTag)) : nullptr;
    };
    ASSERT_TRUE(h.stepUntil([&] { return select() != nullptr; }, 60));
    EXPECT_EQ(select()->openStage(), 2);
    // Boxes are tagged with their stage number, and the parts inside a box with that number plus
    // an offset. Stage 1 must now show its overlay, and the marker must stand on stage 2.
    engine::Node* box1 = select()->page(0)->getChildByTag(1);
    EXPECT_TRUE(box1->getChildByTag(1 + Action::kOverlayTagOffset)->isVisible());
    EXPECT_NE(select()->page(0)->getChildByTag(2)->getChildByTag(2 + Action::kMarkerTagOffset), nullptr);
    // The result screen pauses the game, and leaving through quit has to lift that pause.
    EXPECT_FALSE(status().isPaused);
}

TEST_F(ActionTest, AchievementButtonOpensTheList) {
    // A short stage, since the achievement button is reached here by losing.
    writeStage(2, "10", "");
    startAction(2);
    loseByTime();
    h.tapNode(overlayChild(Classic::kTagAchievement));
    h.step();
    EXPECT_TRUE(bridge().sent("KA_ShowAchievement", ""));
}

}  // namespace
}  // namespace flow
