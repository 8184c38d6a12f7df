// Input in a state that does not take it changes nothing: before the first spawn, while paused,
// during a chain step or a level banner (no piece under control), during the game-over animation
// and on the result. A touch is not even claimed then, so lifting it later does nothing either.
#include "HexaFlowFixture.h"

#include <functional>

namespace hexaflow {
namespace {

struct GuardState {
    const char* name;
    std::function<void(HexaFlow&)> enter;
    bool panel = false;  // a pause or result panel shows: Return, space, A and B work its buttons
};

void PrintTo(const GuardState& s, std::ostream* os) { *os << s.name; }

class Guards : public HexaFlow, public ::testing::WithParamInterface<GuardState> {
public:
    // Entering each state (public so that the table's functions can reach the helpers).
    void starting() {
        enterHexa();
        h.step(100);
    }
    void paused() {
        startHexaWith({1, 2, 3});
        keys().keyDown("escape");
        ASSERT_TRUE(status().isPaused);
    }
    void chaining() {
        startHexaWith({1, 1, 1});
        dropNow();  // vanishes: the clearing step is 0.3 s away
        ASSERT_EQ(board().pendingStep(), HexaBoard::ChainStep::Clear);
    }
    void levelBanner() {
        startHexaWith({3, 3, 3});
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 7; ++c) board().placeCell(c, r, 1 + r % 2);
        dropNow();
        h.step(2 * kChainStepFrames + 10);
        ASSERT_EQ(board().level(), 2);
        ASSERT_FALSE(board().pieceActive());
    }
    void gameOverAnimation() {
        enterHexa();
        blockTheSpawn();
        h.step(kStartFrames + 10);
        ASSERT_TRUE(status().isGameEnded);
        ASSERT_FALSE(resultShown());
    }
    void result() {
        gameOverAnimation();
        h.step(kGameOverFrames);
        ASSERT_TRUE(resultShown());
    }

protected:
    struct Snapshot {
        std::vector<hexatest::CellPos> piece;
        std::vector<int> types;
        int filled, score;
        std::size_t effects;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        const HexaBoard& b = game()->board();
        return {hexatest::positions(b.blockCells()), hexatest::typesOf(b.blockCells()),
                b.matrix().filledCount(), b.score(), h.playedEffects().size()};
    }
    engine::Vec2 windowPointOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 world = node->convertToWorldSpace({s.width / 2, s.height / 2});
        return {world.x, h.window().height - world.y};
    }
};

TEST_P(Guards, RefuseEveryPlayInput) {
    GetParam().enter(*this);
    if (HasFatalFailure()) return;
    const Snapshot before = snapshot();
    const engine::Vec2 board = h.designToWindow({400, 600});
    h.touchDown(board);
    h.touchMove(h.designToWindow({300, 600}));
    h.touchUp(h.designToWindow({300, 600}));
    h.tap(board);
    for (int tag : {PlayControls::kTagLeft, PlayControls::kTagRight}) {
        h.touchDown(windowPointOf(control(tag)));
        h.touchUp(windowPointOf(control(tag)));
    }
    for (int tag : {PlayControls::kTagRotate, PlayControls::kTagFall}) h.tapNode(control(tag));
    std::vector<const char*> playKeys = {"left", "right", "up", "down", "pad_dpleft", "pad_dpdown"};
    if (!GetParam().panel)
        for (const char* key : {"space", "pad_a", "pad_b"}) playKeys.push_back(key);
    for (const char* key : playKeys) {
        keys().keyDown(key);
        keys().keyUp(key);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(status().isPaused, GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(
    States, Guards,
    ::testing::Values(GuardState{"Starting", [](HexaFlow& f) { static_cast<Guards&>(f).starting(); }},
                      GuardState{"Paused", [](HexaFlow& f) { static_cast<Guards&>(f).paused(); }, true},
                      GuardState{"ChainStep", [](HexaFlow& f) { static_cast<Guards&>(f).chaining(); }},
                      GuardState{"LevelBanner", [](HexaFlow& f) { static_cast<Guards&>(f).levelBanner(); }},
                      GuardState{"GameOverAnimation",
                                 [](HexaFlow& f) { static_cast<Guards&>(f).gameOverAnimation(); }},
                      GuardState{"Result", [](HexaFlow& f) { static_cast<Guards&>(f).result(); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

class UnclaimedTouch : public HexaFlow {};

TEST_F(UnclaimedTouch, ATouchBegunBeforeTheFirstSpawnDoesNothingWhenLiftedAfterIt) {
    enterHexa();
    deal({1, 2, 3});
    h.step(kStartFrames - 1);
    h.touchDown(h.designToWindow({400, 600}));
    h.step(1);
    ASSERT_TRUE(board().pieceActive());
    h.touchUp(h.designToWindow({400, 600}));
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(UnclaimedTouch, ATouchBegunWhilePausedDoesNothingAfterTheResume) {
    startHexaWith({1, 2, 3});
    keys().keyDown("escape");
    h.touchDown(h.designToWindow({400, 600}));
    keys().keyDown("escape");  // closes the pause menu
    ASSERT_FALSE(status().isPaused);
    h.touchUp(h.designToWindow({400, 600}));
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));
}

TEST_F(UnclaimedTouch, ATouchBegunDuringAChainStepDoesNothingOnTheNextPiece) {
    startHexaWith({1, 1, 1}, {1, 2, 3});
    dropNow();
    h.touchDown(h.designToWindow({400, 600}));
    h.step(2 * kChainStepFrames);
    ASSERT_TRUE(board().pieceActive());
    h.touchUp(h.designToWindow({400, 600}));
    EXPECT_EQ(pieceTypes(), (std::vector<int>{1, 2, 3}));
}

// A tall window: bands above and below the 640 x 960 frame.
class TallWindow : public HexaFlow {
protected:
    TallWindow() : HexaFlow(engine::Size{640, 1200}) {}
};

TEST_F(TallWindow, ATouchBelowTheDesignFrameIsNotClaimedEvenOnAButton) {
    startHexaWith({1, 2, 3});
    // The left button reaches 20 units below the frame's bottom edge on this window.
    h.touchDown(h.designToWindow({80, -10}));
    h.touchUp(h.designToWindow({80, -10}));
    EXPECT_EQ(pieceColumn(), 3);
    h.touchDown(h.designToWindow({80, 10}));
    h.touchUp(h.designToWindow({80, 10}));
    EXPECT_EQ(pieceColumn(), 2);
}

}  // namespace
}  // namespace hexaflow
