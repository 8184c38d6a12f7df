#pragma once

// Helpers shared by the square-board rule tests: scripted random draws and small board builders.

#include <cstdint>
#include <vector>

#include "ClassicBlockShapes.h"
#include "ClassicBoard.h"
#include "ScriptedDraw.h"

namespace boardtest {

using harness::ScriptedDraw;

inline std::vector<BoardPos> positions(const std::vector<BoardCell>& cells) {
    std::vector<BoardPos> out;
    for (const BoardCell& c : cells) out.push_back({c.posX, c.posY});
    return out;
}

inline std::vector<BoardPos> blockAt(const ClassicBoard& board) { return positions(board.blockCells()); }

inline std::vector<BoardPos> ghostAt(const ClassicBoard& board) { return positions(board.forecastCells()); }

// An Action-mode board (every type dealt, no rising rows) whose spawned blocks have the given
// types in order; the first one is already falling. Later spawns come from the seeded tail.
inline ClassicBoard actionBoardFalling(std::vector<std::uint32_t> types, bool forecast = false) {
    // The queue takes three draws, the first spawn a fourth: the queue is first-in first-out.
    while (types.size() < 4) types.push_back(0);
    ClassicSetup setup;
    setup.isActionMode = true;
    setup.forecastOn = forecast;
    ClassicBoard board(setup, ScriptedDraw(types));
    board.createBlockPool();
    board.takeEvents();
    return board;
}

// Fills visible row `row` with tile 9 except the listed columns.
inline void fillRow(ClassicBoard& board, int row, std::vector<int> holes = {}) {
    for (int c = 0; c < 10; ++c) {
        bool hole = false;
        for (int h : holes) hole = hole || h == c;
        if (!hole) board.placeCell(c, row, 9);
    }
}

inline int count(const std::vector<ClassicBoardEvent>& events, ClassicBoardEventKind kind) {
    int n = 0;
    for (const ClassicBoardEvent& e : events) n += e.kind == kind;
    return n;
}

inline std::vector<int> values(const std::vector<ClassicBoardEvent>& events, ClassicBoardEventKind kind) {
    std::vector<int> out;
    for (const ClassicBoardEvent& e : events) {
        if (e.kind == kind) out.push_back(e.value);
    }
    return out;
}

}  // namespace boardtest

// Readable failure messages for positions.
#include <ostream>
inline std::ostream& operator<<(std::ostream& os, const BoardPos& p) {
    return os << "(" << p.col << "," << p.row << ")";
}
