#pragma once

// Helpers shared by the 1010 rule tests: scripted draws that deal chosen kinds, and boards
// drawn as text.

#include <array>
#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "TenTenBoard.h"

namespace tentest {

// The family draw order and first kinds, written out here so that the tests do not read them
// back from the code under test: {family index, first kind}.
struct KindDraw {
    int family;
    int first;
};
inline KindDraw kindDraw(int kind) {
    if (kind == 0) return {7, 0};
    if (kind <= 2) return {0, 1};
    if (kind <= 4) return {1, 3};
    if (kind <= 8) return {3, 5};
    if (kind <= 12) return {4, 9};
    if (kind <= 16) return {5, 13};
    if (kind <= 18) return {2, 17};
    return {6, 19};
}

// The draws that make selectType() return `kind`.
inline std::vector<std::uint32_t> drawsFor(int kind) {
    if (kind == 0) return {0, 7};  // first draw 0 (eight families), then the single cell
    const KindDraw k = kindDraw(kind);
    return {9998, static_cast<std::uint32_t>(k.family), static_cast<std::uint32_t>(kind - k.first)};
}

// Answers `script` in order, then a fixed-seed sequence.
inline TenTenBoard::RandomDraw scripted(std::vector<std::uint32_t> script, std::uint32_t seed = 11) {
    struct State {
        std::vector<std::uint32_t> script;
        std::size_t next = 0;
        std::mt19937 rng;
    };
    auto state = std::make_shared<State>(State{std::move(script), 0, std::mt19937(seed)});
    return
        [state] { return state->next < state->script.size() ? state->script[state->next++] : state->rng(); };
}

// Draws that deal the given kinds, tray after tray.
inline TenTenBoard::RandomDraw dealing(const std::vector<int>& kinds) {
    std::vector<std::uint32_t> script;
    for (int kind : kinds) {
        for (std::uint32_t v : drawsFor(kind)) script.push_back(v);
    }
    return scripted(script);
}

// Fills the grid from text, top row (row 9) first: '#' a cell, anything else empty.
inline void fill(TenTenBoard& board, const std::array<const char*, 10>& rows) {
    for (int line = 0; line < 10; ++line) {
        const std::string text = rows[line];
        for (int col = 0; col < 10 && col < static_cast<int>(text.size()); ++col) {
            if (text[col] == '#') board.placeCell(col, 9 - line, 1);
        }
    }
}

// The grid as text in the same form.
inline std::string picture(const TenTenBoard& board) {
    std::string out;
    for (int row = 9; row >= 0; --row) {
        for (int col = 0; col < 10; ++col) out += board.isFilled(col, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// A board in play: the tray holds `tray` (a negative kind: empty slot) and later trays deal
// `later`; the grid is filled from `rows`. Events of the set-up are dropped.
inline TenTenBoard boardWith(const std::array<const char*, 10>& rows, std::array<int, 3> tray,
                             const std::vector<int>& later = {}, int layoutOffset = 0) {
    std::vector<int> kinds = {0, 0, 0};  // the first tray of newGame() on the empty grid
    kinds.insert(kinds.end(), later.begin(), later.end());
    TenTenBoard board(layoutOffset, dealing(kinds));
    board.newGame();
    fill(board, rows);
    board.setTray(tray);
    board.takeEvents();
    return board;
}

// Picks the piece in `slot` and drops it with its anchor on (col, row).
inline void place(TenTenBoard& board, int slot, int col, int row) {
    const auto& piece = board.trayPiece(slot);
    if (!piece) return;
    board.pick(slot, board.centreForAnchor(piece->kind, col, row));
    board.drop();
}

inline std::vector<TenTenEventKind> kinds(const std::vector<TenTenEvent>& events) {
    std::vector<TenTenEventKind> out;
    for (const TenTenEvent& e : events) out.push_back(e.kind);
    return out;
}

}  // namespace tentest

inline std::ostream& operator<<(std::ostream& os, const GridSlot& s) {
    return os << "(" << s.col << "," << s.row << ")";
}
inline std::ostream& operator<<(std::ostream& os, const GridStep& s) {
    return os << "(" << s.dx << "," << s.dy << ")";
}
inline std::ostream& operator<<(std::ostream& os, const HalfOffset& s) {
    return os << "(" << s.x2 << "/2," << s.y2 << "/2)";
}
