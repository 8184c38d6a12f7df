// Fixing pieces, clearing full rows and columns, the score with its chain bonus, the tray and
// its refill, and the end of the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TenTenTestSupport.h"

using namespace tentest;
using K = TenTenEventKind;

namespace {

constexpr std::array<const char*, 10> kEmpty = {"", "", "", "", "", "", "", "", "", ""};

const TenTenEvent* find(const std::vector<TenTenEvent>& events, K kind) {
    auto it =
        std::find_if(events.begin(), events.end(), [&](const TenTenEvent& e) { return e.kind == kind; });
    return it == events.end() ? nullptr : &*it;
}

}  // namespace

TEST(Clearing, LinesScoreAndCells) {
    struct Case {
        const char* what;
        std::array<const char*, 10> rows;
        int kind;
        GridSlot anchor;
        int lines;
        int cellsCleared;
        const char* after;  // the grid once the clear is over, top row first, rows joined by '/'
    };
    const Case cases[] = {
        {"a row",
         {"", "", "", "", "", "", "", "", "#", "#########."},
         0,
         {9, 0},
         1,
         10,
         "........../........../........../........../........../........../........../........../#........./"
         ".........."},
        {"a column",
         {".", "#", "#", "#", "#", "#", "#", "#", "#", "##"},
         0,
         {0, 9},
         1,
         10,
         "........../........../........../........../........../........../........../........../........../"
         ".#........"},
        {"a row and a column, the crossing cell once",
         {"#", "#", "#", "#", "#", "#", "#", "#", "#", ".#########"},
         0,
         {0, 0},
         2,
         19,
         "........../........../........../........../........../........../........../........../........../"
         ".........."},
        {"two rows with one domino",
         {"", "", "", "", "", "", "", "", "#########.", "#########."},
         2,
         {9, 0},
         2,
         20,
         "........../........../........../........../........../........../........../........../........../"
         ".........."},
        {"a three across closing one row",
         {"", "", "", "", "", "", "", "", "", "###...####"},
         3,
         {4, 0},
         1,
         10,
         "........../........../........../........../........../........../........../........../........../"
         ".........."},
        {"a corner closing a row and a column",
         {"#", "#", "#", "#", "#", "#", "#", "#", ".#", "..########"},
         5,
         {0, 0},
         2,
         19,
         "........../........../........../........../........../........../........../........../.#......../"
         ".........."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TenTenBoard board = boardWith(c.rows, {c.kind, 0, -1});
        const int cells = TblockShapes::cellCount(c.kind);
        place(board, 0, c.anchor.col, c.anchor.row);
        const auto events = board.takeEvents();
        const TenTenEvent* cleared = find(events, K::LinesCleared);
        ASSERT_NE(cleared, nullptr);
        EXPECT_EQ(cleared->value, 1);  // the first clearing placement: chain sound 1
        EXPECT_EQ(std::set<int>(cleared->cellIds.begin(), cleared->cellIds.end()).size(),
                  cleared->cellIds.size());
        EXPECT_EQ(static_cast<int>(cleared->cellIds.size()), c.cellsCleared);
        EXPECT_EQ(board.score(), 2 * cells + 10 * c.lines + 5);
        EXPECT_EQ(board.chainCount(), 1);
        EXPECT_TRUE(board.clearing());

        board.finishClearing();
        const auto end = board.takeEvents();
        ASSERT_NE(find(end, K::CellsRemoved), nullptr);
        EXPECT_EQ(find(end, K::CellsRemoved)->cellIds, cleared->cellIds);
        EXPECT_FALSE(board.clearing());
        std::string after = picture(board);
        std::replace(after.begin(), after.end(), '\n', '/');
        EXPECT_EQ(after, std::string(c.after) + "/");
    }
}

TEST(Clearing, EventsOfAPlacementInOrder) {
    TenTenBoard board = boardWith({"", "", "", "", "", "", "", "", "", "#########."}, {0, 0, -1});
    place(board, 0, 9, 0);
    const auto events = board.takeEvents();
    EXPECT_EQ(kinds(events),
              (std::vector{K::Picked, K::Fixed, K::ScoreChanged, K::LinesCleared, K::ScoreChanged}));
    EXPECT_EQ(events[1].value, 0);  // the tray slot now empty
    ASSERT_EQ(events[1].cellIds.size(), 1u);
    EXPECT_EQ(events[1].cellIds[0], board.cellAt(9, 0).id);
    EXPECT_EQ(events[2].value, 2);
    EXPECT_EQ(events[4].value, 17);
    EXPECT_FALSE(board.trayPiece(0).has_value());
    EXPECT_EQ(board.cellAt(9, 0).tile, 1);  // the single cell's image

    place(board, 1, 4, 4);  // refused while the row clears: nothing but the return
    EXPECT_EQ(kinds(board.takeEvents()), (std::vector{K::Picked, K::Returned}));
    EXPECT_EQ(board.score(), 17);
}

// A three-cell piece completing one row scores 6 + 15 when it starts a chain and 6 + 20 when
// the previous placement cleared too; a placement that clears nothing breaks the chain.
TEST(Clearing, TheChainBonusGrowsByFiveAndItsSoundStopsAtEight) {
    TenTenBoard board = boardWith(kEmpty, {-1, -1, -1});
    int expectedScore = 0;
    for (int chain = 1; chain <= 11; ++chain) {
        SCOPED_TRACE(::testing::Message() << "chain " << chain);
        for (int col = 0; col < 7; ++col) board.placeCell(col, 0, 3);
        board.setTray({3, 0, -1});
        place(board, 0, 8, 0);
        const auto events = board.takeEvents();
        ASSERT_NE(find(events, K::LinesCleared), nullptr);
        EXPECT_EQ(find(events, K::LinesCleared)->value, std::min(chain, 8));
        EXPECT_EQ(find(events, K::LinesCleared)->sound(),
                  "Sound/1010_clear" + std::to_string(std::min(chain, 8)) + ".mp3");
        expectedScore += 6 + 10 + 5 * chain;
        EXPECT_EQ(board.score(), expectedScore);
        EXPECT_EQ(board.chainCount(), chain);
        board.finishClearing();
    }
    // A placement that clears nothing: chain 0; the next clear starts again at 1.
    board.setTray({0, 0, -1});
    place(board, 0, 5, 5);
    EXPECT_EQ(board.chainCount(), 0);
    expectedScore += 2;
    for (int col = 0; col < 9; ++col) board.placeCell(col, 0, 3);
    place(board, 1, 9, 0);
    expectedScore += 2 + 10 + 5;
    EXPECT_EQ(board.score(), expectedScore);
    const auto events = board.takeEvents();
    ASSERT_NE(find(events, K::LinesCleared), nullptr);
    EXPECT_EQ(find(events, K::LinesCleared)->value, 1);
}

TEST(Clearing, ANewGameStartsItsChainAtZero) {
    // The game ends (quit from the pause panel) right after a clearing placement.
    TenTenBoard board = boardWith({"", "", "", "", "", "", "", "", "", "#########."}, {0, -1, -1});
    place(board, 0, 9, 0);
    ASSERT_EQ(board.chainCount(), 1);
    board.quit();
    ASSERT_TRUE(board.finished());
    board.newGame();
    EXPECT_EQ(board.chainCount(), 0);
    EXPECT_EQ(board.score(), 0);
    for (int col = 0; col < 9; ++col) board.placeCell(col, 0, 3);
    board.setTray({0, -1, -1});
    place(board, 0, 9, 0);
    EXPECT_EQ(board.score(), 2 + 10 + 5);
}

TEST(Clearing, TheTrayIsRefilledOnlyWhenAllThreeAreUsed) {
    TenTenBoard board = boardWith(kEmpty, {0, 1, 2}, {19, 20, 3});
    place(board, 1, 0, 0);
    place(board, 0, 5, 5);
    EXPECT_EQ(find(board.takeEvents(), K::TrayDealt), nullptr);
    EXPECT_FALSE(board.trayPiece(0).has_value());
    EXPECT_FALSE(board.trayPiece(1).has_value());
    place(board, 2, 9, 8);
    const auto events = board.takeEvents();
    ASSERT_NE(find(events, K::TrayDealt), nullptr);
    EXPECT_EQ(find(events, K::TrayDealt)->sound(), "Sound/upblock.wav");
    const int dealt[] = {19, 20, 3};
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(board.trayPiece(slot).has_value());
        EXPECT_EQ(board.trayPiece(slot)->kind, dealt[slot]);
        EXPECT_EQ(board.trayPiece(slot)->position, board.trayPosition(slot));
        EXPECT_FALSE(board.trayPiece(slot)->selected);
    }
    EXPECT_FALSE(board.finished());
}

