// Level parameters, rising rows (by timer and by the spawn counter) and the matrix under them.

#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"

using namespace boardtest;
using Cells = std::vector<BoardPos>;

TEST(LevelParameters, ClassicAndActionTable) {
    struct Case {
        int level;
        bool action;
        int linesLeft;
        float fall;
        int upInterval;
        int upEvery;
    };
    const Case cases[] = {
        {1, false, 5, 0.95f, 48, 39},   {2, false, 6, 0.90f, 46, 38},   {18, false, 22, 0.10f, 14, 22},
        {19, false, 23, 0.10f, 12, 21}, {20, false, 24, 0.10f, 10, 20}, {21, false, 25, 0.10f, 10, 20},
        {50, false, 54, 0.10f, 10, 20}, {1, true, 10, 1.0f, 0, 0},      {37, true, 10, 1.0f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << (c.action ? " action" : ""));
        const ClassicLevel p = ClassicLevel::initLevel(c.level, c.action);
        EXPECT_EQ(p.linesLeft, c.linesLeft);
        EXPECT_NEAR(p.fallInterval, c.fall, 1e-6f);
        EXPECT_EQ(p.upBlockInterval, c.upInterval);
        EXPECT_EQ(p.upBlockEvery, c.upEvery);
    }
}

TEST(RisingRows, RowCountByLevel) {
    struct Case {
        int level;
        std::uint32_t drawn;
        int rows;
        int drawsUsed;
    };
    const Case cases[] = {
        {1, 7, 1, 0},  {5, 7, 1, 0},  {6, 4, 1, 1},  {6, 5, 2, 1},  {15, 3, 2, 1},
        {16, 7, 2, 0}, {20, 7, 2, 0}, {21, 3, 1, 1}, {21, 4, 2, 1}, {35, 5, 3, 1},
    };
    for (const Case& c : cases) {
        int used = 0;
        const int rows = ClassicLevel::risingRowCount(c.level, [&] {
            ++used;
            return c.drawn;
        });
        EXPECT_EQ(rows, c.rows) << "level " << c.level << " draw " << c.drawn;
        EXPECT_EQ(used, c.drawsUsed) << "level " << c.level;
    }
}

TEST(RisingRows, InsertsAGreyRowAndLiftsTheStackButNotTheBlock) {
    // Level 1: one row. Draws: 3 types, 1 spawn type, then m: 2 -> 9 cells, then columns
    // with a repeat of column 3 (drawn again) and 13 % 10 = 3 again.
    ScriptedDraw draw({1, 1, 1, 1, 2, 3, 3, 13, 0, 1, 2, 4, 5, 6, 7});
    ClassicSetup setup;
    setup.forecastOn = true;
    ClassicBoard board(setup, draw);
    board.createBlockPool();
    board.placeCell(0, 0, 2);
    board.placeCell(0, 1, 2);
    board.placeCell(8, 3, 4);
    board.takeEvents();

    board.createUpBlock();
    const auto events = board.takeEvents();
    EXPECT_EQ(values(events, ClassicBoardEventKind::RowsRose), (std::vector<int>{1}));
    EXPECT_EQ(board.matrix().rowCount(), 19);
    std::string row0;
    for (int c = 0; c < 10; ++c) {
        const BoardCell& cell = board.matrix().at(c, 0);
        row0 += cell.isEmpty() ? '.' : '#';
        if (!cell.isEmpty()) {
            EXPECT_EQ(cell.tile, 9);
            EXPECT_EQ(cell.posY, 0);
            EXPECT_EQ(cell.posX, c);
        }
    }
    EXPECT_EQ(row0, "########.#") << "columns 3, 0, 1, 2, 4, 5, 6, 7, 9: nine distinct";
    EXPECT_TRUE(board.matrix().isFilled(0, 1));
    EXPECT_TRUE(board.matrix().isFilled(0, 2));
    EXPECT_EQ(board.matrix().at(0, 2).posY, 2);
    EXPECT_TRUE(board.matrix().isFilled(8, 4));
    EXPECT_FALSE(board.matrix().isFilled(8, 3));
    EXPECT_EQ(blockAt(board), (Cells{{4, 17}, {5, 17}})) << "the falling block is not moved";
    EXPECT_EQ(ghostAt(board), (Cells{{4, 1}, {5, 1}})) << "the ghost is placed again";
}

