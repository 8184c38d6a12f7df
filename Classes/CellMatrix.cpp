/*
 * Stores the board as rows counted from the bottom and keeps each filled cell's posY in step as
 * rows are removed or inserted.
 */
#include "CellMatrix.h"

CellMatrix::CellMatrix() : rows_(kVisibleRows, placeholderRow()) {}

CellMatrix::Row CellMatrix::placeholderRow() {
    Row row;
    row.fill(BoardCell::placeholder());
    return row;
}

const BoardCell& CellMatrix::at(int col, int row) const {
    // Static, so the returned reference stays valid after the call.
    static const BoardCell kOutside = BoardCell::placeholder();
    if (col < 0 || col >= kColumns || row < 0 || row >= rowCount()) return kOutside;
    return rows_[row][col];
}

bool CellMatrix::isFilled(int col, int row) const { return inBoard(col, row) && !rows_[row][col].isEmpty(); }

bool CellMatrix::isRowFull(int row) const {
    if (row < 0 || row >= kVisibleRows) return false;
    for (const BoardCell& cell : rows_[row]) {
        if (cell.isEmpty()) return false;
    }
    return true;
}

// The cell's own posX and posY choose the slot; outside the board nothing is stored.
BoardCell CellMatrix::put(const BoardCell& cell) {
    if (!inBoard(cell.posX, cell.posY)) return BoardCell::placeholder();
    BoardCell replaced = rows_[cell.posY][cell.posX];
    rows_[cell.posY][cell.posX] = cell;
    return replaced;
}

CellMatrix::Row CellMatrix::removeRow(int row) {
    if (row < 0 || row >= kVisibleRows) return placeholderRow();
    Row removed = rows_[row];
    rows_.erase(rows_.begin() + row);
    // After the erase, each row from here up has dropped by one, so its filled cells follow.
    for (int r = row; r < kVisibleRows - 1; ++r) {
        for (BoardCell& cell : rows_[r]) {
            if (!cell.isEmpty()) --cell.posY;
        }
    }
    rows_.push_back(placeholderRow());
    return removed;
}

void CellMatrix::insertBottomRow(const Row& bottom) {
    // The top visible row moves to 18 with posY still 17, which fits again once removeRow() brings
    // it back down.
    for (int r = 0; r < kVisibleRows - 1; ++r) {
        for (BoardCell& cell : rows_[r]) {
            if (!cell.isEmpty()) ++cell.posY;
        }
    }
    rows_.insert(rows_.begin(), bottom);
}

int CellMatrix::highestFilledRow() const {
    for (int r = kVisibleRows - 1; r >= 0; --r) {
        for (const BoardCell& cell : rows_[r]) {
            if (!cell.isEmpty()) return r;
        }
    }
    // Returned for an empty board as well as for one filled only in row 0.
    return 0;
}
