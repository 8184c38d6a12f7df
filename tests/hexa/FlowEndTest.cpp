// Game over and the result: the strips (one counter for the whole process, shared with Classic),
// the best score under "BestScoreHexa", the score report and the advert, the ranking button, and
// the ways out of the result.
#include "HexaFlowFixture.h"

#include "Classic.h"
#include "GameRecords.h"
#include "Menu.h"

#include <engine/TextLabel.h>

#include <chrono>
#include <filesystem>

namespace hexaflow {
namespace {

// The helpers look nodes up by z order, position and exact text among direct children only, so a
// change of layering or layout in the game screen shows up here as missing strips or labels.
class EndTest : public HexaFlow {
protected:
    std::vector<engine::Node*> strips() {
        std::vector<engine::Node*> out;
        for (engine::Node* child : game()->boardBox()->getChildren())
            if (child->getZOrder() == 13) out.push_back(child);
        return out;
    }
    int visibleStrips() {
        int n = 0;
        for (engine::Node* s : strips()) n += s->isVisible();
        return n;
    }
    // The row of the only visible strip, or -1.
    int onlyVisibleRow() {
        // The row is overwritten by each visible strip, so it means something only when exactly
        // one was counted; none or several give -1.
        int row = -1, n = 0;
        for (engine::Node* s : strips())
            if (s->isVisible()) {
                // Inverts the strip's placement: row 0 sits at y = 32 and each further row one
                // cell pitch higher, so a strip at 32 + 7 pitches gives 7.
                row = static_cast<int>((s->getPosition().y - 32) / Hexa::kCellPitch);
                ++n;
            }
        return n == 1 ? row : -1;
    }
    // The spawn is blocked after the scene is entered but before the start delay has run, so the
    // very first piece finds no room. A score set beforehand survives into the result. A failed
    // assertion in here ends only this helper; the calling test carries on.
    void endAtTheFirstSpawn() {
        enterHexa();
        blockTheSpawn();
        h.step(kStartFrames);
        ASSERT_TRUE(status().isGameEnded);
    }
    bool labelShows(const std::string& text) {
        for (engine::Node* child : game()->overlay()->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getString() == text) return true;
        return false;
    }
};

TEST_F(EndTest, ABlockedSpawnRevealsThirteenStripsThenShowsTheResult) {
    status().score = 640;
    endAtTheFirstSpawn();
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
    ASSERT_EQ(strips().size(), 13u);
    for (engine::Node* s : strips()) EXPECT_EQ(s->getPosition().x, 36);
    EXPECT_FALSE(resultShown());
    // One frame short of the result every strip is already out, because the 20 reveals outnumber
    // the 13 strips.
    h.step(kGameOverFrames - 1);
    EXPECT_FALSE(resultShown());
    EXPECT_EQ(visibleStrips(), 13);
    h.step(1);
    ASSERT_TRUE(resultShown());
    EXPECT_TRUE(game()->dimLayer()->isVisible());
    EXPECT_FALSE(game()->controls()->isVisible());
    for (int tag : {+Hexa::kTagRanking, +Hexa::kTagRetry, +Hexa::kTagQuit})
        EXPECT_NE(overlayChild(tag), nullptr);
    EXPECT_TRUE(labelShows("640"));
    // The best stored before (0), beaten: the caption says so and the new-best mark shows.
    EXPECT_TRUE(labelShows("PREVIOUS BEST"));
    EXPECT_NE(overlayChild(GameScreen::kNewBestTag), nullptr);
    EXPECT_TRUE(bridge().sent("KA_ReportScore", "tessel_leaderboard_hexa/--/640"));
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);
    EXPECT_EQ(GameRecords::bestScoreHexa(), 640);
    h.step(300);
    EXPECT_EQ(bridge().named("KA_ShowInterstitial").size(), 1u);  // once per finished game
}

TEST_F(EndTest, TheRankingButtonShowsTheHexaLeaderboard) {
    endAtTheFirstSpawn();
    h.step(kGameOverFrames);
    ASSERT_TRUE(resultShown());
    h.tapNode(overlayChild(Hexa::kTagRanking));
    // The button's call-back may be deferred to the next action step, so one more frame runs
    // before the command is looked for.
    h.step();
    EXPECT_TRUE(bridge().sent("KA_ShowLeaderboard", "tessel_leaderboard_hexa"));
}

TEST_F(EndTest, ASecondGameOverContinuesTheStripCounter) {
    // The counter is static and carries over between games, so it needs a known start before row 0
    // can be expected.
    GameScreen::endStripCounter = 0;
    endAtTheFirstSpawn();
    h.step(1);
    EXPECT_EQ(onlyVisibleRow(), 0);
    h.step(kGameOverFrames);
    // 20 reveals over 13 strips: the counter went round once and stopped at 7.
    EXPECT_EQ(GameScreen::endStripCounter, 7);
    ASSERT_TRUE(resultShown());
    h.tapNode(overlayChild(Hexa::kTagRetry));
    // The finished game still has isGameEnded set, so its clearing tells that the retry took hold.
    // Only then can the new board be blocked, ahead of its first spawn.
    ASSERT_TRUE(h.stepUntil([&] { return game() && !status().isGameEnded; }, 60));
    blockTheSpawn();
    h.step(kStartFrames);
    ASSERT_TRUE(status().isGameEnded);
    h.step(1);
    EXPECT_EQ(onlyVisibleRow(), 7);
    // One strip is out already and the other 12 follow at six frames each: rows 8 to 12, then
    // round to 0 to 6.
    h.step(12 * 6);
    EXPECT_EQ(visibleStrips(), 13);
}

TEST_F(EndTest, ClassicAndHexaShareTheCounter) {
    GameScreen::endStripCounter = 0;
    // A Classic game over: 20 reveals over its 18 strips leave the counter at 2.
    status().isActionMode = false;
    h.runScene(Classic::scene());
    auto* classic = dynamic_cast<Classic*>(h.scene()->getChildByTag(Classic::kTag));
    ASSERT_NE(classic, nullptr);
    // Row 17 is the top one of Classic's 18; filling columns 3 to 5 there leaves its first piece
    // no room.
    for (int c = 3; c <= 5; ++c) classic->boardForTests().placeCell(c, 17, 9);
    classic->syncBoard();
    h.step(kStartFrames + kGameOverFrames);
    ASSERT_EQ(GameScreen::endStripCounter, 2);
    // Clears the ended state Classic left behind. The strip counter is not part of it, so Hexa's
    // first strip is expected at row 2.
    GameStatus::getInstance()->reset();
    endAtTheFirstSpawn();
    h.step(1);
    EXPECT_EQ(onlyVisibleRow(), 2);
}

// `saved` tells whether the game must write the records file, not just which best score it ends
// with.
struct BestCase {
    int stored;
    int score;
    bool saved;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type; it makes failures readable.
void PrintTo(const BestCase& c, std::ostream* os) { *os << c.stored << " stored, " << c.score << " scored"; }

class BestScore : public EndTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, OnlyABetterScoreIsSavedAndTheOldBestIsShown) {
    const BestCase c = GetParam();
    GameRecords::initUserData();
    GameRecords::saveBestScoreHexa(c.stored);
    ASSERT_EQ(GameRecords::bestScoreHexa(), c.stored);
    const std::string path = GameRecords::path();
    // Backdating the file by a day makes any later write visible in its timestamp, however quickly
    // the test runs. It must come after the stored best is saved, since that save writes the file
    // too.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::filesystem::last_write_time(path, old);

