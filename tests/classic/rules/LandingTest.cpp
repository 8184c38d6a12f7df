// Moves, the fall step, the single-cell pass-through and its ghost, the hard drop, landing,
// line clearing, scoring and combos.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "BoardTestSupport.h"

using namespace boardtest;
using Cells = std::vector<BoardPos>;

namespace {

// Keeps the order of the events, so a test can compare the places of two kinds in the result.
std::vector<ClassicBoardEventKind> kinds(const std::vector<ClassicBoardEvent>& events) {
    std::vector<ClassicBoardEventKind> out;
    for (const ClassicBoardEvent& e : events) out.push_back(e.kind);
    return out;
}

// Every filled slot sits on the row and column of its index (rows 0-17).
void expectPositionsMatchSlots(const ClassicBoard& board) {
    // Guards against rows that shift in the grid while their cells keep old coordinates. Empty
    // slots are skipped, so nothing is required of the position they store.
    for (int r = 0; r < ClassicCellMatrix::kVisibleRows; ++r) {
        for (int c = 0; c < ClassicCellMatrix::kColumns; ++c) {
            const BoardCell& cell = board.matrix().at(c, r);
            if (cell.isEmpty()) continue;
            EXPECT_EQ(cell.posX, c);
            EXPECT_EQ(cell.posY, r);
        }
    }
}

// Draws a row as text with column 0 on the left: cells in columns 4 and 5 give "....##....". Only
// filled or empty shows, not the tile.
std::string rowPattern(const ClassicBoard& board, int row) {
    std::string s;
    for (int c = 0; c < 10; ++c) s += board.matrix().isFilled(c, row) ? '#' : '.';
    return s;
}

}  // namespace

TEST(Moves, SidewaysStopsAtWallsAndFilledSlots) {
    ClassicBoard board = actionBoardFalling({1});
    // The pair spawns on columns 4 and 5, so four moves bring it exactly to the wall and the fifth
    // must be refused.
    for (int i = 0; i < 4; ++i) board.blockMoveLeft();
    EXPECT_EQ(blockAt(board), (Cells{{0, 17}, {1, 17}}));
    EXPECT_EQ(count(board.takeEvents(), ClassicBoardEventKind::Moved), 4);
    board.blockMoveLeft();
    EXPECT_EQ(blockAt(board), (Cells{{0, 17}, {1, 17}}));
    EXPECT_TRUE(board.takeEvents().empty()) << "a refused move makes no sound";

    // With column 3 filled, the first move right reaches columns 1 and 2 and the second is
    // refused.
    board.placeCell(3, 17, 0);
    board.blockMoveRight();
    board.blockMoveRight();
    EXPECT_EQ(blockAt(board), (Cells{{1, 17}, {2, 17}}));
    // Ten steps lower the pair from row 17 to row 7, below the placed cell, so it can pass. Seven
    // moves then reach the right wall and the other three are refused.
    for (int i = 0; i < 10; ++i) board.blockMoveDown();
    for (int i = 0; i < 10; ++i) board.blockMoveRight();
    EXPECT_EQ(blockAt(board), (Cells{{8, 7}, {9, 7}}));
}

TEST(Moves, TheBlockLandsOnTheFallStepAfterItComesToRest) {
    ClassicBoard board = actionBoardFalling({2, 0});
    // Seventeen steps take the row of three from row 17 to row 0, where it rests but is still
    // active and could be moved.
    for (int i = 0; i < 17; ++i) board.blockMoveDown();
    EXPECT_EQ(blockAt(board), (Cells{{3, 0}, {4, 0}, {5, 0}}));
    auto events = board.takeEvents();
    EXPECT_EQ(count(events, ClassicBoardEventKind::Stepped), 17);
    EXPECT_EQ(count(events, ClassicBoardEventKind::Landed), 0) << "touching the floor is not landing";

    // The eighteenth step finds no room below and fixes the block. Stepped is still reported
    // although nothing moved down, and it comes after Landed.
    board.blockMoveDown();
    events = board.takeEvents();
    EXPECT_EQ(count(events, ClassicBoardEventKind::Landed), 1);
    EXPECT_EQ(events.back().kind, ClassicBoardEventKind::Stepped) << "the step sound follows the landing";
    EXPECT_EQ(rowPattern(board, 0), "...###....");
    EXPECT_EQ(board.currentBlockType(), 0);
}

