#pragma once

// Helpers shared by the Hexa rule tests: boards drawn as text pictures and a chain runner.
// A picture lists the lowest rows of the board, top row first, one character per column:
// '.' an empty slot, '1' to '7' a cell of that type ('x' in a picture of marks: a marked cell).

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "HexaBoard.h"
#include "HexaMatrix.h"
#include "HexaRuns.h"

namespace hexatest {

using Picture = std::vector<std::string>;

template <class Put>
void eachPictureCell(const Picture& rows, Put put) {
    const int n = static_cast<int>(rows.size());
    for (int i = 0; i < n; ++i) {
        const int row = n - 1 - i;
        for (int col = 0; col < static_cast<int>(rows[i].size()); ++col) {
            const char ch = rows[i][col];
            if (ch >= '1' && ch <= '7') put(col, row, ch - '0');
        }
    }
}

inline HexaMatrix matrixFrom(const Picture& rows) {
    HexaMatrix m;
    int id = 1;
    eachPictureCell(rows, [&](int col, int row, int type) {
        HexaCell cell = HexaCell::create(0, type, id++);
        cell.setPos(col, row);
        m.put(cell);
    });
    return m;
}

// The lowest `rows` rows of `m`, top first; with `marks`, marked cells show as 'x'.
inline Picture pictureOf(const HexaMatrix& m, int rows = HexaMatrix::kRows, bool marks = false) {
    Picture out;
    for (int r = rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < HexaMatrix::kColumns; ++c) {
            const HexaCell* cell = m.at(c, r);
            line += !cell ? '.' : (marks && cell->chkRemove) ? 'x' : static_cast<char>('0' + cell->type);
        }
        out.push_back(line);
    }
    return out;
}

// A board holding the picture's cells whose next pieces are `piece` and then `after`. The first
// piece is not spawned yet.
inline HexaBoard boardWith(const Picture& rows, HexaBoard::Types piece = {1, 2, 3},
                           HexaBoard::Types after = {1, 2, 3}, bool forecast = false) {
    HexaSetup setup;
    setup.forecastOn = forecast;
    // Later pieces are dealt from the cycle 0, 1, 2: three colours, never one run by themselves.
    HexaBoard board(setup, [n = 0u]() mutable { return n++ % 3; });
    eachPictureCell(rows, [&](int col, int row, int type) { board.placeCell(col, row, type); });
    board.setNextBlockTypes({piece, after});
    board.takeEvents();
    return board;
}

inline HexaBoard spawnedWith(const Picture& rows, HexaBoard::Types piece, HexaBoard::Types after = {1, 2, 3},
                             bool forecast = false) {
    HexaBoard board = boardWith(rows, piece, after, forecast);
    board.createBlockPool();
    board.takeEvents();
    return board;
}

// Moves the falling piece to column `col` (from the spawn column 3).
inline void moveTo(HexaBoard& board, int col) {
    for (int c = HexaBoard::kSpawnColumn; c > col; --c) board.blockMoveLeft();
    for (int c = HexaBoard::kSpawnColumn; c < col; ++c) board.blockMoveRight();
}

// Runs the chain to its end; the score gained by each clearing step, in order.
inline std::vector<int> settle(HexaBoard& board, int maxSteps = 200) {
    std::vector<int> gains;
    for (int i = 0; i < maxSteps && board.pendingStep() != HexaBoard::ChainStep::None; ++i) {
        const bool clearing = board.pendingStep() == HexaBoard::ChainStep::Clear;
        const int before = board.score();
        board.runChainStep();
        if (clearing) gains.push_back(board.score() - before);
    }
    return gains;
}

// Where a simple player puts the falling piece: the column and colour-cycle steps whose hard drop
// removes the most cells, then leaves the lowest stack; ties go to the first found from column
// 0 and no rotation. It plays the landing on a copy of the matrix with the real run rule and
// gravity, so it draws nothing from any random source.
struct Placement {
    int column = HexaBoard::kSpawnColumn;
    int rotations = 0;
};

// How good it is to land `piece` (bottom first, its bottom cell at (from, bottom)) in column
// `col` of `m`: 100 for every cell the chain removes, less one for every cell left on the board;
// nothing when the piece cannot slide there.
inline std::optional<int> landingValue(HexaMatrix m, const HexaBoard::Types& piece, int from, int col,
                                       int pieceBottom) {
    const int step = col < from ? -1 : 1;
    for (int c = from; c != col; c += step)
        for (int i = 0; i < 3; ++i)
            if (m.isFilled(c + step, pieceBottom + i)) return std::nullopt;
    const int bottom = pieceBottom - m.emptyBelow(col, pieceBottom);
    for (int i = 0; i < 3; ++i) {
        HexaCell cell = HexaCell::create(i, piece[static_cast<std::size_t>(i)], 1000 + i);
        cell.setPos(col, bottom + i);
        m.put(cell);
    }
    int removed = 0;
    while (HexaRuns::markRuns(m)) {
        for (int r = 0; r < HexaMatrix::kRows; ++r)
            for (int c = 0; c < HexaMatrix::kColumns; ++c)
                if (const HexaCell* cell = m.at(c, r); cell && cell->chkRemove) {
                    m.take(c, r);
                    ++removed;
                }
        m.applyGravity();
    }
    return removed * 100 - m.filledCount();
}

inline Placement bestPlacement(const HexaBoard& board) {
    Placement best;
    const std::vector<HexaCell>& cells = board.blockCells();
    if (cells.size() != 3) return best;
    HexaBoard::Types piece{};
    int bottom = 99;
    for (const HexaCell& c : cells) bottom = std::min(bottom, c.posY);
    for (const HexaCell& c : cells) piece[static_cast<std::size_t>(c.posY - bottom)] = c.type;
    int bestScore = -1000000;
    for (int rot = 0; rot < 3; ++rot) {
        for (int col = 0; col < HexaMatrix::kColumns; ++col) {
            const std::optional<int> value = landingValue(board.matrix(), piece, cells[0].posX, col, bottom);
            if (value && *value > bestScore) {
                bestScore = *value;
                best = {col, rot};
            }
        }
        piece = {piece[1], piece[2], piece[0]};  // one colour-cycle step
    }
    return best;
}

struct CellPos {
    int col;
    int row;
    bool operator==(const CellPos& o) const { return col == o.col && row == o.row; }
};

inline std::vector<CellPos> positions(const std::vector<HexaCell>& cells) {
    std::vector<CellPos> out;
    for (const HexaCell& c : cells) out.push_back({c.posX, c.posY});
    return out;
}

inline std::vector<int> typesOf(const std::vector<HexaCell>& cells) {
    std::vector<int> out;
    for (const HexaCell& c : cells) out.push_back(c.type);
    return out;
}

}  // namespace hexatest

#include <ostream>
inline std::ostream& operator<<(std::ostream& os, const hexatest::CellPos& p) {
    return os << "(" << p.col << "," << p.row << ")";
}