    status().score = c.score;
    endAtTheFirstSpawn();
    h.step(kGameOverFrames);
    ASSERT_TRUE(resultShown());
    EXPECT_EQ(GameRecords::bestScoreHexa(), c.saved ? c.score : c.stored);
    // Catches a needless rewrite of the same value, which comparing scores alone would miss: with
    // 500 stored and 500 scored the best reads 500 either way.
    EXPECT_EQ(std::filesystem::last_write_time(path) != old, c.saved);
    EXPECT_TRUE(labelShows(std::to_string(c.stored))) << "the best stored before this game";
}

// The cases sit around the boundary: one below the score is beaten, an equal one and one above are
// not, and 0 stands for no best so far.
INSTANTIATE_TEST_SUITE_P(Scores, BestScore,
                         ::testing::Values(BestCase{500, 500, false}, BestCase{499, 500, true},
                                           BestCase{501, 500, false}, BestCase{0, 500, true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite, for example Stored499Score500.
                             return "Stored" + std::to_string(info.param.stored) + "Score" +
                                    std::to_string(info.param.score);
                         });

// Unlike the cases above, initUserData() is not called first, so the save at the result has to
// work without an existing file.
TEST_F(EndTest, AMissingBestScoreReadsAsZeroAndTheScoreIsSaved) {
    status().score = 12;
    endAtTheFirstSpawn();  // no records file at all
    h.step(kGameOverFrames);
    ASSERT_TRUE(resultShown());
    EXPECT_TRUE(labelShows("0"));
    EXPECT_EQ(GameRecords::bestScoreHexa(), 12);
}

// A row uses either the key or the button: with a key set, `button` is ignored and stays 0.
struct WayOut {
    const char* name;
    const char* key;  // nullptr: the button
    int button;
    bool home;
};

void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class ResultWayOut : public EndTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(ResultWayOut, LeadsHomeOrToANewGame) {
    const WayOut& w = GetParam();
    endAtTheFirstSpawn();
    h.step(kGameOverFrames);
    ASSERT_TRUE(resultShown());
    // Holding a reference keeps the old game's memory from being reused, so a new game cannot turn
    // up at the same address and the pointer comparison below stays reliable.
    engine::RefPtr<Hexa> old(game());
    if (w.key)
        keys().keyDown(w.key);
    else
        h.tapNode(overlayChild(w.button));
    ASSERT_TRUE(h.stepUntil(
        [&] {
            // Home is reached when the menu is in the running scene. A retry gives a Hexa scene
            // again, so only a different game object proves it; game() may be null in between.
            return w.home ? h.scene()->getChildByTag(kSceneMenu) != nullptr : game() && game() != old.get();
        },
        60));
    // The status and the director outlive the scene, so a pause left over from the result would
    // freeze whatever screen comes next.
    EXPECT_EQ(status().score, 0);
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(h.director().isPaused());
}

INSTANTIATE_TEST_SUITE_P(Ways, ResultWayOut,
                         ::testing::Values(WayOut{"HomeButton", nullptr, Hexa::kTagQuit, true},
                                           WayOut{"Escape", "escape", 0, true},
                                           WayOut{"PadBack", "pad_back", 0, true},
                                           WayOut{"RetryButton", nullptr, Hexa::kTagRetry, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hexaflow
