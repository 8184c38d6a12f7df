#include "HexaRuns.h"

namespace {

struct Step {
    int dc;
    int dr;
};

// Up a column, along a row, down-right (the row falls as the column rises), up-right.
constexpr Step kDirections[] = {{0, 1}, {1, 0}, {1, -1}, {1, 1}};

bool sameType(const HexaCell* a, const HexaCell* b) { return a && b && a->type == b->type; }

// Walks one line from its first slot (col, row); marks the cells of every run on it.
bool markLine(HexaMatrix& matrix, int col, int row, Step d) {
    bool found = false;
    int run = 1;
    const HexaCell* before = matrix.at(col, row);
    for (int c = col + d.dc, r = row + d.dr; HexaMatrix::inBoard(c, r); c += d.dc, r += d.dr) {
        const HexaCell* cell = matrix.at(c, r);
        run = sameType(cell, before) ? run + 1 : 1;
        before = cell;
        if (run < HexaRuns::kMinRun) continue;
        found = true;
        for (int k = 0; k < run; ++k) matrix.setChkRemove(c - k * d.dc, r - k * d.dr);
    }
    return found;
}

}  // namespace

bool HexaRuns::markRuns(HexaMatrix& matrix) {
    bool found = false;
    for (const Step& d : kDirections) {
        for (int r = 0; r < HexaMatrix::kRows; ++r) {
            for (int c = 0; c < HexaMatrix::kColumns; ++c) {
                // A line starts at the slot whose predecessor in this direction is off the board.
                if (HexaMatrix::inBoard(c - d.dc, r - d.dr)) continue;
                found = markLine(matrix, c, r, d) || found;
            }
        }
    }
    return found;
}