TEST(Moves, NothingWithoutAnActiveBlock) {
    ClassicBoard board = actionBoardFalling({2});
    // endPlay() stops the block without landing it: nothing is written to the grid, so row 0 stays
    // empty, while the three cells are still drawn.
    board.endPlay();
    const Cells before = blockAt(board);
    board.blockMoveLeft();
    board.blockMoveRight();
    board.blockMoveDown();
    board.blockFall();
    board.blockRotate();
    EXPECT_TRUE(board.takeEvents().empty());
    EXPECT_EQ(rowPattern(board, 0), "..........");
    EXPECT_EQ(board.drawnCells().size(), 3u) << "the stopped block stays drawn";
}

// The single cell passes through filled cells to the lowest empty slot of its column, and its
// ghost shows the same slot. Other blocks stop on the first filled slot below them.
TEST(PassThrough, SingleCellFallsToTheLowestEmptySlot) {
    // A stack in column 4, the column the single cell spawns in, and the row the cell must end up
    // in.
    struct Case {
        const char* name;
        std::vector<int> filledRows;  // filled rows of column 4
        int landsOn;
    };
    // The lowest empty slot wins even when others are nearer: with rows 1, 2, 4, 5 and 9 filled
    // the cell lands on row 0, not row 3. With rows 0 to 16 filled the only slot left is the spawn
    // row itself.
    const Case cases[] = {
        {"empty column", {}, 0},
        {"hole under a stack", {0, 1, 3, 4, 5, 6}, 2},
        {"two holes: the lower", {1, 2, 4, 5, 9}, 0},
        {"filled up to 16", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 17},
        {"hole right under the top", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second type is 2, so the loop below can tell that the single cell has landed by the
        // change of type. When it lands on row 17 it blocks that next spawn and the game ends,
        // which is why the loop also checks isBlockActive().
        ClassicBoard board = actionBoardFalling({0, 2}, /*forecast=*/true);
        for (int r : c.filledRows) board.placeCell(4, r, 9);
        // The stack is placed after the block has spawned, so the ghost is worked out again before
        // it is compared.
        board.checkForeCast();
        EXPECT_EQ(ghostAt(board), (Cells{{4, c.landsOn}}));
        while (board.isBlockActive() && board.currentBlockType() == 0) board.blockMoveDown();
        EXPECT_TRUE(board.matrix().isFilled(4, c.landsOn));
        // The stack uses tile 9, so tile 0 proves the slot holds the fallen cell and not part of
        // the stack.
        EXPECT_EQ(board.matrix().at(4, c.landsOn).tile, 0);
    }
}

TEST(PassThrough, OtherBlocksStopOnTheFirstFilledSlot) {
    ClassicBoard board = actionBoardFalling({1, 0}, /*forecast=*/true);
    // The pair covers columns 4 and 5, whose filled cells are at rows 6 and 2. The higher one
    // decides, so the block rests on row 7 although column 5 alone would let it reach row 3.
    board.placeCell(4, 6, 9);
    board.placeCell(5, 2, 9);
    board.checkForeCast();
    EXPECT_EQ(ghostAt(board), (Cells{{4, 7}, {5, 7}}));
    board.blockFall();
    EXPECT_EQ(rowPattern(board, 7), "....##....");
}

TEST(Forecast, FollowsEveryMoveAndRotation) {
    ClassicBoard board = actionBoardFalling({2, 0}, /*forecast=*/true);
    // The cell at (0, 4) is outside the block's columns 3 to 5, so the ghost stays on the floor
    // until three moves left bring the block over column 0 and lift the ghost to row 5.
    board.placeCell(0, 4, 9);
    EXPECT_EQ(ghostAt(board), (Cells{{3, 0}, {4, 0}, {5, 0}})) << "placed before the check";
    board.checkForeCast();
    EXPECT_EQ(ghostAt(board), (Cells{{3, 0}, {4, 0}, {5, 0}}));
    for (int i = 0; i < 3; ++i) board.blockMoveLeft();
    EXPECT_EQ(ghostAt(board), (Cells{{0, 5}, {1, 5}, {2, 5}}));
    // The turn puts all three cells in column 1, which is empty, so the ghost goes back to the
    // floor on rows 2, 1 and 0.
    board.blockRotate();
    EXPECT_EQ(blockAt(board), (Cells{{1, 17}, {1, 16}, {1, 15}}));
    EXPECT_EQ(ghostAt(board), (Cells{{1, 2}, {1, 1}, {1, 0}}));
    for (const auto& d : board.drawnCells()) {
        if (d.ghost) {
            EXPECT_EQ(d.cell.tile, 2);
        }
    }
}

TEST(HardDrop, DropsToRestThenLandsWithoutPointsOfItsOwn) {
    ClassicBoard board = actionBoardFalling({3, 0});
    // The lower cells of type 3 are in columns 4 and 5. The cell at (5, 9) stops the one above it
    // at row 10, which leaves the upper cell at (4, 11).
    board.placeCell(5, 9, 9);
    const int score = board.score();
    board.blockFall();
    const auto events = board.takeEvents();
    const auto k = kinds(events);
    const auto drop = std::find(k.begin(), k.end(), ClassicBoardEventKind::HardDropped);
    const auto land = std::find(k.begin(), k.end(), ClassicBoardEventKind::Landed);
    // Both kinds must be present before their places are compared; otherwise a missing one would
    // stand at end() and the order would mean nothing.
    ASSERT_NE(drop, k.end());
    ASSERT_NE(land, k.end());
    EXPECT_LT(drop, land);
    EXPECT_EQ(count(events, ClassicBoardEventKind::Stepped), 0);
    EXPECT_EQ(rowPattern(board, 10), "....##....");
    EXPECT_EQ(rowPattern(board, 11), "....#.....");
    EXPECT_EQ(board.score(), score + 2) << "only the next spawn scores";
}

TEST(Clearing, NonAdjacentRowsInOneLanding) {
    ClassicBoard board = actionBoardFalling({2, 0});
    board.blockRotate();  // vertical line in column 4
    // The cell at (4, 2) holds the vertical block on rows 3, 4 and 5. Rows 3 and 5 become full,
    // while row 4 keeps its gap at column 7 and must survive between them.
    fillRow(board, 3, {4});
    fillRow(board, 4, {4, 7});
    fillRow(board, 5, {4});
    board.placeCell(4, 2, 9);
    board.placeCell(1, 6, 5);
    board.placeCell(8, 8, 6);
    const int score = board.score();
    board.blockFall();
    const auto events = board.takeEvents();
    // Removing row 5 first leaves the index of row 3 valid, because a removal only moves the rows
    // above it. Row 4 then drops by one, and rows 6 and 8 by two.
    EXPECT_EQ(values(events, ClassicBoardEventKind::LineCleared), (std::vector<int>{5, 3}))
        << "walking downwards";
    EXPECT_EQ(board.lineCount(), 2);
    EXPECT_EQ(board.linesLeft(), 8);
    EXPECT_EQ(rowPattern(board, 3), "#######.##") << "row 4 with the block's middle cell";
    EXPECT_EQ(rowPattern(board, 4), ".#........") << "row 6 moved down two";
    EXPECT_EQ(rowPattern(board, 6), "........#.") << "row 8 moved down two";
    EXPECT_EQ(rowPattern(board, 2), "....#.....");
    expectPositionsMatchSlots(board);
    // Two lines give 2 * 10 + 10 = 30, and the next spawn adds 2.
    EXPECT_EQ(board.score(), score + 30 + 2);
}

// Points of one landing (plus 2 for the next spawn): 10 per line, 10 more for exactly two,
// 25 more for exactly three.
TEST(Scoring, LinesOfOneLanding) {
    // type and turns pick a block whose cells in the open column complete exactly the given number
    // of rows.
    struct Case {
        int type;
        int turns;
        int hole;  // the column left open in the full rows
        int lines;
        int points;
    };
    // The single cell fills column 4, the turned pair stands in column 5 and the turned row of
    // three in column 4. Three lines give 3 * 10 + 25 = 55.
    const Case cases[] = {
        {0, 0, 4, 1, 10}, {1, 1, 5, 2, 30}, {2, 1, 4, 3, 55}, {1, 0, 4, 0, 0},  // no full row: no points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lines << " lines");
        ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(c.type), 0});
        for (int i = 0; i < c.turns; ++i) board.blockRotate();
        for (int r = 0; r < c.lines; ++r) fillRow(board, r, {c.hole});
        const int score = board.score();
        board.blockFall();
        EXPECT_EQ(board.lineCount(), c.lines);
        EXPECT_EQ(board.score() - score, c.points + 2);
    }
}

