// Rotation of the nine block types: every step from the spawn shape, against both walls, at
// the top and at the bottom, with the edge corrections and the refusals.

#include <gtest/gtest.h>

#include <optional>

#include "BoardTestSupport.h"

using namespace boardtest;
using Cells = std::vector<BoardPos>;

namespace {

// Turns the falling block (of an empty board) to orientation k with k rotations at its spawn.
ClassicBoard turnedAtSpawn(int type, int k) {
    // The turns happen at the top of the board, so the top correction may already have lowered the
    // block. Events are drained so that a caller sees only those of its own step.
    ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(type)});
    for (int i = 0; i < k; ++i) board.blockRotate();
    board.takeEvents();
    return board;
}

// The steps build on each other: afterStep[k] holds the cells after k + 1 turns of one block,
// including any shift from earlier steps. Cells are listed in the block's own order, and the
// comparison depends on that order.
struct SpawnSteps {
    int type;
    std::vector<Cells> afterStep;  // cells after steps 1, 2, 3 and 4
};

// Type 2 starts on row 17. Its first turn reaches two rows higher, to 19, 18 and 17, so the block
// is moved down to rows 17, 16 and 15. That shift is kept: after four turns it lies flat on row
// 15, not 17. Types 4 and 8 stay within their own rows and are not shifted. Type 0 is missing
// because its single cell has a test of its own.
const SpawnSteps kSpawnSteps[] = {
    {1, {{{5, 17}, {5, 16}}, {{5, 16}, {4, 16}}, {{5, 16}, {5, 17}}, {{4, 16}, {5, 16}}}},
    {2,
     {{{4, 17}, {4, 16}, {4, 15}},
      {{5, 15}, {4, 15}, {3, 15}},
      {{4, 15}, {4, 16}, {4, 17}},
      {{3, 15}, {4, 15}, {5, 15}}}},
    {3,
     {{{5, 17}, {4, 17}, {4, 16}},
      {{5, 16}, {5, 17}, {4, 17}},
      {{4, 16}, {5, 16}, {5, 17}},
      {{4, 17}, {4, 16}, {5, 16}}}},
    {4, {{{4, 17}, {5, 16}}, {{4, 16}, {5, 17}}, {{4, 17}, {5, 16}}, {{4, 16}, {5, 17}}}},
    {5,
     {{{5, 17}, {4, 16}, {5, 15}},
      {{5, 16}, {4, 17}, {3, 16}},
      {{4, 15}, {5, 16}, {4, 17}},
      {{3, 17}, {4, 16}, {5, 17}}}},
    {6,
     {{{4, 17}, {4, 16}, {5, 15}},
      {{5, 16}, {4, 16}, {3, 15}},
      {{5, 15}, {5, 16}, {4, 17}},
      {{3, 15}, {4, 15}, {5, 16}}}},
    {7,
     {{{5, 17}, {5, 16}, {4, 15}},
      {{5, 15}, {4, 15}, {3, 16}},
      {{4, 15}, {4, 16}, {5, 17}},
      {{3, 16}, {4, 16}, {5, 15}}}},
    {8,
     {{{3, 17}, {4, 16}, {5, 15}},
      {{5, 17}, {4, 16}, {3, 15}},
      {{5, 15}, {4, 16}, {3, 17}},
      {{3, 15}, {4, 16}, {5, 17}}}},
};

// Moves the block sideways until the wall stops it (dx = -1 left, +1 right).
void pushToWall(ClassicBoard& board, int dx) {
    // The board has ten columns, so twelve moves reach the wall from any start; the moves left
    // over are refused and change nothing.
    for (int i = 0; i < 12; ++i) dx < 0 ? board.blockMoveLeft() : board.blockMoveRight();
}

// The loop ends while the block is still active. One more blockMoveDown would land it and there
// would be nothing left to rotate.
void pushToFloor(ClassicBoard& board) {
    while (board.canMoveDown()) board.blockMoveDown();
}

