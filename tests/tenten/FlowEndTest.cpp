// The end of a 1010 game: the game-over banner, the result with the best score in the settings
// store, the score report and the interstitial, retry, quit, and a clear that outlives none of
// them.

#include "TenTenFlowFixture.h"

#include "Menu.h"

using namespace tentest;

namespace {

constexpr std::array<const char*, 10> kBottomRowOpenAtRight = {"", "", "", "", "",
                                                               "", "", "", "", "#########."};

class FlowEnd : public TenTenFlow {
protected:
    // Quits from the pause panel and waits for the result.
    void quitToResult() {
        openPause();
        tapPanel(_1010::kTagQuit);
        ASSERT_TRUE(board().finished());
        h.step(kResultFrames);
        ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    }
    // Places `n` single cells on the free top row (2 points each).
    void placeSingles(int n) {
        for (int i = 0; i < n; ++i) {
            int slot = 0;
            while (slot < 3 && !board().trayPiece(slot)) ++slot;
            drag(slot, i, 9);
        }
    }
    int storedBest() {
        engine::Settings::instance().reset();  // read the file again
        return engine::Settings::instance().getInt(_1010::kBestScoreKey, -1);
    }
    engine::Node* banner() const {
        for (engine::Node* child : game()->designRoot->getChildren())
            if (child->getZOrder() == 99) return child;
        return nullptr;
    }
};

}  // namespace

TEST_F(FlowEnd, QuitFromPauseEndsThroughTheBannerAndTheResult) {
    enter({0, 0, 0});
    placeSingles(2);
    openPause();
    tapPanel(_1010::kTagQuit);
    EXPECT_TRUE(board().finished());
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
    ASSERT_NE(banner(), nullptr);
    const float startY = banner()->getPositionY();
    EXPECT_GT(startY, 960.f);  // above the window's top edge
    h.advance(1.0);
    ASSERT_NE(banner(), nullptr);
    EXPECT_NEAR(banner()->getPositionY(), 480.f, 1.f);
    EXPECT_EQ(banner()->getOpacity(), 255);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);  // the result waits 1.5 s
    drag(2, 5, 5);                                        // no play after the end
    EXPECT_FALSE(board().isFilled(5, 5));
    h.step(kResultFrames - 60);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
    EXPECT_EQ(banner(), nullptr);  // faded out and gone
    EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
    EXPECT_EQ(bridge.count("KA_ReportScore", "tessel_leaderboard_1010/--/4"), 1);
    EXPECT_EQ(storedBest(), 4);
    for (int tag : {_1010::kTagRanking, _1010::kTagNewGame, _1010::kTagResultQuit})
        EXPECT_NE(overlayButton(tag), nullptr) << tag;
}

TEST_F(FlowEnd, QuitFromTheResultGoesToTheMenu) {
    enter({0, 0, 0});
    quitToResult();
    _1010* screen = game();
    tapPanel(_1010::kTagResultQuit);
    EXPECT_TRUE(screen->leaving() || game() != screen);
    h.step(40);
    ASSERT_NE(h.scene(), nullptr);
    EXPECT_NE(h.scene()->getChildByTag(Menu::kTag), nullptr);
    EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
}

TEST_F(FlowEnd, TheRankingButtonShowsTheLeaderboard) {
    enter({0, 0, 0});
    quitToResult();
    tapPanel(_1010::kTagRanking);
    EXPECT_EQ(bridge.count("KA_ShowLeaderboard", "tessel_leaderboard_1010"), 1);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
}

// Only a score above the stored best is saved and reported; the interstitial follows every result.
TEST_F(FlowEnd, TheBestIsSavedAndReportedOnlyWhenBeaten) {
    struct Case {
        int stored;
        int singles;
        bool newBest;
    };
    const Case cases[] = {{0, 0, false}, {0, 1, true}, {4, 2, false}, {4, 3, true}, {10, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", score " << 2 * c.singles);
        engine::Settings::instance().setInt(_1010::kBestScoreKey, c.stored);
        engine::Settings::instance().flush();
        bridge.clear();
        enter({0, 0, 0});
        EXPECT_EQ(game()->bestScore(), c.stored);
        EXPECT_EQ(game()->bestLabel()->getString(), std::to_string(c.stored));
        placeSingles(c.singles);
        quitToResult();
        EXPECT_EQ(bridge.named("KA_ReportScore").size(), c.newBest ? 1u : 0u);
        if (c.newBest)
            EXPECT_EQ(bridge.named("KA_ReportScore")[0].argument,
                      "tessel_leaderboard_1010/--/" + std::to_string(2 * c.singles));
        EXPECT_EQ(storedBest(), c.newBest ? 2 * c.singles : c.stored);
        EXPECT_EQ(game()->bestScore(), std::max(c.stored, 2 * c.singles));
        EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
        // The new-best mark, as on the other games' results, only for a beaten best.
        EXPECT_EQ(game()->overlay()->getChildByTag(GameScreen::kNewBestTag) != nullptr, c.newBest);
    }
}

