/*
 * Stores the settled cells, indexed row first although callers pass the column first. A cell's
 * posX and posY repeat its slot, so put() reads its target from them and applyGravity() rewrites
 * posY as it moves a cell.
 */
#include "HexaMatrix.h"

const HexaCell* HexaMatrix::at(int col, int row) const {
    if (!inBoard(col, row)) return nullptr;
    const HexaCell& cell = slots_[row][col];
    return cell.isEmpty() ? nullptr : &cell;
}

bool HexaMatrix::put(const HexaCell& cell) {
    if (!inBoard(cell.posX, cell.posY)) return false;
    slots_[cell.posY][cell.posX] = cell;
    return true;
}

HexaCell HexaMatrix::take(int col, int row) {
    if (!inBoard(col, row)) return HexaCell{};
    HexaCell taken = slots_[row][col];
    slots_[row][col] = HexaCell{};
    return taken;
}

void HexaMatrix::setChkRemove(int col, int row) {
    if (isFilled(col, row)) slots_[row][col].chkRemove = true;
}

int HexaMatrix::applyGravity() {
    int moved = 0;
    for (int c = 0; c < kColumns; ++c) {
        int empty = 0;
        for (int r = 0; r < kRows; ++r) {
            HexaCell& cell = slots_[r][c];
            if (cell.isEmpty()) {
                ++empty;
            } else if (empty > 0) {
                // Going up the column, `empty` counts the gaps met so far. With rows 0 and 2
                // empty, the cell in row 1 drops to 0 and the one in row 3 to 1.
                cell.posY = r - empty;
                slots_[r - empty][c] = cell;
                cell = HexaCell{};
                ++moved;
            }
        }
    }
    return moved;
}

int HexaMatrix::emptyBelow(int col, int row) const {
    int n = 0;
    for (int r = row - 1; r >= 0 && !isFilled(col, r); --r) ++n;
    return n;
}

int HexaMatrix::filledCount() const {
    int n = 0;
    for (const auto& row : slots_) {
        for (const HexaCell& cell : row) n += !cell.isEmpty();
    }
    return n;
}
