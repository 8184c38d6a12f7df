// The frame the games share, seen through Classic: leaving the scene happens once and stops
// everything of the old game, every command source passes the same guards, and the game
// controller's buttons play like the keys.
#include "FlowFixture.h"

#include "GameBindings.h"

#include <engine/Settings.h>

#include <functional>
#include <tuple>

namespace flow {
namespace {

engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }

// Every action of `node` and of everything under it.
std::size_t runningActions(const engine::Node* node) {
    std::size_t n = node->numberOfRunningActions();
    for (const engine::Node* child : node->getChildren()) n += runningActions(child);
    return n;
}

class LeaveTest : public ClassicFlow {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    void tapNewGame() {
        game()->displayPauseMenu();
        ASSERT_NE(overlayChild(Classic::kTagNewGame), nullptr);
        h.tapNode(overlayChild(Classic::kTagNewGame));
    }
};

TEST_F(LeaveTest, RunsOnceAndASecondLeaveBuildsNothing) {
    startClassic(3);
    engine::RefPtr<Classic> old = game();
    tapNewGame();
    ASSERT_TRUE(old->leaving());
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);
    const int visits = engine::Settings::instance().getInt("USER_DEF_PLAY_TIMES", 0);
    // Another way out after the first: no scene is built, nothing is cleared, no click.
    bool built = false;
    EXPECT_FALSE(old->leaveTo([&] {
        built = true;
        return engine::Scene::create();
    }));
    EXPECT_FALSE(built);
    old->doQuit();
    old->doNextGame();
    EXPECT_FALSE(old->runCommand(GameCommand::Quit));
    EXPECT_GT(old->designRoot->getChildrenCount(), 0u) << "a second quit cleared the screen";
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);
    ASSERT_TRUE(
        h.stepUntil([&] { return game() && game() != old.get() && !h.director().isInTransition(); }, 120));
    EXPECT_EQ(h.scene()->getChildByTag(kSceneMenu), nullptr);
    EXPECT_EQ(engine::Settings::instance().getInt("USER_DEF_PLAY_TIMES", 0), visits);
    EXPECT_EQ(status().level, 1);
}

// The go image would start play a few frames into the fade: it no longer does, on the old board.
TEST_F(LeaveTest, ReadyGoEndingDuringTheFadeSpawnsNothingOnTheOldBoard) {
    enterClassic();
    h.step(kClassicStartFrames - 4);
    ASSERT_FALSE(status().isBlockActive);
    engine::RefPtr<Classic> old = game();
    tapNewGame();
    EXPECT_EQ(runningActions(old.get()), 0u) << "something of the old game still runs";
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(h.director().isPaused());
    h.step(12);
    ASSERT_TRUE(h.director().isInTransition());
    EXPECT_FALSE(old->board().isBlockActive());
    EXPECT_TRUE(old->board().blockCells().empty());
    EXPECT_FALSE(status().isBlockActive);
}

// A held key's repeat would go on moving the old block during the fade: it stops with the leave.
TEST_F(LeaveTest, HeldKeyRepeatStopsWhenTheLeaveStarts) {
    startClassic();
    keys().keyDown("left");
    ASSERT_EQ(leftmostColumn(), 2);
    engine::RefPtr<Classic> old = game();
    tapNewGame();
    h.step(17);
    int column = 99;
    for (const BoardCell& cell : old->board().blockCells()) column = std::min(column, cell.posX);
    EXPECT_EQ(column, 2);
    keys().keyUp("left");
}

// The level-clear sequence ends in the next level: the strips and the wait run once, then one
// leave; the new level's layer is the only one playing.
TEST_F(LeaveTest, NextLevelLeavesOnceAfterTheStrips) {
    startClassic();
    engine::RefPtr<Classic> old = game();
    clearLinesByDrops(5);
    ASSERT_TRUE(status().isGameEnded);
    ASSERT_TRUE(h.stepUntil([&] { return old->leaving(); }, 600));
    EXPECT_EQ(runningActions(old.get()), 0u);
    EXPECT_EQ(status().level, 2);
    ASSERT_TRUE(
        h.stepUntil([&] { return game() && game() != old.get() && !h.director().isInTransition(); }, 120));
    EXPECT_EQ(status().level, 2);
    EXPECT_EQ(game()->board().level(), 2);
}

// ------------------------------------------------------------------ guards

enum class Source { Button, Gesture, Key, Pad };
enum class State { Playing, Paused, Ended, BeforeFirstSpawn };

struct GuardCase {
    Source source;
    State state;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    const char* sources[] = {"button", "gesture", "key", "pad"};
    const char* states[] = {"playing", "paused", "ended", "before the first spawn"};
    *os << sources[static_cast<int>(c.source)] << " while " << states[static_cast<int>(c.state)];
}

