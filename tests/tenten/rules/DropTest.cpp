// Picking up, the slot under a dragged cell, the drop test at the grid's edges and over filled
// slots, and the fit test that ends the game.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>

#include "TenTenTestSupport.h"

using namespace tentest;

namespace {

constexpr std::array<const char*, 10> kEmpty = {"", "", "", "", "", "", "", "", "", ""};

// Whether the piece in slot 0 may be dropped with its centre at `centre`.
bool dropsAt(TenTenBoard& board, engine::Vec2 centre) {
    if (!board.pick(0, centre)) return false;
    const bool ok = board.checkDropable();
    board.putBack();
    board.takeEvents();
    return ok;
}

// Brute force through the drop test: some centre on the half-cell lattice over the grid lets
// the piece of slot 0 drop.
bool dropsSomewhere(TenTenBoard& board) {
    for (int i = 0; i <= 20; ++i) {
        for (int j = 0; j <= 20; ++j) {
            const engine::Vec2 centre{45.f + 27.5f * i, 205.f + board.layoutOffset() + 27.5f * j};
            if (dropsAt(board, centre)) return true;
        }
    }
    return false;
}

}  // namespace

TEST(Drop, TheSlotUnderACell) {
    struct Case {
        int layoutOffset;
        engine::Vec2 centre;
        HalfOffset offset;
        GridSlot slot;
    };
    const Case cases[] = {
        {0, {72.5f, 232.5f}, {0, 0}, {0, 0}},
        {0, {100.f, 260.f}, {0, 0}, {1, 1}},     // on a corner of four slots: the upper right one
        {0, {99.99f, 259.99f}, {0, 0}, {0, 0}},  // a hair below and left of it
        {0, {100.f, 232.5f}, {-1, 0}, {0, 0}},   // a domino centred on the line: left cell
        {0, {100.f, 232.5f}, {1, 0}, {1, 0}},    // and right cell
        {0, {45.f, 205.f}, {0, 0}, {0, 0}},      // the grid's lower left corner
        {0, {44.5f, 204.5f}, {0, 0}, {-1, -1}},  // floor(44.5) = 44: left of the grid
        {0, {595.f, 755.f}, {0, 0}, {10, 10}},   // the upper right corner is off the grid
        {0, {320.f, 480.f}, {2, -2}, {6, 4}},    // a cell one slot right and down of the centre
        {35, {72.5f, 232.5f}, {0, 0}, {0, -1}},  // the raised grid starts 35 higher
        {35, {72.5f, 267.5f}, {0, 0}, {0, 0}},
        {35, {320.f, 790.f}, {0, 0}, {5, 10}},
        {0, {-3000.f, 9000.f}, {0, 0}, {-56, 159}},
    };
    for (const Case& c : cases) {
        TenTenBoard board(c.layoutOffset);
        EXPECT_EQ(board.matrixIndexAt(c.centre, c.offset), c.slot)
            << "centre (" << c.centre.x << "," << c.centre.y << ") offset " << c.offset << " layout "
            << c.layoutOffset;
    }
}

TEST(Drop, NonFinitePositionsAreOffTheGrid) {
    TenTenBoard board;
    const float inf = std::numeric_limits<float>::infinity();
    for (const engine::Vec2 centre : {engine::Vec2{std::nanf(""), 300.f}, engine::Vec2{inf, -inf}}) {
        const GridSlot s = board.matrixIndexAt(centre, {0, 0});
        EXPECT_FALSE(TenTenBoard::onGrid(s.col, s.row)) << s;
    }
}

TEST(Drop, GetMatrixIndexFollowsThePickedUpPiece) {
    TenTenBoard board = boardWith(kEmpty, {3, 1, 0});
    EXPECT_EQ(board.getMatrixIndex(0), (GridSlot{-1, -1}));  // nothing picked up
    board.pick(0, board.slotCentre(4, 6));                   // the horizontal three
    EXPECT_EQ(board.getMatrixIndex(0), (GridSlot{5, 6}));
    EXPECT_EQ(board.getMatrixIndex(1), (GridSlot{4, 6}));
    EXPECT_EQ(board.getMatrixIndex(2), (GridSlot{3, 6}));
    EXPECT_EQ(board.getMatrixIndex(3), (GridSlot{-1, -1}));  // past the last cell
    EXPECT_EQ(board.getMatrixIndex(-1), (GridSlot{-1, -1}));
}