// Retry keeps the best as the result updated it, and the retried game shows it (it used to show
// the best of when the screen was built).
TEST_F(FlowEnd, RetryKeepsTheBestAsTheResultUpdatedIt) {
    enter({0, 0, 0});
    placeSingles(3);
    quitToResult();
    ASSERT_EQ(game()->bestScore(), 6);
    engine::setRandomSource(dealing({0, 0, 0}));
    tapPanel(_1010::kTagNewGame);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_FALSE(board().finished());
    EXPECT_EQ(board().score(), 0);
    EXPECT_EQ(scoreText(), "0");
    EXPECT_TRUE(board().filledCells().empty());
    EXPECT_EQ(game()->bestScore(), 6);
    EXPECT_EQ(game()->bestLabel()->getString(), "6");
    for (int slot = 0; slot < 3; ++slot) EXPECT_NE(game()->trayPiece(slot), nullptr);
    h.step(20);

    placeSingles(2);  // 4 points: below the best
    bridge.clear();
    quitToResult();
    EXPECT_EQ(bridge.named("KA_ReportScore").size(), 0u);
    EXPECT_EQ(storedBest(), 6);
    EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
}

// A game that ends right after a clearing placement hands no chain bonus to the next one.
TEST_F(FlowEnd, EachGameStartsItsChainAtZero) {
    enter({0, 0, 0});
    fillGrid(kBottomRowOpenAtRight);
    drag(0, 9, 0);
    h.step(kClearFrames);
    ASSERT_EQ(board().chainCount(), 1);
    quitToResult();
    engine::setRandomSource(dealing({0, 0, 0}));
    tapPanel(_1010::kTagNewGame);
    EXPECT_EQ(board().chainCount(), 0);
    h.step(20);
    fillGrid(kBottomRowOpenAtRight);
    drag(0, 9, 0);
    EXPECT_EQ(board().score(), 2 + 10 + 5);
}

// A new game or a quit while a clear is still under way: the clear's removal and game-over test
// never run into the next game, and the game ends once (one banner, one result, one interstitial).
TEST_F(FlowEnd, AClearUnderWayOutlivesNeitherQuitNorNewGame) {
    {
        SCOPED_TRACE("new game");
        enter({0, 0, 0});
        fillGrid(kBottomRowOpenAtRight);
        drag(0, 9, 0);
        ASSERT_TRUE(board().clearing());
        openPause();
        tapPanel(_1010::kTagNewGame);
        const int dealt = countEffect("Sound/upblock.wav");
        h.step(120);
        EXPECT_FALSE(board().clearing());
        EXPECT_FALSE(board().finished());
        EXPECT_TRUE(board().filledCells().empty());
        EXPECT_EQ(game()->gridCell(3, 0), nullptr);
        EXPECT_EQ(countEffect("Sound/upblock.wav"), dealt);  // no second tray
        EXPECT_EQ(countEffect("Sound/failed.wav"), 0);
        for (int slot = 0; slot < 3; ++slot) EXPECT_NE(game()->trayPiece(slot), nullptr);
    }
    {
        SCOPED_TRACE("quit");
        bridge.clear();
        enter({0, 0, 0});
        fillGrid(kBottomRowOpenAtRight);
        drag(1, 0, 9);
        drag(2, 5, 9);
        drag(0, 9, 0);  // the tray is used up: the refill waits for the clear
        ASSERT_TRUE(board().clearing());
        openPause();
        tapPanel(_1010::kTagQuit);
        h.step(kResultFrames + 120);
        EXPECT_EQ(game()->resultsShown(), 1);
        EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
        EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
        EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(game()->trayPiece(slot), nullptr);
        EXPECT_EQ(game()->gridCell(3, 0), nullptr);
    }
}

// A dealt tray that fits nowhere ends the game before the player moves, once.
TEST_F(FlowEnd, ATrayThatFitsNowhereEndsTheGameAtOnce) {
    enter({0, 0, 0, 3, 4, 19});
    // Single holes that touch no other hole, two in every row and column.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if ((c + 2 * r) % 5 != 0) game()->boardForTests().placeCell(c, r, 2);
    game()->syncBoard();
    drag(0, 0, 0);
    drag(1, 3, 1);
    EXPECT_FALSE(board().finished());
    drag(2, 1, 2);  // no line completes; the next tray fits nowhere
    EXPECT_TRUE(board().finished());
    EXPECT_EQ(countEffect("Sound/failed.wav"), 1);
    for (int slot = 0; slot < 3; ++slot) ASSERT_NE(game()->trayPiece(slot), nullptr);  // shown, not playable
    h.step(kResultFrames + 60);
    EXPECT_EQ(game()->resultsShown(), 1);
    EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
}
