#pragma once

#include <array>
#include <vector>

#include "BoardCell.h"

// The square board `matrix`: a list of rows, row 0 at the bottom, each of exactly 10 slots.
// It starts with the 18 visible rows (0-17) of placeholders. Rising rows make the list grow:
// rows above 17 hold cells pushed off the top, which stay where they were drawn (posY 17) and
// are never tested. Every query answers for any (col, row): outside the visible board a slot
// reads as not filled, so no caller can index past the list.
class CellMatrix {
public:
    static constexpr int kColumns = 10;
    static constexpr int kVisibleRows = 18;
    using Row = std::array<BoardCell, kColumns>;

    CellMatrix();

    static bool inBoard(int col, int row) {
        return col >= 0 && col < kColumns && row >= 0 && row < kVisibleRows;
    }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }

    // The slot at (col, row) of the list; a placeholder outside it.
    const BoardCell& at(int col, int row) const;

    // Whether (col, row) lies on the visible board and holds a filled cell.
    bool isFilled(int col, int row) const;
    bool isRowFull(int row) const;

    // Writes `cell` into slot (cell.posX, cell.posY), which must be on the visible board.
    // Returns the cell it replaces (a placeholder, or a filled cell, e.g. from a rising row).
    BoardCell put(const BoardCell& cell);

    // Takes visible row `row` out of the list: the rows above move down one index and the cells
    // of those now at indices row to 16 drop one row; 10 placeholders are appended on top.
    // Returns the cells of the removed row.
    Row removeRow(int row);

    // Inserts `bottom` at index 0: every filled cell of rows 0 to 16 moves up one row; cells of
    // row 17 and above keep their row (and pass out of the visible board). The list grows by one.
    void insertBottomRow(const Row& bottom);

    // The highest visible row holding a filled cell, scanning from 17 down; 0 for an empty board.
    int highestFilledRow() const;

private:
    static Row placeholderRow();
    std::vector<Row> rows_;
};
