// Seeded random play on the board model: whole games to their end, checking after every
// operation that the board stays consistent and that the ghost shows where a hard drop lands.

#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "engine/Random.h"

using namespace boardtest;

namespace {

// The ASSERT macros return only from this helper, so a caller has to check HasFatalFailure before
// it goes on. The ids gathered from all rows, including those above the top, are also what the
// falling block's cells are tested against.
void expectConsistent(const ClassicBoard& board) {
    const ClassicCellMatrix& m = board.matrix();
    std::set<int> ids;
    for (int r = 0; r < m.rowCount(); ++r) {
        for (int c = 0; c < ClassicCellMatrix::kColumns; ++c) {
            const BoardCell& cell = m.at(c, r);
            if (cell.isEmpty()) continue;
            ASSERT_EQ(cell.posX, c);
            // Visible rows hold their own row; rows pushed above the top stay drawn on row 17.
            ASSERT_EQ(cell.posY, std::min(r, ClassicCellMatrix::kVisibleRows - 1));
            ASSERT_TRUE(ids.insert(cell.id).second) << "a cell in two slots";
        }
    }
    // A row that fills must be cleared within the same operation, so none may still be full here.
    for (int r = 0; r < ClassicCellMatrix::kVisibleRows; ++r) ASSERT_FALSE(m.isRowFull(r));
    // The falling block lives outside the matrix until it lands, so an id found in both places
    // would mean the same cell is held twice.
    if (board.isBlockActive()) {
        for (const BoardCell& cell : board.blockCells()) {
            ASSERT_TRUE(ClassicCellMatrix::inBoard(cell.posX, cell.posY));
            ASSERT_FALSE(ids.count(cell.id));
        }
    }
}

// The ghost is where the block comes to rest: move a copy of the board down until it cannot.
void expectGhostMatchesHardDrop(const ClassicBoard& board) {
    if (!board.isBlockActive() || board.forecastCells().empty()) return;
    // The probe runs on a copy so the game itself does not move. Looping on canMoveDown stops one
    // step short of landing, which leaves the block active at its resting place.
    ClassicBoard copy = board;
    while (copy.canMoveDown()) copy.blockMoveDown();
    ASSERT_EQ(blockAt(copy), ghostAt(board));
}

struct GameStats {
    int operations = 0;
    int lines = 0;
    bool over = false;
    bool cleared = false;
};

// Seeding comes before the board is built, so the moves picked here and the board's own draws do
// not depend on the game played before.
GameStats playSeeded(std::uint64_t seed, ClassicSetup setup) {
    engine::seedRandom(seed);
    ClassicBoard board(setup);
    board.createBlockPool();
    GameStats stats;
    int lastScore = board.score();
    // The cap of 6000 ends a game that would otherwise go on too long; normally the loop stops
    // when no block is active.
    for (; stats.operations < 6000 && board.isBlockActive(); ++stats.operations) {
        // The ghost before a hard drop is where the block lands.
        const auto ghostBefore = ghostAt(board);
        // Out of 20 picks, 4 go left, 4 right, 3 rotate, 1 holds, 1 raises a row, 2 hard drop and
        // 5 step down. In action mode pick 12 falls through to the hard drop, making it 3.
        const std::uint32_t pick = engine::random() % 20;
        bool hardDrop = false;
        if (pick < 4)
            board.blockMoveLeft();
        else if (pick < 8)
            board.blockMoveRight();
        else if (pick < 11)
            board.blockRotate();
        else if (pick < 12)
            board.currentBlockHold();
        else if (pick < 13 && !setup.isActionMode)
            board.createUpBlock();
        else if (pick < 15)
            hardDrop = true;
        else
            board.blockMoveDown();

        // The ghost is compared before the fall, because blockFall lands the block and the next
        // one takes its place.
        if (hardDrop) {
            expectGhostMatchesHardDrop(board);
            board.blockFall();
        }
        const auto events = board.takeEvents();
        // Without the forecast ghostBefore is empty and its size says nothing about the landed
        // block.
        if (hardDrop && setup.forecastOn) {
            for (const ClassicBoardEvent& e : events) {
                if (e.kind == ClassicBoardEventKind::Landed) {
                    EXPECT_EQ(e.cellIds.size(), ghostBefore.size());
                }
            }
        }
        stats.lines += count(events, ClassicBoardEventKind::LineCleared);
        stats.over = stats.over || count(events, ClassicBoardEventKind::GameOver) > 0;
        stats.cleared = stats.cleared || count(events, ClassicBoardEventKind::LevelCleared) > 0;
        EXPECT_GE(board.score(), lastScore);
        lastScore = board.score();
        EXPECT_GE(board.linesLeft(), 0);
        expectConsistent(board);
        if (::testing::Test::HasFatalFailure()) return stats;
    }
    // The board counts on from the setup's total: starting at 40, three cleared lines must read
    // 43.
    EXPECT_EQ(board.lineCount() - setup.lineCount, stats.lines);
    return stats;
}

}  // namespace

TEST(PlayInvariants, SeededGamesStayConsistentToTheirEnd) {
    struct Case {
        int level;
        bool action;
        bool forecast;
    };
    const Case cases[] = {
        {1, false, true}, {7, false, false}, {16, false, true}, {25, false, true}, {1, true, true}};
    int ended = 0;
    for (const Case& c : cases) {
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(::testing::Message() << "level " << c.level << " seed " << seed);
            ClassicSetup setup;
            setup.level = c.level;
            setup.isActionMode = c.action;
            setup.forecastOn = c.forecast;
            // Starting totals above zero show that the board adds to carried-over values instead
            // of counting from nothing.
            setup.score = 1000;
            setup.lineCount = 40;
            const GameStats stats = playSeeded(seed, setup);
            ASSERT_FALSE(::testing::Test::HasFatalFailure());
            ended += stats.over || stats.cleared;
            EXPECT_FALSE(stats.over && stats.cleared);
        }
    }
    // The random source is shared by the whole process, so it is reset to keep later tests from
    // running on this seed.
    engine::resetRandomSource();
    EXPECT_GT(ended, 0) << "random play ends some games";
}

TEST(PlayInvariants, TheSameSeedReplaysTheSameGame) {
    // Score and row count after each step stand in for the whole game; two runs that drift apart
    // are expected to differ in this list.
    auto fingerprint = [](std::uint64_t seed) {
        engine::seedRandom(seed);
        ClassicSetup setup;
        setup.level = 12;
        ClassicBoard board(setup);
        board.createBlockPool();
        std::vector<int> trace;
        for (int i = 0; i < 400 && board.isBlockActive(); ++i) {
            const std::uint32_t pick = engine::random() % 4;
            if (pick == 0) board.blockMoveLeft();
            if (pick == 1) board.blockRotate();
            if (pick == 2) board.createUpBlock();
            if (pick == 3) board.blockFall();
            trace.push_back(board.score());
            trace.push_back(board.matrix().rowCount());
        }
        return trace;
    };
    const auto a = fingerprint(5);
    EXPECT_EQ(fingerprint(5), a);
    EXPECT_NE(fingerprint(6), a);
    engine::resetRandomSource();
}