// One rotation from a given place: the block's cells before, and after (nullopt: refused).
struct EdgeCase {
    int type;
    int k;  // orientation before the step
    // Asserted before the turn, so a wrong set-up is reported as such and not as a wrong rotation.
    // The order of cells counts: type 1 covers the same two slots at k 0 and k 2, but with its
    // cells swapped.
    Cells before;
    std::optional<Cells> after;
};
const std::nullopt_t kRefused = std::nullopt;

// At the top of the left wall (the wall correction and the top correction together).
const EdgeCase kLeftWall[] = {
    {1, 0, {{0, 17}, {1, 17}}, Cells{{1, 17}, {1, 16}}},
    {1, 1, {{0, 17}, {0, 16}}, Cells{{1, 16}, {0, 16}}},
    {1, 2, {{1, 16}, {0, 16}}, Cells{{1, 16}, {1, 17}}},
    {1, 3, {{0, 16}, {0, 17}}, Cells{{0, 16}, {1, 16}}},
    {2, 0, {{0, 17}, {1, 17}, {2, 17}}, Cells{{1, 17}, {1, 16}, {1, 15}}},
    {2, 1, {{0, 17}, {0, 16}, {0, 15}}, Cells{{2, 15}, {1, 15}, {0, 15}}},
    {2, 2, {{2, 15}, {1, 15}, {0, 15}}, Cells{{1, 15}, {1, 16}, {1, 17}}},
    {2, 3, {{0, 15}, {0, 16}, {0, 17}}, Cells{{0, 15}, {1, 15}, {2, 15}}},
    {3, 0, {{0, 17}, {0, 16}, {1, 16}}, Cells{{1, 17}, {0, 17}, {0, 16}}},
    {3, 1, {{1, 17}, {0, 17}, {0, 16}}, Cells{{1, 16}, {1, 17}, {0, 17}}},
    {3, 2, {{1, 16}, {1, 17}, {0, 17}}, Cells{{0, 16}, {1, 16}, {1, 17}}},
    {3, 3, {{0, 16}, {1, 16}, {1, 17}}, Cells{{0, 17}, {0, 16}, {1, 16}}},
    {4, 0, {{0, 16}, {1, 17}}, Cells{{0, 17}, {1, 16}}},
    {4, 1, {{0, 17}, {1, 16}}, Cells{{0, 16}, {1, 17}}},
    {4, 2, {{0, 16}, {1, 17}}, Cells{{0, 17}, {1, 16}}},
    {4, 3, {{0, 17}, {1, 16}}, Cells{{0, 16}, {1, 17}}},
    {5, 0, {{0, 17}, {1, 16}, {2, 17}}, Cells{{2, 17}, {1, 16}, {2, 15}}},
    {5, 1, {{1, 17}, {0, 16}, {1, 15}}, Cells{{2, 16}, {1, 17}, {0, 16}}},
    {5, 2, {{2, 16}, {1, 17}, {0, 16}}, Cells{{1, 15}, {2, 16}, {1, 17}}},
    {5, 3, {{0, 15}, {1, 16}, {0, 17}}, Cells{{0, 17}, {1, 16}, {2, 17}}},
    {6, 0, {{0, 16}, {1, 16}, {2, 17}}, Cells{{1, 17}, {1, 16}, {2, 15}}},
    {6, 1, {{0, 17}, {0, 16}, {1, 15}}, Cells{{2, 16}, {1, 16}, {0, 15}}},
    {6, 2, {{2, 16}, {1, 16}, {0, 15}}, Cells{{2, 15}, {2, 16}, {1, 17}}},
    {6, 3, {{1, 15}, {1, 16}, {0, 17}}, Cells{{0, 15}, {1, 15}, {2, 16}}},
    {7, 0, {{0, 17}, {1, 17}, {2, 16}}, Cells{{2, 17}, {2, 16}, {1, 15}}},
    {7, 1, {{1, 17}, {1, 16}, {0, 15}}, Cells{{2, 15}, {1, 15}, {0, 16}}},
    {7, 2, {{2, 15}, {1, 15}, {0, 16}}, Cells{{1, 15}, {1, 16}, {2, 17}}},
    {7, 3, {{0, 15}, {0, 16}, {1, 17}}, Cells{{0, 16}, {1, 16}, {2, 15}}},
    {8, 0, {{0, 15}, {1, 16}, {2, 17}}, Cells{{0, 17}, {1, 16}, {2, 15}}},
    {8, 1, {{0, 17}, {1, 16}, {2, 15}}, Cells{{2, 17}, {1, 16}, {0, 15}}},
    {8, 2, {{2, 17}, {1, 16}, {0, 15}}, Cells{{2, 15}, {1, 16}, {0, 17}}},
    {8, 3, {{2, 15}, {1, 16}, {0, 17}}, Cells{{0, 15}, {1, 16}, {2, 17}}},
};

