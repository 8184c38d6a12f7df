// A seeded bot plays a whole Classic game and one Action stage headless, through the keyboard,
// to the result; the records file is read back afterwards. Also the landing on slots that a
// rising row filled: the replaced cells leave the screen.
#include "FlowFixture.h"

#include "GameRecords.h"

namespace flow {
namespace {

class BotTest : public ClassicFlow {
protected:
    engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }

    bool resultShown() {
        return status().isPaused && overlayChild(Classic::kTagQuit) && !overlayChild(Classic::kTagResume);
    }

    // Plays until the result shows: for every new block, a few sideways presses and a turn
    // chosen from the engine's seeded random source, then a hard drop.
    void play(int maxFrames) {
        int lastId = -1;
        for (int frame = 0; frame < maxFrames && !resultShown(); ++frame) {
            h.step();
            if (!status().isBlockActive || game()->board().blockCells().empty()) continue;
            const int id = game()->board().blockCells().front().id;
            if (id == lastId) continue;
            lastId = id;
            const std::uint32_t r = engine::random();
            const int turns = static_cast<int>(r % 4);
            const int shift = static_cast<int>((r / 4) % 9) - 4;
            for (int i = 0; i < turns; ++i) keys().keyDown("up");
            const char* key = shift < 0 ? "left" : "right";
            for (int i = 0; i < std::abs(shift); ++i) {
                keys().keyDown(key);
                keys().keyUp(key);
            }
            keys().keyDown("space");
            ++blocks_;
        }
    }
    int blocks_ = 0;
};

TEST_F(BotTest, PlaysAWholeClassicGameToItsResult) {
    GameRecords::initUserData();
    enterClassic();
    play(60 * 60 * 20);
    ASSERT_TRUE(resultShown()) << "after " << blocks_ << " blocks";
    EXPECT_GT(blocks_, 10);
    const int score = status().score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(GameRecords::bestScore(), score);
    EXPECT_EQ(game()->board().score(), score);
}

TEST_F(BotTest, PlaysAnActionStageToItsResult) {
    GameRecords::initUserData();
    enterAction(1);
    play(60 * 60 * 5);
    ASSERT_TRUE(resultShown()) << "after " << blocks_ << " blocks";
    const int grade = game()->grade();
    EXPECT_EQ(GameRecords::actionGrade(1), grade);
    if (grade > 0)
        EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(1), game()->stageClock()->ticks());
    else
        EXPECT_DOUBLE_EQ(GameRecords::actionBestTime(1), 0.0);
}

TEST_F(BotTest, LandingOnRisingRowCellsRemovesTheirSprites) {
    dealLinesOfThree();
    startClassic();
    while (game()->board().canMoveDown()) {
        board().blockMoveDown();
        game()->syncBoard();
    }
    ASSERT_EQ(lowestRow(), 0);
    board().createUpBlock();  // a grey row under the resting block
    game()->syncBoard();
    int covered = 0;
    for (const BoardCell& c : game()->board().blockCells())
        covered += game()->board().matrix().isFilled(c.posX, c.posY);
    ASSERT_GT(covered, 0) << "the rising row left the block's slots empty";
    board().blockMoveDown();  // lands where it is, over the grey cells
    game()->syncBoard();
    int sprites = 0;
    for (engine::Node* child : game()->boardBox()->getChildren())
        if (dynamic_cast<Cell*>(child) && child->getZOrder() == 10) ++sprites;
    int drawn = 0;
    for (const ClassicBoard::DrawnCell& d : game()->board().drawnCells()) drawn += !d.ghost;
    EXPECT_EQ(sprites, drawn);
}

}  // namespace
}  // namespace flow