namespace {

// The bottom row full but for (9, 0); above it holes where col + row is a multiple of 3: no two
// holes side by side or one above the other, and no full column.
TenTenBoard staggered(std::array<int, 3> tray) {
    TenTenBoard board = boardWith(kEmpty, tray);
    for (int c = 0; c < 9; ++c) board.placeCell(c, 0, 5);
    for (int r = 1; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            if ((c + r) % 3 != 0) board.placeCell(c, r, 5);
        }
    }
    return board;
}

}  // namespace

// The refill waits for the end of the clear, and the game-over test sees the grid after it.
TEST(Clearing, TheEndOfAClearRefillsAndTestsTheGridWithoutTheLines) {
    // The three across fits once the bottom row clears.
    TenTenBoard board = staggered({3, -1, 0});
    EXPECT_FALSE(board.fitsAnywhere(3));
    place(board, 2, 9, 0);
    ASSERT_TRUE(board.clearing());
    EXPECT_FALSE(board.finished());  // not tested before the cells are gone
    board.takeEvents();
    board.finishClearing();
    EXPECT_TRUE(board.fitsAnywhere(3));
    EXPECT_FALSE(board.finished());
    EXPECT_EQ(find(board.takeEvents(), K::GameOver), nullptr);
}

namespace {

// A full grid but for holes that touch no other hole, not even at a corner, two in every row
// and every column: only single cells fit, and filling one completes no line.
TenTenBoard isolatedHoles(std::array<int, 3> tray, const std::vector<int>& later = {}) {
    TenTenBoard board = boardWith(kEmpty, tray, later);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            if ((c + 2 * r) % 5 != 0) board.placeCell(c, r, 4);
        }
    }
    return board;
}

}  // namespace