// A turn that would cross the wall is moved back in. Type 2 at k 1 stands in column 9 and would
// spread over columns 10, 9 and 8, so it ends on 9, 8 and 7. Type 1 at k 1 turns into columns 9
// and 8 and needs no shift, while at the left wall the same turn does.
const EdgeCase kRightWall[] = {
    {1, 0, {{8, 17}, {9, 17}}, Cells{{9, 17}, {9, 16}}},
    {1, 1, {{9, 17}, {9, 16}}, Cells{{9, 16}, {8, 16}}},
    {1, 2, {{9, 16}, {8, 16}}, Cells{{9, 16}, {9, 17}}},
    {1, 3, {{9, 16}, {9, 17}}, Cells{{8, 16}, {9, 16}}},
    {2, 0, {{7, 17}, {8, 17}, {9, 17}}, Cells{{8, 17}, {8, 16}, {8, 15}}},
    {2, 1, {{9, 17}, {9, 16}, {9, 15}}, Cells{{9, 15}, {8, 15}, {7, 15}}},
    {2, 2, {{9, 15}, {8, 15}, {7, 15}}, Cells{{8, 15}, {8, 16}, {8, 17}}},
    {2, 3, {{9, 15}, {9, 16}, {9, 17}}, Cells{{7, 15}, {8, 15}, {9, 15}}},
    {3, 0, {{8, 17}, {8, 16}, {9, 16}}, Cells{{9, 17}, {8, 17}, {8, 16}}},
    {3, 1, {{9, 17}, {8, 17}, {8, 16}}, Cells{{9, 16}, {9, 17}, {8, 17}}},
    {3, 2, {{9, 16}, {9, 17}, {8, 17}}, Cells{{8, 16}, {9, 16}, {9, 17}}},
    {3, 3, {{8, 16}, {9, 16}, {9, 17}}, Cells{{8, 17}, {8, 16}, {9, 16}}},
    {4, 0, {{8, 16}, {9, 17}}, Cells{{8, 17}, {9, 16}}},
    {4, 1, {{8, 17}, {9, 16}}, Cells{{8, 16}, {9, 17}}},
    {4, 2, {{8, 16}, {9, 17}}, Cells{{8, 17}, {9, 16}}},
    {4, 3, {{8, 17}, {9, 16}}, Cells{{8, 16}, {9, 17}}},
    {5, 0, {{7, 17}, {8, 16}, {9, 17}}, Cells{{9, 17}, {8, 16}, {9, 15}}},
    {5, 1, {{9, 17}, {8, 16}, {9, 15}}, Cells{{9, 16}, {8, 17}, {7, 16}}},
    {5, 2, {{9, 16}, {8, 17}, {7, 16}}, Cells{{8, 15}, {9, 16}, {8, 17}}},
    {5, 3, {{8, 15}, {9, 16}, {8, 17}}, Cells{{7, 17}, {8, 16}, {9, 17}}},
    {6, 0, {{7, 16}, {8, 16}, {9, 17}}, Cells{{8, 17}, {8, 16}, {9, 15}}},
    {6, 1, {{8, 17}, {8, 16}, {9, 15}}, Cells{{9, 16}, {8, 16}, {7, 15}}},
    {6, 2, {{9, 16}, {8, 16}, {7, 15}}, Cells{{9, 15}, {9, 16}, {8, 17}}},
    {6, 3, {{9, 15}, {9, 16}, {8, 17}}, Cells{{7, 15}, {8, 15}, {9, 16}}},
    {7, 0, {{7, 17}, {8, 17}, {9, 16}}, Cells{{9, 17}, {9, 16}, {8, 15}}},
    {7, 1, {{9, 17}, {9, 16}, {8, 15}}, Cells{{9, 15}, {8, 15}, {7, 16}}},
    {7, 2, {{9, 15}, {8, 15}, {7, 16}}, Cells{{8, 15}, {8, 16}, {9, 17}}},
    {7, 3, {{8, 15}, {8, 16}, {9, 17}}, Cells{{7, 16}, {8, 16}, {9, 15}}},
    {8, 0, {{7, 15}, {8, 16}, {9, 17}}, Cells{{7, 17}, {8, 16}, {9, 15}}},
    {8, 1, {{7, 17}, {8, 16}, {9, 15}}, Cells{{9, 17}, {8, 16}, {7, 15}}},
    {8, 2, {{9, 17}, {8, 16}, {7, 15}}, Cells{{9, 15}, {8, 16}, {7, 17}}},
    {8, 3, {{9, 15}, {8, 16}, {7, 17}}, Cells{{7, 15}, {8, 16}, {9, 17}}},
};

