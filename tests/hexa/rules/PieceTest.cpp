// The falling piece: spawning and the blocked spawn, the queue of the next two pieces and
// dealing, sideways moves and the fall step, the colour cycle, the ghost, and the input
// refused while no piece is active.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "HexaTestSupport.h"
#include "ScriptedDraw.h"

using namespace hexatest;
using harness::ScriptedDraw;

namespace {

// Each comparison adds 0 or 1, so an empty list or an absent kind gives 0. Callers pass a list
// already taken from the board, because takeEvents empties the queue and a second call would find
// nothing to count.
int countOf(const std::vector<HexaEvent>& events, HexaEventKind kind) {
    int n = 0;
    for (const HexaEvent& e : events) n += e.kind == kind;
    return n;
}

TEST(Spawn, PutsTheNextPieceInColumnThreeBottomFirst) {
    // The queue is set by hand, so types above the four colours of a new game can appear here. All
    // six values differ, which exposes a swapped cell or a mixed-up piece.
    HexaBoard board = boardWith({}, {5, 6, 7}, {1, 3, 4});
    board.createBlockPool();
    const std::vector<CellPos> at = {{3, 10}, {3, 11}, {3, 12}};
    EXPECT_EQ(positions(board.blockCells()), at);
    EXPECT_EQ(typesOf(board.blockCells()), (std::vector<int>{5, 6, 7}));
    // At the spawn index and rotate both equal the height within the piece, 0 at the bottom. After
    // a turn, rotate still has to match the row, as ColourCycle checks.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(board.blockCells()[i].index, i);
        EXPECT_EQ(board.blockCells()[i].rotate, i);
    }
    EXPECT_TRUE(board.isBlockActive());
    EXPECT_TRUE(board.pieceActive());
    EXPECT_EQ(board.score(), 2);
    // The queue moved on: the piece after is next.
    EXPECT_EQ(board.nextBlockTypes()[0], (HexaBoard::Types{1, 3, 4}));
    const std::vector<HexaEvent> events = board.takeEvents();
    EXPECT_EQ(countOf(events, HexaEventKind::Spawned), 1);
    EXPECT_EQ(countOf(events, HexaEventKind::PreviewChanged), 1);
}

TEST(Spawn, NothingSpawnsWhileAPieceFalls) {
    HexaBoard board = spawnedWith({}, {1, 2, 3});
    const int score = board.score();
    // A second spawn would add 2 to the score, put the piece back at row 10 and queue events. The
    // empty list at the end also needs spawnedWith to have taken the events of its own spawn.
    board.createBlockPool();
    EXPECT_EQ(board.score(), score);
    EXPECT_EQ(board.blockCells()[0].posY, 10);
    EXPECT_TRUE(board.takeEvents().empty());
}

struct SpawnSlot {
    int col;
    int row;
    bool blocks;
};
// GoogleTest finds this overload by argument lookup and prints the slot as (3,10) in a failure
// message, instead of dumping the bytes of the struct.
void PrintTo(const SpawnSlot& c, std::ostream* os) { *os << "(" << c.col << "," << c.row << ")"; }

// The three blocking slots are rows 10 to 12 of column 3. The others are near misses: the cell
// right below the piece, both neighbouring columns, and the top row far from the spawn.
const SpawnSlot kSpawnSlots[] = {
    {3, 10, true},  {3, 11, true},  {3, 12, true},  {3, 9, false},
    {2, 12, false}, {4, 10, false}, {6, 12, false},
};

class BlockedSpawn : public ::testing::TestWithParam<SpawnSlot> {};

