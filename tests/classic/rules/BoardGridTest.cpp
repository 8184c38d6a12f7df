// The board grid at each game's size: bounds, full rows, removing a row and a rising row move
// exactly the cells they should.
#include "BoardGrid.h"

#include <gtest/gtest.h>

namespace {

// The fixture holds nothing; it only carries the grid type, so each test builds its own grid and
// has to hold at all three sizes.
template <class Grid>
class BoardGridTest : public ::testing::Test {};

using Sizes = ::testing::Types<BoardGrid<10, 18>, BoardGrid<7, 13>, BoardGrid<10, 10>>;
// GoogleTest asks GetName for the suffix of each type, so results read 10x18 or 7x13 instead of a
// bare index.
class SizeNames {
public:
    template <class T>
    static std::string GetName(int) {
        return std::to_string(T::kColumns) + "x" + std::to_string(T::kVisibleRows);
    }
};
TYPED_TEST_SUITE(BoardGridTest, Sizes, SizeNames);

// Ids are row * 100 + c + 1, so row 1 column 2 gets 103 and no two cells share an id. The default
// skipColumn of -1 matches no column and leaves the row full.
template <class Grid>
void fillRow(Grid& g, int row, int tile, int skipColumn = -1) {
    for (int c = 0; c < Grid::kColumns; ++c)
        if (c != skipColumn) g.put(BoardCell::filled(tile, row * 100 + c + 1, c, row));
}

TYPED_TEST(BoardGridTest, BoundsAreTheVisibleBoardAndOutsideReadsEmpty) {
    using G = TypeParam;
    G g;
    EXPECT_EQ(g.rowCount(), G::kVisibleRows);
    EXPECT_TRUE(G::inBoard(0, 0));
    EXPECT_TRUE(G::inBoard(G::kColumns - 1, G::kVisibleRows - 1));
    EXPECT_FALSE(G::inBoard(G::kColumns, 0));
    EXPECT_FALSE(G::inBoard(0, G::kVisibleRows));
    EXPECT_FALSE(G::inBoard(-1, 0));
    EXPECT_TRUE(g.put(BoardCell::filled(1, 7, G::kColumns, 0)).isEmpty());
    EXPECT_FALSE(g.isFilled(G::kColumns, 0));
    EXPECT_TRUE(g.at(-1, G::kVisibleRows + 5).isEmpty());
    EXPECT_FALSE(g.isRowFull(G::kVisibleRows));
}

TYPED_TEST(BoardGridTest, RemovingARowDropsOnlyTheRowsAbove) {
    using G = TypeParam;
    G g;
    fillRow(g, 0, 1, 0);  // row 0 with a gap
    fillRow(g, 1, 2);     // row 1 full
    // Id 999 lies outside the ids given to rows 0 and 1, so this lone top cell can be followed as
    // it drops.
    g.put(BoardCell::filled(3, 999, 2, G::kVisibleRows - 1));
    ASSERT_TRUE(g.isRowFull(1));
    ASSERT_FALSE(g.isRowFull(0));
    EXPECT_EQ(g.highestFilledRow(), G::kVisibleRows - 1);

    const typename G::Row removed = g.removeRow(1);
    EXPECT_EQ(removed[0].tile, 2);
    EXPECT_EQ(g.rowCount(), G::kVisibleRows);
    EXPECT_FALSE(g.isFilled(0, 0));
    EXPECT_TRUE(g.isFilled(1, 0));  // row 0 stays
    // The slot and the stored posY must both drop by one; a cell moved with a stale posY would
    // still pass the id check.
    EXPECT_EQ(g.at(2, G::kVisibleRows - 2).id, 999);
    EXPECT_EQ(g.at(2, G::kVisibleRows - 2).posY, G::kVisibleRows - 2);
    EXPECT_FALSE(g.isFilled(2, G::kVisibleRows - 1));
    EXPECT_EQ(g.highestFilledRow(), G::kVisibleRows - 2);
}

TYPED_TEST(BoardGridTest, ARisingRowLiftsTheBoardAndPushesTheTopRowOut) {
    using G = TypeParam;
    G g;
    g.put(BoardCell::filled(1, 5, 0, 0));
    g.put(BoardCell::filled(1, 6, 1, G::kVisibleRows - 1));
    typename G::Row grey = G::placeholderRow();
    // Column 3 exists at every tested width, the narrowest being 7.
    grey[3] = BoardCell::filled(9, 50, 3, 0);
    g.insertBottomRow(grey);
    // The lifted top row is kept above the visible board, which makes the count one larger: at()
    // still returns its cell, while isFilled() is false there.
    EXPECT_EQ(g.rowCount(), G::kVisibleRows + 1);
    EXPECT_TRUE(g.isFilled(3, 0));
    EXPECT_EQ(g.at(0, 1).id, 5);
    EXPECT_EQ(g.at(0, 1).posY, 1);
    // The top row's cell left the visible board and keeps the row it was drawn at.
    EXPECT_FALSE(g.isFilled(1, G::kVisibleRows));
    EXPECT_EQ(g.at(1, G::kVisibleRows).id, 6);
    EXPECT_EQ(g.at(1, G::kVisibleRows).posY, G::kVisibleRows - 1);
}

}  // namespace