// Resting on the floor of an empty board: there is no correction at the bottom.
const EdgeCase kFloor[] = {
    {1, 0, {{4, 0}, {5, 0}}, Cells{{5, 1}, {5, 0}}},
    {1, 1, {{5, 1}, {5, 0}}, Cells{{5, 0}, {4, 0}}},
    {1, 2, {{5, 0}, {4, 0}}, Cells{{5, 0}, {5, 1}}},
    {1, 3, {{5, 0}, {5, 1}}, Cells{{4, 0}, {5, 0}}},
    {2, 0, {{3, 0}, {4, 0}, {5, 0}}, Cells{{4, 2}, {4, 1}, {4, 0}}},
    {2, 1, {{4, 2}, {4, 1}, {4, 0}}, Cells{{5, 0}, {4, 0}, {3, 0}}},
    {2, 2, {{5, 0}, {4, 0}, {3, 0}}, Cells{{4, 0}, {4, 1}, {4, 2}}},
    {2, 3, {{4, 0}, {4, 1}, {4, 2}}, Cells{{3, 0}, {4, 0}, {5, 0}}},
    {3, 0, {{4, 1}, {4, 0}, {5, 0}}, Cells{{5, 1}, {4, 1}, {4, 0}}},
    {3, 1, {{5, 1}, {4, 1}, {4, 0}}, Cells{{5, 0}, {5, 1}, {4, 1}}},
    {3, 2, {{5, 0}, {5, 1}, {4, 1}}, Cells{{4, 0}, {5, 0}, {5, 1}}},
    {3, 3, {{4, 0}, {5, 0}, {5, 1}}, Cells{{4, 1}, {4, 0}, {5, 0}}},
    {4, 0, {{4, 0}, {5, 1}}, Cells{{4, 1}, {5, 0}}},
    {4, 1, {{4, 1}, {5, 0}}, Cells{{4, 0}, {5, 1}}},
    {4, 2, {{4, 0}, {5, 1}}, Cells{{4, 1}, {5, 0}}},
    {4, 3, {{4, 1}, {5, 0}}, Cells{{4, 0}, {5, 1}}},
    {5, 0, {{3, 1}, {4, 0}, {5, 1}}, kRefused},  // the third cell would go to row -1
    {5, 1, {{5, 2}, {4, 1}, {5, 0}}, Cells{{5, 1}, {4, 2}, {3, 1}}},
    {5, 2, {{5, 0}, {4, 1}, {3, 0}}, kRefused},  // the first two cells would go to row -1
    {5, 3, {{4, 0}, {5, 1}, {4, 2}}, Cells{{3, 2}, {4, 1}, {5, 2}}},
    {6, 0, {{3, 0}, {4, 0}, {5, 1}}, Cells{{4, 2}, {4, 1}, {5, 0}}},
    {6, 1, {{4, 2}, {4, 1}, {5, 0}}, Cells{{5, 1}, {4, 1}, {3, 0}}},
    {6, 2, {{5, 1}, {4, 1}, {3, 0}}, Cells{{5, 0}, {5, 1}, {4, 2}}},
    {6, 3, {{5, 0}, {5, 1}, {4, 2}}, Cells{{3, 0}, {4, 0}, {5, 1}}},
    {7, 0, {{3, 1}, {4, 1}, {5, 0}}, Cells{{5, 2}, {5, 1}, {4, 0}}},
    {7, 1, {{5, 2}, {5, 1}, {4, 0}}, Cells{{5, 0}, {4, 0}, {3, 1}}},
    {7, 2, {{5, 0}, {4, 0}, {3, 1}}, Cells{{4, 0}, {4, 1}, {5, 2}}},
    {7, 3, {{4, 0}, {4, 1}, {5, 2}}, Cells{{3, 1}, {4, 1}, {5, 0}}},
    {8, 0, {{3, 0}, {4, 1}, {5, 2}}, Cells{{3, 2}, {4, 1}, {5, 0}}},
    {8, 1, {{3, 2}, {4, 1}, {5, 0}}, Cells{{5, 2}, {4, 1}, {3, 0}}},
    {8, 2, {{5, 2}, {4, 1}, {3, 0}}, Cells{{5, 0}, {4, 1}, {3, 2}}},
    {8, 3, {{5, 0}, {4, 1}, {3, 2}}, Cells{{3, 0}, {4, 1}, {5, 2}}},
};