// The bonus is 20 points for each row between the highest filled row and row 17: top row 5 gives
// (17 - 5) * 20 = 240. An empty board counts the same as top row 0.
TEST(Scoring, LevelClearBonusByStackHeight) {
    struct Case {
        int topRow;  // -1: empty board
        int bonus;
    };
    for (const Case& c : {Case{-1, 340}, Case{0, 340}, Case{5, 240}, Case{16, 20}, Case{17, 0}}) {
        ClassicBoard board = actionBoardFalling({0});
        if (c.topRow >= 0) {
            board.placeCell(2, c.topRow, 1);
            // A second, lower column makes sure that the highest cell of the whole board sets the
            // bonus.
            board.placeCell(3, 0, 1);
        }
        EXPECT_EQ(board.levelClearBonus(), c.bonus) << "top row " << c.topRow;
    }
}

// Clearing landings in a row: combo points 0, 10, 20, ... and the achievements when the
// counter reaches 3, 5, 10 and 15.
TEST(Combos, StepsAndAchievements) {
    ClassicSetup setup;
    setup.level = 20;  // 24 lines to clear: room for a long combo
    ClassicBoard board(setup, ScriptedDraw(std::vector<std::uint32_t>(40, 0)));
    // Each single cell falls through to (4, 0) and completes row 0. The rows above then move down
    // one, so the next landing finds the same picture, sixteen times over.
    for (int r = 0; r < 16; ++r) fillRow(board, r, {4});
    board.createBlockPool();
    board.takeEvents();
    std::vector<int> comboPoints;
    std::vector<int> achievementsAt;
    for (int landing = 1; landing <= 16; ++landing) {
        const int score = board.score();
        board.blockFall();
        const auto events = board.takeEvents();
        ASSERT_EQ(count(events, ClassicBoardEventKind::LineCleared), 1);
        // Taking off 10 for the line and 2 for the next spawn leaves the combo points alone.
        comboPoints.push_back(board.score() - score - 10 - 2);
        // The first clearing landing leaves the counter at 0, so it always trails the landing
        // number by one. A counter of 3 is reached on landing 4, and 5, 10 and 15 on landings 6,
        // 11 and 16.
        EXPECT_EQ(board.comboCount(), landing - 1);
        EXPECT_EQ(count(events, ClassicBoardEventKind::Combo), landing > 1 ? 1 : 0);
        for (int a : values(events, ClassicBoardEventKind::Achievement)) {
            achievementsAt.push_back(landing);
            EXPECT_EQ(a, static_cast<int>(achievementsAt.size()));
        }
    }
    EXPECT_EQ(comboPoints,
              (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150}));
    EXPECT_EQ(achievementsAt, (std::vector<int>{4, 6, 11, 16}));
}

