#pragma once
// The board grid of the block games, sized per game: Columns × VisibleRows slots (Classic
// 10 × 18), a list of rows with row 0 at the bottom, each of exactly Columns slots. It starts with
// the visible rows of placeholders. Rising rows make the list grow: rows above the visible board
// hold cells pushed off the top, which stay where they were drawn (posY VisibleRows - 1) and are
// never tested. Every query answers for any (col, row): outside the visible board a slot reads as
// not filled, so no caller can index past the list.
#include "BoardCell.h"

#include <array>
#include <vector>

template <int Columns, int VisibleRows>
class BoardGrid {
public:
    static_assert(Columns > 0 && VisibleRows > 0);
    static constexpr int kColumns = Columns;
    static constexpr int kVisibleRows = VisibleRows;
    using Row = std::array<BoardCell, Columns>;

    BoardGrid() : rows_(VisibleRows, placeholderRow()) {}

    static bool inBoard(int col, int row) {
        return col >= 0 && col < Columns && row >= 0 && row < VisibleRows;
    }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }

    // The slot at (col, row) of the list; a placeholder outside it.
    const BoardCell& at(int col, int row) const {
        static const BoardCell kOutside = BoardCell::placeholder();
        if (col < 0 || col >= Columns || row < 0 || row >= rowCount()) return kOutside;
        return rows_[row][col];
    }

    // Whether (col, row) lies on the visible board and holds a filled cell.
    bool isFilled(int col, int row) const { return inBoard(col, row) && !rows_[row][col].isEmpty(); }

    bool isRowFull(int row) const {
        if (row < 0 || row >= VisibleRows) return false;
        for (const BoardCell& cell : rows_[row])
            if (cell.isEmpty()) return false;
        return true;
    }

    // Writes `cell` into slot (cell.posX, cell.posY), which must be on the visible board.
    // Returns the cell it replaces (a placeholder, or a filled cell, e.g. from a rising row); a
    // cell off the board changes nothing and returns a placeholder.
    BoardCell put(const BoardCell& cell) {
        if (!inBoard(cell.posX, cell.posY)) return BoardCell::placeholder();
        BoardCell replaced = rows_[cell.posY][cell.posX];
        rows_[cell.posY][cell.posX] = cell;
        return replaced;
    }

    // Takes visible row `row` out of the list: the rows above move down one index and the cells
    // of those now at indices row to VisibleRows - 2 drop one row; placeholders are appended on
    // top. Returns the cells of the removed row.
    Row removeRow(int row) {
        if (row < 0 || row >= VisibleRows) return placeholderRow();
        Row removed = rows_[row];
        rows_.erase(rows_.begin() + row);
        for (int r = row; r < VisibleRows - 1; ++r)
            for (BoardCell& cell : rows_[r])
                if (!cell.isEmpty()) --cell.posY;
        rows_.push_back(placeholderRow());
        return removed;
    }

    // Inserts `bottom` at index 0: every filled cell of rows 0 to VisibleRows - 2 moves up one
    // row; cells of the top visible row and above keep their row (and pass out of the visible
    // board). The list grows by one.
    void insertBottomRow(const Row& bottom) {
        for (int r = 0; r < VisibleRows - 1; ++r)
            for (BoardCell& cell : rows_[r])
                if (!cell.isEmpty()) ++cell.posY;
        rows_.insert(rows_.begin(), bottom);
    }

    // The highest visible row holding a filled cell, scanning from the top down; 0 for an empty
    // board.
    int highestFilledRow() const {
        for (int r = VisibleRows - 1; r >= 0; --r)
            for (const BoardCell& cell : rows_[r])
                if (!cell.isEmpty()) return r;
        return 0;
    }

    static Row placeholderRow() {
        Row row;
        row.fill(BoardCell::placeholder());
        return row;
    }

private:
    std::vector<Row> rows_;
};