// The caller must have drained the events, because the counts below are meant to cover this one
// turn. A failed precondition leaves only this helper, and the caller's loop goes on to the next
// case.
void expectStep(ClassicBoard& board, const EdgeCase& c) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " from orientation " << c.k);
    ASSERT_EQ(blockAt(board), c.before);
    const int angle = board.rotationAngle();
    board.blockRotate();
    const auto events = board.takeEvents();
    if (c.after) {
        EXPECT_EQ(blockAt(board), *c.after);
        // The old angle is reduced before 90 is added, so a turn from 270 gives 360 and a turn
        // from 360 gives 90.
        EXPECT_EQ(board.rotationAngle(), angle % 360 + 90);
        EXPECT_EQ(count(events, ClassicBoardEventKind::Rotated), 1);
    } else {
        EXPECT_EQ(blockAt(board), c.before);
        // Both sides are reduced, so a full turn may read as 360 or as 0 after a refusal.
        EXPECT_EQ(board.rotationAngle() % 360, angle % 360);
        EXPECT_TRUE(events.empty()) << "a refused turn is silent";
    }
}

}  // namespace

// One board runs through all four steps, so a wrong shift in one step also shows in the steps
// after it. The fourth turn must leave the angle at 360, not 0.
TEST(Rotation, EveryStepFromSpawnWithTheTopCorrection) {
    for (const SpawnSteps& t : kSpawnSteps) {
        ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(t.type)});
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(::testing::Message() << "type " << t.type << " step " << k + 1);
            board.blockRotate();
            EXPECT_EQ(blockAt(board), t.afterStep[k]);
            EXPECT_EQ(board.rotationAngle(), 90 * (k + 1));
        }
    }
}

// The block is turned first and pushed second, so the set-up turns never meet the wall. Type 5 at
// k 1 shows the correction: from (1,17), (0,16), (1,15) the turn would give (1,16), (0,17),
// (-1,16), and one column to the right makes that (2,16), (1,17), (0,16).
TEST(Rotation, AtTheLeftWall) {
    for (const EdgeCase& c : kLeftWall) {
        ClassicBoard board = turnedAtSpawn(c.type, c.k);
        pushToWall(board, -1);
        board.takeEvents();
        expectStep(board, c);
    }
}

