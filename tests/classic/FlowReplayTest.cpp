// Two seeded Classic games, and two seeded runs of an Action stage, played back to back in one
// process are the same game frame for frame: the falling block, the queue, the score, the lines,
// the level, the sounds of each frame and the frame the result shows. Classic builds every game
// and level from GameStatus as Hexa does, so nothing of the first game may reach the second:
// not through a new harness, and not within one harness through Retry on the first one's result.
#include "FlowFixture.h"

#include <engine/Keyboard.h>
#include <engine/Random.h>

#include <functional>
#include <sstream>

namespace flow {
namespace {

constexpr std::uint64_t kSeed = 7;
constexpr int kFramesAfterResult = 30;

Classic* runningClassic(harness::Harness& h) {
    engine::Scene* scene = h.scene();
    return scene ? dynamic_cast<Classic*>(scene->getChildByTag(Classic::kTag)) : nullptr;
}

bool resultShown(harness::Harness& h) {
    Classic* game = runningClassic(h);
    return game && GameStatus::getInstance()->isPaused && game->overlay() &&
           game->overlay()->getChildByTag(Classic::kTagQuit) &&
           !game->overlay()->getChildByTag(Classic::kTagResume);
}

void press(const char* key) {
    engine::KeyDispatcher::instance().keyDown(key);
    engine::KeyDispatcher::instance().keyUp(key);
}

struct Game {
    std::vector<std::string> frames;  // what each frame shows and plays
    int resultFrame = -1;
    int score = 0;
};

// Plays the running (or starting) game through the keys until its result shows: every new
// block turns and moves by a pattern of the block count, then drops. The player draws nothing
// from the random source.
Game play(harness::Harness& h, int maxFrames) {
    Game g;
    std::size_t heard = h.playedEffects().size();
    int lastBlock = -1, blocks = 0;
    for (int frame = 0; frame < maxFrames; ++frame) {
        Classic* game = runningClassic(h);
        if (game && GameStatus::getInstance()->isBlockActive && !game->board().blockCells().empty() &&
            game->board().blockCells().front().id != lastBlock) {
            lastBlock = game->board().blockCells().front().id;
            for (int i = 0; i < blocks % 4; ++i) press("up");
            const int shift = blocks * 5 % 9 - 4;
            for (int i = 0; i < std::abs(shift); ++i) press(shift < 0 ? "left" : "right");
            press("space");
            ++blocks;
        }
        h.step();
        game = runningClassic(h);
        std::ostringstream shown;
        if (game) {
            const ClassicBoard& board = game->board();
            shown << "level " << board.level() << " score " << board.score() << " lines " << board.lineCount()
                  << " queue";
            for (int type : board.blockQueue()) shown << ' ' << type;
            shown << " cells";
            for (const ClassicBoard::DrawnCell& d : board.drawnCells())
                shown << ' ' << d.cell.posX << ',' << d.cell.posY << ':' << d.cell.tile
                      << (d.ghost ? "g" : "");
            g.score = board.score();
        }
        const std::vector<std::string> effects = h.playedEffects();
        for (std::size_t i = heard; i < effects.size(); ++i) shown << " sound " << effects[i];
        heard = effects.size();
        g.frames.push_back(shown.str());
        if (g.resultFrame < 0 && resultShown(h)) g.resultFrame = frame;
        if (g.resultFrame >= 0 && frame >= g.resultFrame + kFramesAfterResult) break;
    }
    return g;
}

void expectSameGame(const Game& a, const Game& b) {
    ASSERT_GT(a.resultFrame, 0) << "the first game never reached its result";
    EXPECT_GT(a.score, 0);
    EXPECT_EQ(b.resultFrame, a.resultFrame);
    ASSERT_EQ(b.frames.size(), a.frames.size());
    for (std::size_t f = 0; f < a.frames.size(); ++f)
        ASSERT_EQ(b.frames[f], a.frames[f]) << "frame " << f << " of the second game differs";
}

struct Mode {
    const char* name;
    bool action;
    int maxFrames;
};

void enter(harness::Harness& h, const Mode& mode) {
    GameStatus* st = GameStatus::getInstance();
    st->isActionMode = mode.action;
    st->actionStage = 1;
    engine::seedRandom(kSeed);
    h.runScene(Classic::scene());
}

class ClassicReplay : public ::testing::TestWithParam<Mode> {};

TEST_P(ClassicReplay, TwoSeededGamesInTwoHarnessesAreOneGame) {
    std::vector<Game> games;
    for (int i = 0; i < 2; ++i) {
        harness::Harness h;
        enter(h, GetParam());
        games.push_back(play(h, GetParam().maxFrames));
    }
    expectSameGame(games[0], games[1]);
}

TEST_P(ClassicReplay, TheNextTwoSeededGamesAfterRetryAreOneGame) {
    harness::Harness h;
    enter(h, GetParam());
    play(h, GetParam().maxFrames);
    ASSERT_TRUE(resultShown(h));
    std::vector<Game> games;
    for (int i = 0; i < 2; ++i) {
        engine::seedRandom(kSeed);
        press("r");
        games.push_back(play(h, GetParam().maxFrames));
        ASSERT_TRUE(resultShown(h));
    }
    expectSameGame(games[0], games[1]);
    EXPECT_EQ(games[0].frames.front().rfind(GetParam().action ? "level 1 score 0 lines 0 " : "level 1 ", 0),
              0u)
        << games[0].frames.front();
}

INSTANTIATE_TEST_SUITE_P(Modes, ClassicReplay,
                         ::testing::Values(Mode{"Classic", false, 60 * 60 * 20},
                                           Mode{"ActionStage1", true, 60 * 60 * 5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flow
