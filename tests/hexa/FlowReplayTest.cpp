// Two seeded Hexa games played back to back in one process are the same game frame for frame:
// the falling piece, the queue, the board, the score, the level, the sounds of each frame and the
// frame of the game over. Nothing of the first game reaches the second: not through a new
// harness, and not within one harness when the second game starts the ways a player starts one
// from the first one's result (Retry; Home, then the menu's Hexa button).
//
// Hexa::scene() itself builds the game from GameStatus, and on a result GameStatus still holds
// the finished game's level and score (a new game, retry or quit resets them as they leave) and
// the result's pause. A second game built with Hexa::scene() straight on the first one's result
// therefore starts at the first one's level (a faster fall) and refuses every move: that start
// differs, not the replay.
#include "HexaFlowFixture.h"

#include "Menu.h"

#include <engine/Random.h>

#include <functional>
#include <sstream>

namespace hexaflow {
namespace {

constexpr std::uint64_t kSeed = 7;
constexpr int kMaxFrames = 60 * 60 * 30;
constexpr int kFramesAfterResult = 30;

Hexa* runningHexa(harness::Harness& h) {
    engine::Scene* scene = h.scene();
    return scene ? dynamic_cast<Hexa*>(scene->getChildByTag(Hexa::kTag)) : nullptr;
}

bool resultShown(harness::Harness& h) {
    Hexa* game = runningHexa(h);
    return game && GameStatus::getInstance()->isPaused && game->overlay() &&
           game->overlay()->getChildByTag(Hexa::kTagRetry);
}

void press(const char* key) {
    engine::KeyDispatcher::instance().keyDown(key);
    engine::KeyDispatcher::instance().keyUp(key);
}

// One game from its first frame to a little after its result.
struct Game {
    std::vector<std::string> frames;  // what each frame shows and plays
    int gameOverFrame = -1;
    int level = 0, score = 0;
};

// Plays the running (or starting) game through the keys until its result shows: every new piece
// goes where the simple player puts it, every fifth one to a column of its own, then drops.
// The player draws nothing from the random source.
Game play(harness::Harness& h) {
    Game g;
    std::size_t heard = h.playedEffects().size();
    int lastPiece = -1, pieces = 0, resultAt = -1;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        Hexa* game = runningHexa(h);
        if (game && game->board().pieceActive() && game->board().blockCells().size() == 3 &&
            game->board().blockCells().front().id != lastPiece) {
            lastPiece = game->board().blockCells().front().id;
            hexatest::Placement p = hexatest::bestPlacement(game->board());
            if (pieces % 5 == 4) p = {pieces * 3 % HexaMatrix::kColumns, 0};
            for (int i = 0; i < p.rotations; ++i) press("up");
            const int column = game->board().blockCells().front().posX;
            for (int c = column; c > p.column; --c) press("left");
            for (int c = column; c < p.column; ++c) press("right");
            press("space");
            ++pieces;
        }
        h.step();
        game = runningHexa(h);
        std::ostringstream shown;
        if (game) {
            const HexaBoard& board = game->board();
            shown << "level " << board.level() << " score " << board.score() << " removed "
                  << board.totalRemoved() << " next";
            for (const HexaBoard::Types& next : board.nextBlockTypes())
                for (int t : next) shown << ' ' << t;
            shown << " piece";
            for (const HexaCell& c : board.blockCells())
                shown << ' ' << c.posX << ',' << c.posY << ':' << c.type;
            for (const std::string& row : hexatest::pictureOf(board.matrix())) shown << ' ' << row;
            if (board.isGameOver() && g.gameOverFrame < 0) g.gameOverFrame = frame;
            g.level = board.level();
            g.score = board.score();
        }
        const std::vector<std::string> effects = h.playedEffects();
        for (std::size_t i = heard; i < effects.size(); ++i) shown << " sound " << effects[i];
        heard = effects.size();
        g.frames.push_back(shown.str());
        if (resultAt < 0 && resultShown(h)) resultAt = frame;
        if (resultAt >= 0 && frame >= resultAt + kFramesAfterResult) break;
    }
    return g;
}

// The two games are one game: same frames (all of them, or the first `frames`), same game-over
// frame, and a real game (it rose levels and ended).
void expectSameGame(const Game& a, const Game& b, std::size_t frames = 0) {
    ASSERT_GT(a.gameOverFrame, 0) << "the first game never ended";
    EXPECT_GT(a.level, 1) << "the first game never rose a level";
    EXPECT_EQ(b.gameOverFrame, a.gameOverFrame);
    if (frames == 0) {
        ASSERT_EQ(b.frames.size(), a.frames.size());
        frames = a.frames.size();
    }
    ASSERT_GE(a.frames.size(), frames);
    ASSERT_GE(b.frames.size(), frames);
    for (std::size_t f = 0; f < frames; ++f)
        ASSERT_EQ(b.frames[f], a.frames[f]) << "frame " << f << " of the second game differs";
}

TEST(HexaReplay, TwoSeededGamesInTwoHarnessesAreOneGame) {
    auto one = [] {
        harness::Harness h;
        engine::seedRandom(kSeed);
        h.runScene(Hexa::scene());
        return play(h);
    };
    const Game a = one();
    const Game b = one();
    expectSameGame(a, b);
}

// Within one harness, after a first game reached its result: the next two games, started the
// same way and seeded as the new game is built, replay each other.
struct NextGame {
    const char* name;
    std::function<void(harness::Harness&)> start;
};

void retry(harness::Harness&) {
    engine::seedRandom(kSeed);
    press("r");
}

void homeThenTheMenusHexa(harness::Harness& h) {
    press("escape");
    auto menu = [&] {
        return h.scene() ? dynamic_cast<Menu*>(h.scene()->getChildByTag(kSceneMenu)) : nullptr;
    };
    ASSERT_TRUE(h.stepUntil([&] { return menu() && !h.director().isInTransition(); }, 120));
    h.step(2);
    engine::seedRandom(kSeed);
    h.tapNode(menu()->designRoot->getChildByTag(Menu::kHexa));
}

class HexaReplayInOneHarness : public ::testing::TestWithParam<NextGame> {};

TEST_P(HexaReplayInOneHarness, TheNextTwoSeededGamesAreOneGame) {
    harness::Harness h;
    engine::seedRandom(kSeed);
    h.runScene(Hexa::scene());
    const Game first = play(h);
    ASSERT_TRUE(resultShown(h));
    ASSERT_GT(first.level, 1);
    std::vector<Game> next;
    for (int i = 0; i < 2; ++i) {
        GetParam().start(h);
        ASSERT_FALSE(HasFatalFailure());
        next.push_back(play(h));
        ASSERT_TRUE(resultShown(h));
    }
    expectSameGame(next[0], next[1]);
    EXPECT_EQ(next[0].frames.front().rfind("level 1 score 0 ", 0), 0u) << next[0].frames.front();
}

INSTANTIATE_TEST_SUITE_P(Starts, HexaReplayInOneHarness,
                         ::testing::Values(NextGame{"Retry", retry},
                                           NextGame{"HomeThenTheMenusHexa", homeThenTheMenusHexa}),
                         [](const auto& info) { return std::string(info.param.name); });

// Why two games built with Hexa::scene() in one harness differ: the second is built on the first
// one's result, from the level and score it left and under its pause. With GameStatus put back
// as a fresh process has it, the same build replays a game of a new harness frame for frame up
// to the game over (the result then finds the first game's best score in the records).
TEST(HexaReplay, ASceneBuiltOnAResultStartsFromWhatTheResultLeft) {
    Game fresh;
    {
        harness::Harness h;
        engine::seedRandom(kSeed);
        h.runScene(Hexa::scene());
        fresh = play(h);
    }
    harness::Harness h;
    engine::seedRandom(kSeed);
    h.runScene(Hexa::scene());
    const Game first = play(h);
    expectSameGame(fresh, first);

    engine::seedRandom(kSeed);
    h.runScene(Hexa::scene());
    ASSERT_TRUE(runningHexa(h));
    EXPECT_EQ(runningHexa(h)->board().level(), first.level);
    EXPECT_EQ(runningHexa(h)->board().score(), first.score);
    EXPECT_TRUE(GameStatus::getInstance()->isPaused);

    harness::resetGameState();
    engine::seedRandom(kSeed);
    h.runScene(Hexa::scene());
    expectSameGame(fresh, play(h), static_cast<std::size_t>(fresh.gameOverFrame) + 1);
}

}  // namespace
}  // namespace hexaflow