TEST(Clearing, TheGameEndsWithPiecesLeftWhenNoneFits) {
    TenTenBoard board = isolatedHoles({0, 1, 2});
    EXPECT_FALSE(board.isGameOver());
    place(board, 0, 0, 0);
    const auto events = board.takeEvents();
    EXPECT_EQ(find(events, K::LinesCleared), nullptr);
    EXPECT_EQ(find(events, K::TrayDealt), nullptr);
    EXPECT_EQ(kinds(events).back(), K::GameOver);
    EXPECT_TRUE(board.finished());
    EXPECT_TRUE(board.trayPiece(1).has_value());
    EXPECT_TRUE(board.trayPiece(2).has_value());
}

TEST(Clearing, ADealtTrayThatFitsNowhereEndsTheGameAtOnce) {
    struct Case {
        std::vector<int> next;
        bool ends;
    };
    const Case cases[] = {
        {{1, 3, 19}, true},  {{2, 4, 20}, true}, {{5, 9, 17}, true},
        {{8, 14, 11}, true}, {{1, 0, 3}, false},  // one single cell fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tray " << c.next[0] << " " << c.next[1] << " " << c.next[2]);
        TenTenBoard board = isolatedHoles({-1, -1, 0}, c.next);
        place(board, 2, 0, 0);  // the last piece: a new tray is dealt
        const auto events = board.takeEvents();
        ASSERT_NE(find(events, K::TrayDealt), nullptr);
        EXPECT_EQ(board.finished(), c.ends);
        EXPECT_EQ(kinds(events).back(), c.ends ? K::GameOver : K::TrayDealt);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(board.trayPiece(slot)->kind, c.next[slot]);
    }
}

// A clear still running when the game is left changes nothing afterwards, and a game ends once.
TEST(Clearing, NothingOfAGameRunsAfterItEnds) {
    const std::array<const char*, 10> rows = {"", "", "", "", "", "", "", "", "", "#########."};
    {
        SCOPED_TRACE("quit during the clear");
        TenTenBoard board = boardWith(rows, {0, 0, -1});
        place(board, 0, 9, 0);
        board.takeEvents();
        board.quit();
        EXPECT_EQ(kinds(board.takeEvents()), (std::vector{K::CellsRemoved, K::GameOver}));
        EXPECT_FALSE(board.clearing());
        board.finishClearing();
        board.quit();
        EXPECT_TRUE(board.takeEvents().empty());
        EXPECT_FALSE(board.pickAt(board.trayPosition(1)));
    }
    {
        SCOPED_TRACE("a new game during the clear");
        TenTenBoard board = boardWith(rows, {0, 0, -1}, {4, 4, 4});
        place(board, 0, 9, 0);
        board.newGame();
        board.takeEvents();
        const std::array<int, 3> tray = {board.trayPiece(0)->kind, board.trayPiece(1)->kind,
                                         board.trayPiece(2)->kind};
        board.finishClearing();
        EXPECT_TRUE(board.takeEvents().empty());
        EXPECT_EQ(board.filledCells().size(), 0u);
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(board.trayPiece(slot)->kind, tray[slot]);
        EXPECT_FALSE(board.finished());
    }
    {
        SCOPED_TRACE("the end of the clear ends the game while a piece is dragged");
        TenTenBoard board = staggered({20, -1, 0});
        place(board, 2, 9, 0);
        ASSERT_TRUE(board.clearing());
        ASSERT_TRUE(board.pick(0, {300.f, 400.f}));
        board.takeEvents();
        board.finishClearing();  // the rising diagonal fits nowhere, even in the emptied row
        EXPECT_EQ(kinds(board.takeEvents()), (std::vector{K::CellsRemoved, K::Returned, K::GameOver}));
        EXPECT_EQ(board.selectedIndex(), TenTenBoard::kNoSelection);
        EXPECT_EQ(board.trayPiece(0)->position, board.trayPosition(0));
        board.quit();
        board.finishClearing();
        EXPECT_TRUE(board.takeEvents().empty());
    }
}
