#pragma once

#include <span>

// A (column, row) pair on the square board; row 0 is the bottom.
struct BoardPos {
    int col = 0;
    int row = 0;
    friend bool operator==(const BoardPos&, const BoardPos&) = default;
};

// The nine block types of the falling-block games: their cells at spawn, the fixed per-type
// rotation table and the first Classic level that deals them. Pure data; types are 0 to 8.
class ClassicBlockShapes {
public:
    static constexpr int kTypeCount = 9;

    // Whether `type` names one of the nine types.
    static bool isValidType(int type) { return type >= 0 && type < kTypeCount; }

    // The spawn cells in spawn order (first, second, third cell); 1 to 3 entries.
    // An invalid type has no cells.
    static std::span<const BoardPos> spawnCells(int type);

    static int cellCount(int type) { return static_cast<int>(spawnCells(type).size()); }

    // The deltas added to the first, second and third cell for the clockwise quarter turn from
    // orientation k (0-3, taken modulo 4) to k + 1. Type 0 (a single cell) has no entries.
    static std::span<const BoardPos> rotationDeltas(int type, int k);

    // The Classic level from which `type` is dealt (Action mode deals every type from the start).
    static int firstClassicLevel(int type);
};