// The set-up order is the same as at the left wall, but here the correction moves the block left.
// Cases that already fit, such as type 5 at k 1, must not be shifted at all.
TEST(Rotation, AtTheRightWall) {
    for (const EdgeCase& c : kRightWall) {
        ClassicBoard board = turnedAtSpawn(c.type, c.k);
        pushToWall(board, +1);
        board.takeEvents();
        expectStep(board, c);
    }
}

// Pushing down after the turns cancels any lowering they caused at the top. A turn that would go
// below row 0 is refused instead of lifted: type 5 at (3,1), (4,0), (5,1) would become (5,1),
// (4,0), (5,-1), so it stays as it was.
TEST(Rotation, OnTheFloorThereIsNoCorrection) {
    for (const EdgeCase& c : kFloor) {
        ClassicBoard board = turnedAtSpawn(c.type, c.k);
        pushToFloor(board);
        board.takeEvents();
        expectStep(board, c);
    }
}

// Every successful step is a clockwise quarter turn of the shape, wherever it happens.
TEST(Rotation, EveryStepIsAClockwiseQuarterTurn) {
    // Moves the shape so that its lowest column and row are 0, then sorts the cells. This lets two
    // shapes compare equal wherever they lie and in whatever order their cells are listed. The
    // start value 99 only has to exceed the coordinates passed in.
    auto normalised = [](Cells cells) {
        int minC = 99, minR = 99;
        for (const BoardPos& p : cells) minC = std::min(minC, p.col), minR = std::min(minR, p.row);
        for (BoardPos& p : cells) p = {p.col - minC, p.row - minR};
        std::sort(cells.begin(), cells.end(),
                  [](BoardPos a, BoardPos b) { return a.col != b.col ? a.col < b.col : a.row < b.row; });
        return cells;
    };
    auto clockwise = [&](Cells cells) {
        // With rows counted upwards, (col, row) to (row, -col) is a clockwise quarter turn about
        // the origin. The pair (4,0), (5,0) becomes (0,-4), (0,-5), which normalises to (0,0),
        // (0,1), the same as the upright pair (5,1), (5,0) in the table. Negative rows do no harm
        // because normalised moves them back.
        for (BoardPos& p : cells) p = {p.row, -p.col};
        return normalised(cells);
    };
    // This checks the expected values themselves and runs no board; the wall and floor tests tie
    // the tables to the board. The three arrays must have the same length, now 32, because a
    // braced list of pointers to them needs a single type.
    for (const auto* table : {&kLeftWall, &kRightWall, &kFloor}) {
        for (const EdgeCase& c : *table) {
            // A refused case has no cells after the turn, so there is nothing to read or compare.
            if (!c.after) continue;
            EXPECT_EQ(normalised(*c.after), clockwise(c.before)) << "type " << c.type << " k " << c.k;
        }
    }
}

// One filled slot is enough to refuse the whole turn, even though (4,17) and (4,16) are free here.
// The block does not try another position, and cells, angle and events all stay as they were.
TEST(Rotation, RefusedOnAFilledTargetSlot) {
    // Type 2 at its spawn turns into column 4, rows 15-17; a cell at (4,15) blocks that.
    ClassicBoard board = actionBoardFalling({2});
    board.placeCell(4, 15, 3);
    board.blockRotate();
    EXPECT_EQ(blockAt(board), (Cells{{3, 17}, {4, 17}, {5, 17}}));
    EXPECT_EQ(board.rotationAngle(), 0);
    EXPECT_TRUE(board.takeEvents().empty());
    // The query has to agree with what blockRotate just did from the same position.
    EXPECT_FALSE(board.canRotate());
}