class CommandGuards : public ClassicFlow, public ::testing::WithParamInterface<GuardCase> {
protected:
    void SetUp() override {
        ClassicFlow::SetUp();
        dealLinesOfThree();
    }
    // A rotation asked for through `source`.
    void rotate(Source source) {
        switch (source) {
            case Source::Button: game()->callbackMainMenu(control(Classic::kTagRotate)); break;
            case Source::Gesture:  // a short tap on the board
                h.touchDown(h.designToWindow({400, 600}));
                h.touchUp(h.designToWindow({400, 600}));
                break;
            case Source::Key: keys().keyDown("up"); break;
            case Source::Pad: keys().keyDown("pad_a"); break;
        }
    }
};

TEST_P(CommandGuards, RotateIsTakenOnlyDuringPlay) {
    const GuardCase& c = GetParam();
    if (c.state == State::BeforeFirstSpawn) {
        enterClassic();
        h.step(100);
    } else {
        startClassic();
    }
    if (c.state == State::Paused) game()->displayPauseMenu();
    // Ended with the block still under control: the flag alone refuses.
    if (c.state == State::Ended) status().isGameEnded = true;
    rotate(c.source);
    const bool taken = c.state == State::Playing;
    EXPECT_EQ(countEffect("Sound/rotate_01.wav"), taken ? 1 : 0);
    EXPECT_EQ(game()->board().rotationAngle(), taken ? 90 : 0);
}

std::vector<GuardCase> everySourceInEveryState() {
    std::vector<GuardCase> cases;
    for (Source source : {Source::Button, Source::Gesture, Source::Key, Source::Pad})
        for (State state : {State::Playing, State::Paused, State::Ended, State::BeforeFirstSpawn})
            cases.push_back({source, state});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sources, CommandGuards, ::testing::ValuesIn(everySourceInEveryState()));

TEST_F(LeaveTest, ResultCommandsNeedAResultAndPauseCommandsAPauseMenu) {
    startClassic();
    for (GameCommand c : {GameCommand::Restart, GameCommand::Quit, GameCommand::Back, GameCommand::Retry})
        EXPECT_FALSE(game()->runCommand(c)) << GameBindings::name(c) << " during play";
    game()->displayPauseMenu();
    EXPECT_FALSE(game()->runCommand(GameCommand::Back));
    EXPECT_FALSE(game()->runCommand(GameCommand::Retry));
    EXPECT_FALSE(game()->leaving());
    EXPECT_TRUE(game()->runCommand(GameCommand::Quit));
    EXPECT_TRUE(game()->leaving());
}

// ------------------------------------------------------------------ controller buttons

struct PadCase {
    const char* key;
    const char* pad;
    int frames;  // held this long
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.pad << " as " << c.key; }

class PadLikeKeys : public ClassicFlow, public ::testing::WithParamInterface<PadCase> {
protected:
    // Column, row, rotation, queue length and hard drops after holding `name` (none: null).
    std::tuple<int, int, int, std::size_t, int> playWith(const char* name, int frames) {
        h.runScene(engine::Scene::create());
        GameStatus::getInstance()->reset();
        dealLinesOfThree();
        startClassic();
        const int drops = countEffect("Sound/fall.wav");
        if (name) keys().keyDown(name);
        h.step(frames);
        if (name) keys().keyUp(name);
        h.step(30);
        return {leftmostColumn(), lowestRow(), game()->board().rotationAngle(),
                game()->board().blockQueue().size(), countEffect("Sound/fall.wav") - drops};
    }
};

TEST_P(PadLikeKeys, AControllerButtonPlaysLikeItsKey) {
    const PadCase& c = GetParam();
    const auto withKey = playWith(c.key, c.frames);
    const auto withPad = playWith(c.pad, c.frames);
    const auto without = playWith(nullptr, c.frames);
    EXPECT_EQ(withPad, withKey);
    EXPECT_NE(withKey, without) << c.key << " did nothing";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PadLikeKeys,
                         ::testing::Values(PadCase{"left", "pad_dpleft", 20},
                                           PadCase{"right", "pad_dpright", 20},
                                           PadCase{"down", "pad_dpdown", 40}, PadCase{"up", "pad_a", 1},
                                           PadCase{"space", "pad_b", 1}, PadCase{"c", "pad_x", 1}));

TEST_F(LeaveTest, StartPausesAndResumesBackIsEscape) {
    startClassic();
    EXPECT_TRUE(keys().keyDown("pad_start"));
    EXPECT_TRUE(status().isPaused);
    keys().keyDown("pad_start");
    EXPECT_FALSE(status().isPaused);
    EXPECT_TRUE(keys().keyDown("pad_back"));
    EXPECT_TRUE(status().isPaused);
    keys().keyDown("pad_back");  // closes the pause menu, as Escape does
    EXPECT_FALSE(status().isPaused);
    EXPECT_FALSE(game()->leaving());

    // Top out at once: the result follows the strips.
    h.runScene(engine::Scene::create());
    enterClassic();
    for (int col = 3; col <= 5; ++col) board().placeCell(col, 17, 9);
    game()->syncBoard();
    h.step(kClassicStartFrames + 20 * 6);
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    keys().keyDown("pad_start");  // Start does not leave a result
    EXPECT_FALSE(game()->leaving());
    keys().keyDown("pad_back");
    EXPECT_TRUE(game()->leaving());
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(kSceneMenu) != nullptr; }, 120));
}

}  // namespace
}  // namespace flow