TEST(Drop, FitsAndMissesAtTheEdgesAndOverFilledSlots) {
    struct Case {
        const char* what;
        int kind;
        engine::Vec2 centre;
        bool fits;
    };
    const Case cases[] = {
        {"single on the left edge", 0, {45.f, 287.5f}, true},
        {"single a hair left of it", 0, {44.99f, 287.5f}, false},
        {"single on the bottom edge", 0, {127.5f, 205.f}, true},
        {"single a hair below it", 0, {127.5f, 204.99f}, false},
        {"single on a filled slot", 0, {72.5f, 232.5f}, false},
        {"single on the right edge",
         0,
         {595.f, 287.5f},
         false},  // the centre passes, the cell is in column 10
        {"single just inside the right edge", 0, {594.9f, 287.5f}, true},
        {"single on the top edge", 0, {72.5f, 755.f}, false},
        {"domino on the line between two free slots", 1, {100.f, 287.5f}, true},
        {"domino with one cell on a filled slot", 1, {155.f, 232.5f}, false},
        {"domino reaching past the right edge", 1, {595.f, 287.5f}, false},
        {"vertical domino reaching past the top", 2, {72.5f, 755.f}, false},
        {"vertical domino at the top", 2, {72.5f, 727.4f}, true},
        {"three across at the right edge", 3, {512.5f, 727.5f}, true},
        {"three across one slot further", 3, {567.5f, 727.5f}, false},
        {"three up against the bottom", 4, {72.5f, 287.5f}, false},  // (0, 0) is filled
        {"three up one column to the right", 4, {127.5f, 287.5f}, true},
        {"three up reaching below the grid", 4, {127.5f, 232.5f}, false},
        {"diagonal through the diagonal gap", 19, {320.f, 480.f}, true},
        {"the other diagonal across it", 20, {320.f, 480.f}, false},
        {"corner in the top right corner", 7, {540.f, 700.f}, true},
        {"corner half a slot higher", 7, {540.f, 727.5f}, false},
        {"single far outside", 0, {-500.f, 2000.f}, false},
    };
    // Filled: slots (0, 0) and (2, 0), and rows 4 to 6 but for the diagonal (6, 4), (5, 5), (4, 6).
    constexpr std::array<const char*, 10> rows = {
        "", "", "", "####.#####", "#####.####", "######.###", "", "", "", "#.#",
    };
    for (const Case& c : cases) {
        TenTenBoard board = boardWith(rows, {c.kind, -1, -1});
        EXPECT_EQ(dropsAt(board, c.centre), c.fits) << c.what;
    }
}

TEST(Drop, NoDropWithoutAPieceDuringAClearOrAfterTheEnd) {
    TenTenBoard board = boardWith({"", "", "", "", "", "", "", "", "", "#########."}, {0, 0, 0});
    EXPECT_FALSE(board.checkDropable());  // nothing picked up
    place(board, 0, 9, 0);                // completes the bottom row
    ASSERT_TRUE(board.clearing());
    ASSERT_TRUE(board.pick(1, board.slotCentre(4, 4)));
    EXPECT_FALSE(board.checkDropable());
    board.drop();  // refused: the piece goes home
    EXPECT_EQ(board.trayPiece(1)->position, board.trayPosition(1));
    EXPECT_FALSE(board.isFilled(4, 4));
    board.finishClearing();
    ASSERT_TRUE(board.pick(1, board.slotCentre(4, 4)));
    EXPECT_TRUE(board.checkDropable());
    board.quit();
    EXPECT_FALSE(board.checkDropable());
}

TEST(Drop, PickingUpTakesOnlyATouchOnATrayPiece) {
    struct Case {
        const char* what;
        engine::Vec2 touch;
        int slot;  // -999: none
    };
    // Tray pieces are centred at x 107, 320, 533, y 115; their squares are 165 wide.
    const Case cases[] = {
        {"middle of slot 0", {107.f, 115.f}, 0},
        {"inside slot 1 near its corner", {237.6f, 32.6f}, 1},
        {"on slot 1's left edge", {237.5f, 115.f}, TenTenBoard::kNoSelection},
        {"between slots 0 and 1", {213.f, 115.f}, TenTenBoard::kNoSelection},
        {"slot 2's right end", {615.4f, 197.4f}, 2},
        {"above the tray", {320.f, 198.f}, TenTenBoard::kNoSelection},
        {"on the grid", {320.f, 480.f}, TenTenBoard::kNoSelection},
    };
    for (const Case& c : cases) {
        TenTenBoard board = boardWith(kEmpty, {5, 6, 7});
        EXPECT_EQ(board.pickAt(c.touch), c.slot >= 0) << c.what;
        EXPECT_EQ(board.selectedIndex(), c.slot) << c.what;
        if (c.slot >= 0) {
            const TenTenBoard::Piece* piece = board.selectedPiece();
            ASSERT_NE(piece, nullptr);
            EXPECT_TRUE(piece->selected);
            EXPECT_EQ(piece->position, (engine::Vec2{c.touch.x, c.touch.y + 100.f})) << c.what;
            EXPECT_EQ(kinds(board.takeEvents()), std::vector{TenTenEventKind::Picked});
        } else {
            EXPECT_TRUE(board.takeEvents().empty()) << c.what;
        }
    }
}