TEST_P(BlockedSpawn, AnyOfTheThreeSlotsEndsTheGame) {
    const SpawnSlot& s = GetParam();
    HexaBoard board = boardWith({}, {1, 2, 3});
    // The cell goes in before the spawn and stays where it is put, even with nothing under it, so
    // each slot can be tested alone.
    board.placeCell(s.col, s.row, 4);
    EXPECT_EQ(board.canMakeMoreBlock(), !s.blocks);
    board.createBlockPool();
    const std::vector<HexaEvent> events = board.takeEvents();
    EXPECT_EQ(board.isGameOver(), s.blocks);
    EXPECT_EQ(board.isBlockActive(), !s.blocks);
    EXPECT_EQ(board.pieceActive(), !s.blocks);
    EXPECT_EQ(countOf(events, HexaEventKind::GameOver), s.blocks ? 1 : 0);
    EXPECT_EQ(board.score(), s.blocks ? 0 : 2);
    // A free slot leaves a normal falling piece, and the checks below hold only for an ended game.
    if (!s.blocks) return;
    // The piece stays drawn over the stack, but it is no longer the falling piece.
    EXPECT_TRUE(board.blockCells().empty());
    // The blocking cell and one cell of the piece share a slot and both count. With a cell at
    // (3,11), rows 10 and 12 give one each and row 11 gives two, 4 in all. Ghost cells are left
    // out.
    int drawnInSpawnColumn = 0;
    for (const HexaBoard::DrawnCell& d : board.drawnCells())
        drawnInSpawnColumn += !d.ghost && d.cell.posX == 3 && d.cell.posY >= 10;
    EXPECT_EQ(drawnInSpawnColumn, 4);  // the blocking cell and the three of the piece
    // Nothing moves or spawns after the end.
    board.blockMoveLeft();
    board.blockRotate();
    board.blockFall();
    board.createBlockPool();
    EXPECT_TRUE(board.takeEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(Slots, BlockedSpawn, ::testing::ValuesIn(kSpawnSlots),
                         [](const ::testing::TestParamInfo<SpawnSlot>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the slot becomes Col3Row10 rather than the printed form
                             // with brackets and a comma.
                             return "Col" + std::to_string(info.param.col) + "Row" +
                                    std::to_string(info.param.row);
                         });

TEST(Spawn, AnEmptyBoardAroundTheSpawnColumnDoesNotSaveAFullOne) {
    // Column 3 stacked to row 10 while every other column is empty.
    HexaBoard board = boardWith({}, {1, 2, 3});
    // Row 10 is the last one filled, so only the lowest of the three spawn slots is taken. The
    // types alternate, so the column holds no three equal cells in a row.
    for (int r = 0; r <= 10; ++r) board.placeCell(3, r, 1 + r % 2);
    board.createBlockPool();
    EXPECT_TRUE(board.isGameOver());
}

TEST(Dealing, DrawsEachTypeFromTheColourCount) {
    // Two pieces dealt at set-up, a third when the first spawns: draw % 4 + 1.
    ScriptedDraw draw({0, 1, 2, 3, 4, 5, 3, 7, 2});
    // The constructor takes six draws, bottom cell first: 0, 1, 2 give 1, 2, 3, and 3, 4, 5 give
    // 4, 1, 2, since 4 and 5 wrap round to 0 and 1.
    HexaBoard board(HexaSetup{}, draw);
    EXPECT_EQ(board.nextBlockTypes()[0], (HexaBoard::Types{1, 2, 3}));
    EXPECT_EQ(board.nextBlockTypes()[1], (HexaBoard::Types{4, 1, 2}));
    board.createBlockPool();
    EXPECT_EQ(typesOf(board.blockCells()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board.nextBlockTypes()[0], (HexaBoard::Types{4, 1, 2}));
    EXPECT_EQ(board.nextBlockTypes()[1], (HexaBoard::Types{4, 4, 3}));
    // Six draws at set-up and three at the spawn: a spawn deals one new piece for the end of the
    // queue and leaves the other entry as it was. The count is read from the local object although
    // the board does the drawing, so both have to work on the same script.
    EXPECT_EQ(draw.draws(), 9);
}

TEST(Dealing, FiveColoursFromOneHundredRemovedCells) {
    ScriptedDraw draw;
    HexaBoard board(HexaSetup{}, draw);
    // Each piece has three equal cells of a type the rows don't use, so it vanishes by itself and
    // adds exactly 3 to the removed count.
    board.setNextBlockTypes({HexaBoard::Types{1, 1, 1}, HexaBoard::Types{2, 2, 2}});
    board.createBlockPool();
    // Rows 0 to 9, each of one type, and the piece on them: 73 cells.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 7; ++c) board.placeCell(c, r, 3 + r % 2);
    board.blockFall();
    settle(board);
    ASSERT_EQ(board.totalRemoved(), 73);
    ASSERT_EQ(board.blockTypeCount(), 4);
    board.createBlockPool();  // after the banner of level 2
    // Nine rows of seven and the piece make 66 cells, and 73 + 66 = 139 passes one hundred. The
    // first round had to stay below that mark, which the assertion of four colours confirms.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 7; ++c) board.placeCell(c, r, 3 + r % 2);
    board.blockFall();
    settle(board);
    ASSERT_EQ(board.totalRemoved(), 139);
    EXPECT_EQ(board.blockTypeCount(), 5);
    // The level rose: the next spawn waits for the banner, and then deals with five colours.
    draw.append({4, 9, 3});
    // This spawn deals one piece, and it becomes the second entry of the queue. With five colours
    // 4, 9, 3 give 5, 5, 4; with four they would give 1, 2, 4, so the result shows which count was
    // used.
    board.createBlockPool();
    EXPECT_EQ(board.nextBlockTypes()[1], (HexaBoard::Types{5, 5, 4}));
}

struct MoveCase {
    const char* name;
    std::vector<CellPos> filled;  // cells on the board
    std::vector<char> moves;      // 'l' left, 'r' right, 'd' a fall step
    CellPos bottom;               // the piece's bottom cell afterwards
    int moved;                    // sideways moves that happened
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// The piece starts in rows 10 to 12 of column 3, and a sideways move needs all three rows free. A
// cell at (2,12) blocks the left move until one fall step brings the piece to rows 9 to 11. A cell
// at (2,8) blocks it only after two steps, when the bottom reaches row 8. The downward cases stop
// on the last free row, since one more step would land the piece.
const MoveCase kMoves[] = {
    {"LeftToTheWall", {}, {'l', 'l', 'l', 'l', 'l'}, {0, 10}, 3},
    {"RightToTheWall", {}, {'r', 'r', 'r', 'r', 'r'}, {6, 10}, 3},
    {"LeftBlockedInTheTopRow", {{2, 12}}, {'l'}, {3, 10}, 0},
    {"RightBlockedInTheBottomRow", {{4, 10}}, {'r'}, {3, 10}, 0},
    {"LeftFreeOnceBelowTheCell", {{2, 12}}, {'l', 'd', 'l'}, {2, 9}, 1},
    {"LeftBlockedOnceDownToTheCell", {{2, 8}}, {'d', 'd', 'l'}, {3, 8}, 0},
    {"DownToTheFloor", {}, {'d', 'd', 'd', 'd', 'd', 'd', 'd', 'd', 'd', 'd'}, {3, 0}, 0},
    {"DownOntoACell", {{3, 4}}, {'d', 'd', 'd', 'd', 'd'}, {3, 5}, 0},
};

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, FollowTheBoard) {
    const MoveCase& c = GetParam();
    HexaBoard board = boardWith({}, {1, 2, 3});
    for (const CellPos& p : c.filled) board.placeCell(p.col, p.row, 4);
    board.createBlockPool();
    // Drops the events of the spawn, so the counts below belong to the moves alone.
    board.takeEvents();
    for (char m : c.moves) {
        if (m == 'l') board.blockMoveLeft();
        if (m == 'r') board.blockMoveRight();
        if (m == 'd') board.blockMoveDown();
    }
    ASSERT_EQ(board.blockCells().size(), 3u);
    EXPECT_EQ(positions(board.blockCells())[0], c.bottom);
    const std::vector<HexaEvent> events = board.takeEvents();
    // A refused sideways move queues no Moved event, and a fall step does not count as one: five
    // moves to the left from column 3 give three.
    EXPECT_EQ(countOf(events, HexaEventKind::Moved), c.moved);
    EXPECT_EQ(countOf(events, HexaEventKind::Landed), 0);
}

INSTANTIATE_TEST_SUITE_P(Sequences, Moves, ::testing::ValuesIn(kMoves),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST(FallStep, LandsWhenBlockedAndStepsEitherWay) {
    HexaBoard board = spawnedWith({}, {1, 2, 3});
    // Ten steps take the bottom from row 10 to row 0. Reaching the floor does not land the piece;
    // it stays active and can still be moved or turned until the next step fails.
    for (int i = 0; i < 10; ++i) board.blockMoveDown();
    EXPECT_EQ(board.blockCells()[0].posY, 0);
    EXPECT_TRUE(board.pieceActive());
    board.takeEvents();
    board.blockMoveDown();  // cannot move: the landing
    const std::vector<HexaEvent> events = board.takeEvents();
    EXPECT_EQ(countOf(events, HexaEventKind::Landed), 1);
    EXPECT_EQ(countOf(events, HexaEventKind::Stepped), 1);
    EXPECT_EQ(pictureOf(board.matrix(), 3), (Picture{"...3...", "...2...", "...1..."}));
}

struct CycleCase {
    int rotations;           // negative: turns back (the colours cycle the other way)
    std::vector<int> types;  // bottom to top afterwards
};
void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.rotations << " rotations"; }

// The cycle has length three, so three turns either way restore the piece, and one turn back
// equals two forward: both give 3, 1, 2.
const CycleCase kCycles[] = {{0, {1, 2, 3}}, {1, {2, 3, 1}},  {2, {3, 1, 2}},  {3, {1, 2, 3}},
                             {4, {2, 3, 1}}, {-1, {3, 1, 2}}, {-2, {2, 3, 1}}, {-3, {1, 2, 3}}};

class ColourCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(ColourCycle, MovesTheBottomColourToTheTop) {
    const CycleCase& c = GetParam();
    for (bool onFloor : {false, true}) {
        HexaBoard board = spawnedWith({}, {1, 2, 3});
        if (onFloor)
            for (int i = 0; i < 10; ++i) board.blockMoveDown();
        const int bottom = onFloor ? 0 : 10;
        // With zero rotations the loop body never runs, so the branch for turning back sees
        // negative counts only.
        for (int i = 0; i < std::abs(c.rotations); ++i)
            c.rotations > 0 ? board.blockRotate() : board.blockRotateBack();
        // The rows of the piece stay; only the colours move.
        int lowest = 99;
        // The order of blockCells is not relied on after a turn. The lowest row is searched for,
        // and the types are then sorted by height, so one turn of 1, 2, 3 must put type 1 at
        // bottom + 2.
        for (const HexaCell& cell : board.blockCells()) {
            lowest = std::min(lowest, cell.posY);
            EXPECT_EQ(cell.posX, 3);
            EXPECT_EQ(cell.rotate, cell.posY - bottom);
        }
        EXPECT_EQ(lowest, bottom);
        std::vector<int> types(3);
        for (const HexaCell& cell : board.blockCells()) types[cell.posY - bottom] = cell.type;
        EXPECT_EQ(types, c.types) << (onFloor ? "on the floor" : "at the spawn");
        EXPECT_EQ(countOf(board.takeEvents(), HexaEventKind::Rotated), std::abs(c.rotations));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, ColourCycle, ::testing::ValuesIn(kCycles),
                         [](const ::testing::TestParamInfo<CycleCase>& info) {
                             const int r = info.param.rotations;
                             // A minus sign is not valid in a test name, so -2 becomes Back2.
                             return (r < 0 ? "Back" : "Rotations") + std::to_string(std::abs(r));
                         });

struct GhostCase {
    const char* name;
    Picture board;
    int column;
    int rotations;
    int stepsDown;
};
void PrintTo(const GhostCase& c, std::ostream* os) { *os << c.name; }

// The tall stack fills rows 0 to 9, so the piece at the spawn height already rests on it and the
// ghost covers the same cells. The overhang is a single cell in row 3 with nothing below: the
// ghost has to stop on top of it, in rows 4 to 6, and not in the gap.
const GhostCase kGhosts[] = {
    {"EmptyBoard", {}, 3, 0, 0},
    {"OnAStack", {"1......", "2......", "3......", "1......", "2......"}, 0, 0, 0},
    {"OnATallStack",
     {"......1", "......2", "......3", "......1", "......2", "......3", "......1", "......2", "......3",
      "......1"},
     6,
     2,
     0},
    {"UnderAnOverhang", {".4.....", ".......", ".......", "......."}, 1, 1, 0},
    {"AfterFallSteps", {"..1....", "..2...."}, 2, 0, 4},
    {"RotatedOnTheWay", {"...5...", "...6..."}, 3, 2, 3},
};

class Ghost : public ::testing::TestWithParam<GhostCase> {};

TEST_P(Ghost, LiesWhereTheHardDropRests) {
    const GhostCase& c = GetParam();
    HexaBoard board = spawnedWith(c.board, {1, 2, 3}, {1, 2, 3}, true);
    // The sideways move comes first, at the spawn height, where the stacks of these boards cannot
    // be in the way. Fall steps and turns follow, so the ghost has to keep up with all three kinds
    // of change.
    moveTo(board, c.column);
    for (int i = 0; i < c.stepsDown; ++i) board.blockMoveDown();
    for (int i = 0; i < c.rotations; ++i) board.blockRotate();
    const std::vector<CellPos> ghost = positions(board.forecastCells());
    ASSERT_EQ(ghost.size(), 3u);
    for (const CellPos& g : ghost) EXPECT_EQ(g.col, c.column);
    EXPECT_EQ(typesOf(board.forecastCells()), typesOf(board.blockCells()));
    // The drop runs on a copy, and its Landed event supplies the expected cells, so the ghost is
    // compared with the real landing instead of with rows worked out by hand.
    HexaBoard dropped = board;
    dropped.takeEvents();
    dropped.blockFall();
    std::vector<CellPos> rest;
    for (const HexaEvent& e : dropped.takeEvents())
        if (e.kind == HexaEventKind::Landed) rest = positions(e.cells);
    EXPECT_EQ(ghost, rest);
}

INSTANTIATE_TEST_SUITE_P(Boards, Ghost, ::testing::ValuesIn(kGhosts),
                         [](const ::testing::TestParamInfo<GhostCase>& info) { return info.param.name; });

TEST(Ghost, NoneWithTheForecastOff) {
    HexaBoard board = spawnedWith({}, {1, 2, 3});
    board.blockMoveLeft();
    EXPECT_TRUE(board.forecastCells().empty());
    for (const HexaBoard::DrawnCell& d : board.drawnCells()) EXPECT_FALSE(d.ghost);
}

// Every input of the falling piece, by name.
const std::pair<const char*, std::function<void(HexaBoard&)>> kInputs[] = {
    {"left", [](HexaBoard& b) { b.blockMoveLeft(); }}, {"right", [](HexaBoard& b) { b.blockMoveRight(); }},
    {"down", [](HexaBoard& b) { b.blockMoveDown(); }}, {"fall", [](HexaBoard& b) { b.blockFall(); }},
    {"rotate", [](HexaBoard& b) { b.blockRotate(); }},
};

// Each state holds its own copy of a board, so the inputs tried on one cannot affect another.
TEST(Input, RefusedWhileNoPieceIsActive) {
    // Before the first spawn, during a chain step, after a game over.
    std::vector<std::pair<const char*, HexaBoard>> states;
    states.emplace_back("before the first spawn", boardWith({}, {1, 2, 3}));
    HexaBoard chaining = spawnedWith({"11....."}, {1, 2, 3});
    moveTo(chaining, 2);
    // The bottom cell, type 1, completes the row of three. The clearing step is now pending and is
    // not run, which keeps the board between two pieces.
    chaining.blockFall();
    states.emplace_back("during a chain", chaining);
    HexaBoard ended = boardWith({}, {1, 2, 3});
    // One cell in the top spawn slot is enough to block the spawn and end the game.
    ended.placeCell(3, 12, 1);
    ended.createBlockPool();
    states.emplace_back("after a game over", ended);
    for (auto& [state, board] : states) {
        // Events left from building the state would otherwise be blamed on the first input. Taking
        // them again after each input ties a failure to the input that caused it.
        board.takeEvents();
        const Picture before = pictureOf(board.matrix());
        const int score = board.score();
        for (const auto& [name, input] : kInputs) {
            input(board);
            EXPECT_TRUE(board.takeEvents().empty()) << name << " " << state;
        }
        EXPECT_EQ(pictureOf(board.matrix()), before) << state;
        EXPECT_EQ(board.score(), score) << state;
    }
}

}  // namespace
