/*
 * Holds the piece shapes as constant tables and answers lookups by kind from them. kKinds is the
 * one source of the cells; kFootprints is derived from it at compile time by turning half-cell
 * offsets into grid steps, so the drawn cells and the tested slots cannot drift apart.
 * selectType() picks a kind through the separate table kFamilies, whose first kinds and counts
 * must match the row order of kKinds.
 */
#include "TblockShapes.h"

#include <array>

namespace {

using Family = TblockShapes::Family;

// Entries of cells beyond count stay (0, 0), which would read as a cell at the centre, so readers
// must stop at count.
struct KindRow {
    Family family;
    int image;
    int count;
    std::array<HalfOffset, TblockShapes::kMaxCells> cells;
};

// Offsets in half cells. The corner family has its four orientations: each one misses a
// different corner of the 2 x 2 square (top right, top left, bottom left, bottom right).
constexpr KindRow kKinds[TblockShapes::kKindCount] = {
    {Family::Single, 1, 1, {{{0, 0}}}},
    {Family::Domino, 2, 2, {{{-1, 0}, {1, 0}}}},
    {Family::Domino, 2, 2, {{{0, -1}, {0, 1}}}},
    {Family::StraightThree, 3, 3, {{{2, 0}, {0, 0}, {-2, 0}}}},
    {Family::StraightThree, 3, 3, {{{0, 2}, {0, 0}, {0, -2}}}},
    {Family::Corner, 4, 3, {{{-1, 1}, {-1, -1}, {1, -1}}}},
    {Family::Corner, 4, 3, {{{1, 1}, {1, -1}, {-1, -1}}}},
    {Family::Corner, 4, 3, {{{-1, 1}, {1, 1}, {1, -1}}}},
    {Family::Corner, 4, 3, {{{-1, 1}, {1, 1}, {-1, -1}}}},
    {Family::Hook, 5, 3, {{{-1, 2}, {1, 0}, {1, -2}}}},
    {Family::Hook, 5, 3, {{{-2, -1}, {0, -1}, {2, 1}}}},
    {Family::Hook, 5, 3, {{{-1, 2}, {-1, 0}, {1, -2}}}},
    {Family::Hook, 5, 3, {{{-2, -1}, {0, 1}, {2, 1}}}},
    {Family::MirroredHook, 6, 3, {{{1, 2}, {-1, 0}, {-1, -2}}}},
    {Family::MirroredHook, 6, 3, {{{-2, 1}, {0, 1}, {2, -1}}}},
    {Family::MirroredHook, 6, 3, {{{-1, -2}, {1, 0}, {1, 2}}}},
    {Family::MirroredHook, 6, 3, {{{-2, 1}, {0, -1}, {2, -1}}}},
    {Family::Vee, 7, 3, {{{-2, -1}, {0, 1}, {2, -1}}}},
    {Family::Vee, 7, 3, {{{-2, 1}, {0, -1}, {2, 1}}}},
    {Family::Diagonal, 8, 3, {{{-2, 2}, {0, 0}, {2, -2}}}},
    {Family::Diagonal, 8, 3, {{{2, 2}, {0, 0}, {-2, -2}}}},
};

// Single must stay last: selectType() leaves it out by shortening the range of the family draw by
// one.
constexpr TblockShapes::FamilyRow kFamilies[TblockShapes::kFamilyCount] = {
    {Family::Domino, 1, 2}, {Family::StraightThree, 3, 2}, {Family::Vee, 17, 2},      {Family::Corner, 5, 4},
    {Family::Hook, 9, 4},   {Family::MirroredHook, 13, 4}, {Family::Diagonal, 19, 2}, {Family::Single, 0, 1},
};

// In C++ -1 % 2 is -1, so the test compares with 0 and not with 1.
constexpr bool odd(int v) { return v % 2 != 0; }

// One odd offset settles it, since within a row the offsets of an axis are all odd or all even.
constexpr bool halfAxis(const KindRow& k, bool xAxis) {
    for (int i = 0; i < k.count; ++i) {
        if (odd(xAxis ? k.cells[i].x2 : k.cells[i].y2)) return true;
    }
    return false;
}

// offset + 1/2 truncated toward zero on a half axis, the offset itself on a whole one.
constexpr int step(int twice, bool half) {
    if (!half) return twice / 2;
    // -1 gives 0 and 1 gives 1, so the two cells of kind 1 take the column steps 0 and 1 from the
    // anchor.
    return (twice + 1) / 2;
}

using Footprints = std::array<std::array<GridStep, TblockShapes::kMaxCells>, TblockShapes::kKindCount>;

constexpr Footprints makeFootprints() {
    Footprints out{};
    for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
        const KindRow& k = kKinds[kind];
        const bool hx = halfAxis(k, true), hy = halfAxis(k, false);
        for (int i = 0; i < k.count; ++i) out[kind][i] = {step(k.cells[i].x2, hx), step(k.cells[i].y2, hy)};
    }
    return out;
}

constexpr Footprints kFootprints = makeFootprints();

}  // namespace

std::span<const HalfOffset> TblockShapes::cellOffsets(int kind) {
    if (!isValidKind(kind)) return {};
    return {kKinds[kind].cells.data(), static_cast<std::size_t>(kKinds[kind].count)};
}

std::span<const GridStep> TblockShapes::footprint(int kind) {
    if (!isValidKind(kind)) return {};
    return {kFootprints[kind].data(), static_cast<std::size_t>(kKinds[kind].count)};
}

bool TblockShapes::halfOnX(int kind) { return isValidKind(kind) && halfAxis(kKinds[kind], true); }

bool TblockShapes::halfOnY(int kind) { return isValidKind(kind) && halfAxis(kKinds[kind], false); }

int TblockShapes::imageNumber(int kind) { return isValidKind(kind) ? kKinds[kind].image : 0; }

TblockShapes::Family TblockShapes::family(int kind) {
    return isValidKind(kind) ? kKinds[kind].family : Family::Single;
}

std::span<const TblockShapes::FamilyRow> TblockShapes::families() { return kFamilies; }

int TblockShapes::selectType(const std::function<std::uint32_t()>& draw) {
    // v runs from 0 to 99. Draws of 1600, 3 and 6 give v = 16, so seven families; 3 % 7 is the
    // Corner row, and 5 + 6 % 4 makes kind 7.
    const std::uint32_t v = (draw() % 9999) / 100;
    const std::uint32_t familyCount = v > 15 ? kFamilyCount - 1 : kFamilyCount;
    const FamilyRow& row = kFamilies[draw() % familyCount];
    if (row.kinds == 1) return row.firstKind;
    return row.firstKind + static_cast<int>(draw() % static_cast<std::uint32_t>(row.kinds));
}