TEST(Drop, TheRaisedLayoutMovesTheTrayAndTheGrid) {
    TenTenBoard board = boardWith(kEmpty, {0, 0, 0}, {}, 35);
    EXPECT_EQ(board.trayPosition(2), (engine::Vec2{533.f, 150.f}));
    EXPECT_FALSE(board.pickAt({107.f, 65.f}));  // below the raised piece
    ASSERT_TRUE(board.pickAt({107.f, 75.f}));
    board.dragTo({72.5f, 232.5f + 35.f - 100.f});  // the piece floats 100 above the finger
    board.drop();
    EXPECT_TRUE(board.isFilled(0, 0));
}

TEST(Drop, OneHandAtATime) {
    TenTenBoard board = boardWith(kEmpty, {0, 1, 2});
    ASSERT_TRUE(board.pickAt({107.f, 100.f}));
    EXPECT_FALSE(board.pickAt({320.f, 100.f}));  // a second finger on another piece
    EXPECT_FALSE(board.pick(2, {300.f, 300.f}));
    EXPECT_EQ(board.selectedIndex(), 0);
    board.dragTo({200.f, 400.f});
    EXPECT_EQ(board.selectedPiece()->position, (engine::Vec2{200.f, 500.f}));
    EXPECT_EQ(board.trayPiece(1)->position, board.trayPosition(1));
    board.putBack();
    EXPECT_EQ(board.selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_EQ(board.trayPiece(0)->position, board.trayPosition(0));
    EXPECT_FALSE(board.trayPiece(0)->selected);
    EXPECT_EQ(kinds(board.takeEvents()), (std::vector{TenTenEventKind::Picked, TenTenEventKind::Returned}));
}

// A full grid with one hole in the shape of each kind's footprint, in the middle and against
// two edges: the fit test agrees with the drop test tried at every centre, and a few hand-picked
// answers hold.
TEST(Drop, FitTestOnAGridWithOneHoleOfEachShape) {
    const std::map<int, std::set<int>> handPicked = {
        {1, {0, 1}},    {2, {0, 2}},   {3, {0, 1, 3}}, {5, {0, 1, 2, 5}}, {8, {0, 1, 2, 8}},
        {9, {0, 2, 9}}, {17, {0, 17}}, {19, {0, 19}},  {0, {0}},
    };
    for (int hole = 0; hole < TblockShapes::kKindCount; ++hole) {
        const auto range = TenTenBoard::anchorRange(hole);
        for (const GridSlot anchor : {GridSlot{4, 5}, range.low, range.high}) {
            std::set<int> fitting;
            for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
                TenTenBoard holed = boardWith(kEmpty, {kind, -1, -1});
                std::set<std::pair<int, int>> free;
                for (const GridStep& s : TblockShapes::footprint(hole))
                    free.insert({anchor.col + s.dx, anchor.row + s.dy});
                for (int r = 0; r < 10; ++r) {
                    for (int c = 0; c < 10; ++c) {
                        if (!free.count({c, r})) holed.placeCell(c, r, 1);
                    }
                }
                const bool fits = holed.fitsAnywhere(kind);
                EXPECT_EQ(fits, dropsSomewhere(holed))
                    << "hole " << hole << " at " << anchor << " kind " << kind;
                EXPECT_EQ(holed.isGameOver(), !fits);
                if (fits) fitting.insert(kind);
            }
            EXPECT_TRUE(fitting.count(hole)) << "hole " << hole;
            EXPECT_TRUE(fitting.count(0)) << "hole " << hole;
            if (auto it = handPicked.find(hole); it != handPicked.end()) {
                EXPECT_EQ(fitting, it->second) << "hole " << hole << " at " << anchor;
            }
        }
    }
}

// Random grids: the footprint test and the drop test tried everywhere always agree.
TEST(Drop, FitTestAgreesWithTheDropTestOnRandomGrids) {
    std::mt19937 rng(3);
    for (int round = 0; round < 60; ++round) {
        const double density = 0.5 + 0.45 * (round % 10) / 10.0;
        std::vector<std::pair<int, int>> filled;
        for (int r = 0; r < 10; ++r) {
            for (int c = 0; c < 10; ++c) {
                if (std::uniform_real_distribution<>(0, 1)(rng) < density) filled.emplace_back(c, r);
            }
        }
        for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
            TenTenBoard board = boardWith(kEmpty, {kind, -1, -1});
            for (auto [c, r] : filled) board.placeCell(c, r, 2);
            EXPECT_EQ(board.fitsAnywhere(kind), dropsSomewhere(board))
                << "round " << round << " kind " << kind << "\n"
                << picture(board);
        }
    }
}