TEST(Combos, ActionModeReportsTheAchievementsToo) {
    ClassicBoard board = actionBoardFalling(std::vector<std::uint32_t>(12, 0));
    for (int r = 0; r < 10; ++r) fillRow(board, r, {4});
    std::vector<int> achievements;
    for (int landing = 1; landing <= 10; ++landing) {
        board.blockFall();
        for (int a : values(board.takeEvents(), ClassicBoardEventKind::Achievement)) {
            // Packs the achievement number and the landing into one value: achievement 2 on
            // landing 6 becomes 206.
            achievements.push_back(a * 100 + landing);
        }
    }
    // The tenth landing ends the stage with the counter at 9, so the achievement for 10 is out of
    // reach here.
    EXPECT_EQ(achievements, (std::vector<int>{104, 206})) << "achievement 1 on landing 4, 2 on 6";
    EXPECT_FALSE(board.isBlockActive()) << "the tenth line clears the stage";
}

TEST(Combos, ALandingThatClearsNothingResets) {
    ClassicBoard board = actionBoardFalling({0, 0, 0, 0, 0});
    fillRow(board, 0, {4});
    // When row 0 clears, this row moves down into its place, so the second landing clears row 0
    // again.
    fillRow(board, 1, {4});
    board.blockFall();  // clears row 0
    board.blockFall();  // clears row 0 again: combo 1
    EXPECT_EQ(board.comboCount(), 1);
    EXPECT_TRUE(board.lastFixCleared());
    board.blockFall();  // an empty board: nothing cleared
    EXPECT_EQ(board.comboCount(), 0);
    EXPECT_FALSE(board.lastFixCleared());
    // The last landing left a cell at (4, 0), so the lowest empty slot of column 4 is now on row
    // 1, and the next cell completes the row filled here.
    fillRow(board, 1, {4});
    const int score = board.score();
    board.blockFall();
    EXPECT_EQ(board.score() - score, 10 + 2) << "a fresh run earns no combo points";
    EXPECT_EQ(board.comboCount(), 0);
}