// The cell does not move, yet the angle and the Rotated event behave as for any other type. The
// forecast is switched on to show that the ghost still stands on the floor of column 4 after the
// turn.
TEST(Rotation, ASingleCellTurnsInPlaceButCountsTheTurn) {
    ClassicBoard board = actionBoardFalling({0}, /*forecast=*/true);
    board.blockRotate();
    const auto events = board.takeEvents();
    EXPECT_EQ(blockAt(board), (Cells{{4, 17}}));
    EXPECT_EQ(board.rotationAngle(), 90);
    EXPECT_EQ(count(events, ClassicBoardEventKind::Rotated), 1);
    EXPECT_EQ(ghostAt(board), (Cells{{4, 0}}));
}

TEST(Rotation, FourTurnsRestoreTheSpawnShapeAndTheAngleWraps) {
    // Type 0 is left out here, as its only cell has no shape to restore.
    for (int type = 1; type < ClassicBlockShapes::kTypeCount; ++type) {
        ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(type)});
        const Cells spawn = blockAt(board);
        // The top correction lowers a block by at most two rows, so four rows of room are enough
        // to keep it out of these turns.
        for (int i = 0; i < 4; ++i) board.blockMoveDown();  // away from the top correction
        for (int i = 0; i < 4; ++i) board.blockRotate();
        Cells expected = spawn;
        // The turns must bring back the exact cells in their original order, four rows below the
        // spawn because of the moves down.
        for (BoardPos& p : expected) p.row -= 4;
        EXPECT_EQ(blockAt(board), expected) << "type " << type;
        EXPECT_EQ(board.rotationAngle(), 360);
        // The fifth turn starts from 360, which is the only place where the wrap can be seen.
        board.blockRotate();
        EXPECT_EQ(board.rotationAngle(), 90) << "the angle is taken modulo 360 before a step";
    }
}

// The turn back (counter-clockwise) undoes the turn: from every orientation, away from the walls,
// one back step restores the cells and the angle of the step before, and is itself a
// counter-clockwise quarter turn of the shape.
TEST(Rotation, TheTurnBackUndoesEachTurn) {
    for (int type = 1; type < ClassicBlockShapes::kTypeCount; ++type) {
        for (int k = 0; k < 4; ++k) {
            ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(type)});
            for (int i = 0; i < 6; ++i) board.blockMoveDown();  // away from the top correction
            for (int i = 0; i < k; ++i) board.blockRotate();
            const Cells before = blockAt(board);
            // Reduced to a full circle because a turn and the turn back may leave 0 and 360
            // standing for the same orientation.
            const int angle = board.rotationAngle() % 360;
            board.blockRotate();
            // Drops the event of the forward turn, so the count of one below belongs to the turn
            // back alone.
            board.takeEvents();
            board.blockRotateBack();
            EXPECT_EQ(blockAt(board), before) << "type " << type << " k " << k;
            EXPECT_EQ(board.rotationAngle() % 360, angle) << "type " << type << " k " << k;
            EXPECT_EQ(count(board.takeEvents(), ClassicBoardEventKind::Rotated), 1);
        }
        // Four turns back from the spawn restore it too.
        ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(type)});
        for (int i = 0; i < 6; ++i) board.blockMoveDown();
        const Cells start = blockAt(board);
        for (int i = 0; i < 4; ++i) board.blockRotateBack();
        EXPECT_EQ(blockAt(board), start) << "type " << type;
        // Compared without a modulo: four turns back end on exactly 0, where four turns forward
        // end on 360.
        EXPECT_EQ(board.rotationAngle(), 0);
    }
}

// The board is built but createBlockPool is not called, so no block has spawned. The turn must
// then do nothing: the angle stays 0 and no event is sent.
TEST(Rotation, NothingWithoutAnActiveBlock) {
    ClassicSetup setup;
    setup.isActionMode = true;
    ClassicBoard board(setup, ScriptedDraw({2, 2, 2, 2}));
    board.blockRotate();
    EXPECT_EQ(board.rotationAngle(), 0);
    EXPECT_TRUE(board.takeEvents().empty());
}