TEST(RisingRows, StackTouchingTheTopKeepsItsTopCellsWhereTheyWereDrawn) {
    ClassicSetup setup;
    setup.level = 2;
    ClassicBoard board(setup, ScriptedDraw({0, 0, 0, 0, /*m*/ 0, 0, 1, 2, 3, 4, 5, 6}));
    board.createBlockPool();  // a single cell at (4,17)
    for (int r = 0; r <= 17; ++r) board.placeCell(9, r, 3);
    board.placeCell(8, 16, 5);
    const int topId = board.matrix().at(9, 17).id;
    const int belowId = board.matrix().at(9, 16).id;

    board.createUpBlock();
    EXPECT_EQ(board.matrix().rowCount(), 19);
    // Row 17 of the board now holds the cells of old row 16.
    EXPECT_EQ(board.matrix().at(9, 17).id, belowId);
    EXPECT_EQ(board.matrix().at(8, 17).tile, 5);
    EXPECT_EQ(board.matrix().at(9, 17).posY, 17);
    // The old top cell is pushed above the board but keeps its row (and its place on screen).
    EXPECT_EQ(board.matrix().at(9, 18).id, topId);
    EXPECT_EQ(board.matrix().at(9, 18).posY, 17);
    EXPECT_FALSE(board.matrix().isFilled(9, 18)) << "rows above 17 are never tested";
    bool topDrawn = false;
    for (const auto& d : board.drawnCells()) {
        if (d.cell.id == topId) topDrawn = d.cell.posX == 9 && d.cell.posY == 17;
    }
    EXPECT_TRUE(topDrawn);

    // The grey row filled columns 0-6 of row 0: the single cell comes to rest on it.
    board.blockFall();
    EXPECT_EQ(board.matrix().at(4, 1).tile, 0);
}

TEST(RisingRows, ALandingOnRaisedCellsRemovesTheirSprites) {
    // A pair resting on the floor; a grey row rises under it; it lands where it is.
    ClassicSetup setup;
    ClassicBoard board(setup, ScriptedDraw({1, 0, 0, 0, /*m*/ 2, 4, 5, 0, 1, 2, 3, 6, 7, 8}));
    board.createBlockPool();
    while (board.canMoveDown()) board.blockMoveDown();
    ASSERT_EQ(blockAt(board), (Cells{{4, 0}, {5, 0}}));
    board.createUpBlock();
    const int replacedA = board.matrix().at(4, 0).id;
    const int replacedB = board.matrix().at(5, 0).id;
    ASSERT_FALSE(board.matrix().at(4, 0).isEmpty());
    EXPECT_FALSE(board.canMoveDown()) << "the cell below is filled";
    board.takeEvents();

    board.blockMoveDown();  // lands on the grey cells' slots
    const auto events = board.takeEvents();
    EXPECT_EQ(board.matrix().at(4, 0).tile, 1);
    EXPECT_EQ(board.matrix().at(5, 0).tile, 1);
    std::set<int> replaced;
    for (const ClassicBoardEvent& e : events) {
        if (e.kind == ClassicBoardEventKind::CellsReplaced)
            replaced.insert(e.cellIds.begin(), e.cellIds.end());
    }
    EXPECT_EQ(replaced, (std::set<int>{replacedA, replacedB}));
    for (const auto& d : board.drawnCells()) {
        EXPECT_NE(d.cell.id, replacedA);
        EXPECT_NE(d.cell.id, replacedB);
    }
    EXPECT_EQ(board.drawnCells().size(), 9u + 1u) << "nine slots of row 0 and the new single cell";
}

namespace {

// Lands a single cell in column `col` (the falling block must be a single cell at column 4).
void dropSingleInto(ClassicBoard& board, int col) {
    for (int m = 4; m > col; --m) board.blockMoveLeft();
    for (int m = 4; m < col; ++m) board.blockMoveRight();
    board.blockFall();
}

}  // namespace