TEST(LevelClear, TheLastLinesEndTheLevelWithoutASpawn) {
    // Nine single cells clear nine of the ten lines, one each, and then the row of three arrives
    // for the last landing.
    std::vector<std::uint32_t> types(9, 0);
    types.push_back(2);
    ClassicBoard board = actionBoardFalling(types, /*forecast=*/true);
    for (int r = 0; r < 12; ++r) fillRow(board, r, {4});
    for (int i = 0; i < 9; ++i) board.blockFall();
    EXPECT_EQ(board.linesLeft(), 1);
    ASSERT_EQ(board.currentBlockType(), 2);
    board.blockRotate();
    board.takeEvents();
    const int score = board.score();

    // Turned upright, the block fills column 4 of the three rows left, so the landing clears more
    // lines than needed: the count reaches 12 while linesLeft stops at 0.
    board.blockFall();  // three lines with one left to clear
    const auto events = board.takeEvents();
    EXPECT_EQ(board.linesLeft(), 0) << "held at 0";
    EXPECT_EQ(board.lineCount(), 12);
    EXPECT_EQ(values(events, ClassicBoardEventKind::LevelCleared), (std::vector<int>{0}));
    EXPECT_EQ(count(events, ClassicBoardEventKind::Spawned), 0);
    EXPECT_FALSE(board.isBlockActive());
    EXPECT_TRUE(board.blockCells().empty());
    EXPECT_TRUE(board.forecastCells().empty());
    // This is the tenth clearing landing in a row, so the combo counter is 9 and adds 90. The sum
    // is 55 + 90 + 340 = 485, without the usual 2 because nothing spawns.
    EXPECT_EQ(board.score() - score, 55 + 10 * 9 + 340) << "lines, combo 9, empty-board bonus";
    EXPECT_TRUE(board.drawnCells().empty());

    board.blockMoveDown();
    board.blockMoveLeft();
    board.blockFall();
    board.currentBlockHold();
    EXPECT_TRUE(board.takeEvents().empty()) << "after the level clear nothing moves or sounds";
}

TEST(LevelClear, EvenWithAHighStack) {
    ClassicSetup setup;
    setup.isActionMode = true;
    ClassicBoard board(setup, ScriptedDraw(std::vector<std::uint32_t>(20, 0)));
    // Column 0 is filled up to row 16 and one cell stands at (1, 17), the top row. Column 4 stays
    // free, so blocks can still spawn and fall.
    for (int r = 0; r < 17; ++r) board.placeCell(0, r, 9);
    board.placeCell(1, 17, 9);
    board.createBlockPool();
    // 10 landings of one line each: a row of 9 filled with a hole at column 4.
    for (int i = 0; i < 10; ++i) {
        fillRow(board, 0, {4});
        board.blockFall();
    }
    EXPECT_FALSE(board.isBlockActive());
    const auto events = board.takeEvents();
    ASSERT_EQ(count(events, ClassicBoardEventKind::LevelCleared), 1);
    // The value of LevelCleared is the highest filled row after the clear: the cell from row 17
    // dropped once for each of the ten lines, 17 - 10 = 7.
    EXPECT_EQ(values(events, ClassicBoardEventKind::LevelCleared).front(), 7);
}

TEST(Events, SoundsOfPlay) {
    // A null sound means that the event kind must be silent.
    struct Case {
        ClassicBoardEventKind kind;
        const char* sound;
    };
    const Case cases[] = {
        {ClassicBoardEventKind::Moved, "Sound/move.wav"},
        {ClassicBoardEventKind::Stepped, "Sound/move_01.wav"},
        {ClassicBoardEventKind::Rotated, "Sound/rotate_01.wav"},
        {ClassicBoardEventKind::HardDropped, "Sound/fall.wav"},
        {ClassicBoardEventKind::LineCleared, "Sound/lineclear.wav"},
        {ClassicBoardEventKind::Combo, "Sound/comboclear.wav"},
        {ClassicBoardEventKind::RowsRose, "Sound/upblock.wav"},
        {ClassicBoardEventKind::Landed, nullptr},
        {ClassicBoardEventKind::Spawned, nullptr},
        {ClassicBoardEventKind::Achievement, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = ClassicBoardEvent{c.kind, 0, {}}.sound();
        // Silent kinds are checked for a null pointer, the others by the text of the path, since
        // equal strings need not share an address.
        if (c.sound == nullptr) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_STREQ(got, c.sound);
        }
    }
}
