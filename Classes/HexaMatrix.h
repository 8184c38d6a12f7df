#pragma once

#include <array>

#include "HexaCell.h"

// The settled Hexa board: 13 rows of 7 slots, row 0 at the bottom. The board holds its cells by
// value, so a removed cell is gone from every place at once and nothing can refer to it after.
// Every query answers for any (col, row): outside the board a slot reads as empty.
class HexaMatrix {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 13;

    static bool inBoard(int col, int row) { return col >= 0 && col < kColumns && row >= 0 && row < kRows; }

    // The cell at (col, row), or nullptr for an empty slot or one off the board.
    const HexaCell* at(int col, int row) const;
    bool isFilled(int col, int row) const { return at(col, row) != nullptr; }

    // Writes `cell` into slot (cell.posX, cell.posY); false (nothing written) off the board.
    bool put(const HexaCell& cell);
    // Empties (col, row) and hands back what it held (an empty cell when it held nothing).
    HexaCell take(int col, int row);
    void setChkRemove(int col, int row);

    // Drops every cell of every column straight down into the empty slots below it, keeping
    // each column's order. Returns the number of cells that moved.
    int applyGravity();

    // Empty slots straight below (col, row), counted down to the first filled slot or row 0.
    int emptyBelow(int col, int row) const;
    int filledCount() const;

private:
    std::array<std::array<HexaCell, kColumns>, kRows> slots_{};
};