// The spawn counter raises rows on every (upBlockEvery + 1)-th spawn: the 40th at level 1,
// the 21st from level 20 on.
TEST(RisingRows, TheSpawnCounterRaisesOnTheRightSpawn) {
    struct Case {
        int level;
        int raisedAt;
    };
    for (const Case& c : {Case{1, 40}, Case{5, 36}, Case{20, 21}, Case{21, 21}, Case{33, 21}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        ClassicSetup setup;
        setup.level = c.level;
        // Only single cells: every type draw answers 0 until well past the counted spawn.
        ClassicBoard board(setup, ScriptedDraw(std::vector<std::uint32_t>(c.raisedAt + 3, 0)));
        int spawns = 0;
        int raisedAt = 0;
        for (int i = 0; i < c.raisedAt + 2 && raisedAt == 0; ++i) {
            if (i == 0) {
                board.createBlockPool();
            } else {
                dropSingleInto(board, (i - 1) % 9);  // never column 9: no row is ever full
            }
            const auto events = board.takeEvents();
            spawns += count(events, ClassicBoardEventKind::Spawned);
            if (count(events, ClassicBoardEventKind::RowsRose) > 0) raisedAt = spawns;
            ASSERT_EQ(count(events, ClassicBoardEventKind::LineCleared), 0);
        }
        EXPECT_EQ(raisedAt, c.raisedAt);
        EXPECT_EQ(board.blocksSinceUpBlock(), 0);
    }
}

TEST(RisingRows, ARowRisingAtASpawnCanBlockIt) {
    ClassicSetup setup;
    setup.level = 21;  // the 21st spawn raises rows
    ClassicBoard board(setup, ScriptedDraw(std::vector<std::uint32_t>(24, 0)));
    board.createBlockPool();
    const int columns[] = {0, 1, 2, 3, 5, 6, 7, 8};
    for (int i = 0; i < 19; ++i) dropSingleInto(board, columns[i % 8]);
    ASSERT_EQ(board.blocksSinceUpBlock(), 20);
    for (int r = 0; r < 17; ++r) board.placeCell(4, r, 2);  // column 4 up to row 16
    board.takeEvents();

    dropSingleInto(board, 4);  // lands on top of column 4; the 21st spawn raises the column
    const auto events = board.takeEvents();
    EXPECT_GE(count(events, ClassicBoardEventKind::RowsRose), 1);
    EXPECT_EQ(count(events, ClassicBoardEventKind::GameOver), 1);
    EXPECT_FALSE(board.isBlockActive());
}

TEST(RisingRows, NeverInActionMode) {
    ClassicBoard board = actionBoardFalling({0, 0, 0, 0});
    board.createUpBlock();
    EXPECT_TRUE(board.takeEvents().empty());
    EXPECT_EQ(board.matrix().rowCount(), 18);
    for (int i = 0; i < 60; ++i) board.blockFall();
    EXPECT_EQ(board.matrix().rowCount(), 18);
    EXPECT_EQ(board.blocksSinceUpBlock(), 0);
}

TEST(RisingRows, AStuckSourceStillFillsTheRow) {
    ClassicSetup setup;
    ClassicBoard board(setup, [] { return 0u; });
    board.createUpBlock();
    int filled = 0;
    for (int c = 0; c < 10; ++c) filled += board.matrix().isFilled(c, 0);
    EXPECT_EQ(filled, 7);
}

TEST(Matrix, ClearingARowBelowPushedOutRowsKeepsRowsAndPositionsInStep) {
    ClassicCellMatrix m;
    ClassicCellMatrix::Row grey;
    grey.fill(BoardCell::placeholder());
    for (int c = 0; c < 9; ++c) grey[c] = BoardCell::filled(9, 100 + c, c, 0);
    m.put(BoardCell::filled(1, 1, 3, 17));
    m.insertBottomRow(grey);  // (3,17) passes to index 18 with posY 17
    ASSERT_EQ(m.rowCount(), 19);
    EXPECT_EQ(m.at(3, 18).posY, 17);
    ClassicCellMatrix::Row full;
    for (int c = 0; c < 10; ++c) full[c] = BoardCell::filled(2, 200 + c, c, 0);
    m.insertBottomRow(full);
    ASSERT_EQ(m.rowCount(), 20);
    ASSERT_TRUE(m.isRowFull(0));
    m.removeRow(0);
    EXPECT_EQ(m.rowCount(), 20) << "a cleared row is replaced on top of the list";
    EXPECT_EQ(m.at(0, 0).posY, 0);
    EXPECT_EQ(m.at(0, 0).id, 100);
    EXPECT_EQ(m.at(3, 18).id, 1) << "the pushed-out cell is two rows up after two rises";
    EXPECT_TRUE(m.at(0, 19).isEmpty());
    EXPECT_FALSE(m.isFilled(3, 18));
    EXPECT_FALSE(m.isFilled(-1, 0));
    EXPECT_FALSE(m.isFilled(10, 0));
    EXPECT_TRUE(m.at(0, 40).isEmpty()) << "reads past the list are placeholders";
    EXPECT_EQ(m.highestFilledRow(), 0);
}

TEST(Stage, PlaceCellKeepsToTheBoardAndReplacesWithoutLeavingASprite) {
    ClassicBoard board = actionBoardFalling({0});
    EXPECT_FALSE(board.placeCell(-1, 0, 1));
    EXPECT_FALSE(board.placeCell(10, 0, 1));
    EXPECT_FALSE(board.placeCell(0, 18, 1));
    EXPECT_FALSE(board.placeCell(0, -1, 1));
    EXPECT_FALSE(board.placeCell(0, 0, 10));
    EXPECT_TRUE(board.placeCell(0, 0, 1));
    EXPECT_TRUE(board.placeCell(0, 0, 7));  // the same position twice: the later one holds
    EXPECT_EQ(board.matrix().at(0, 0).tile, 7);
    EXPECT_EQ(board.drawnCells().size(), 2u) << "the slot's cell and the falling single";
}
