#pragma once

// The per-level parameters of the square board. A new board is built for every level, so
// they never change within one.
struct ClassicLevel {
    int linesLeft = 0;         // lines to clear: level + 4 in Classic mode, 10 in Action mode
    float fallInterval = 1.f;  // seconds between two fall steps
    int upBlockInterval = 0;   // seconds between two timed rising rows (Classic mode; 0 in Action)
    int upBlockEvery = 0;      // spawns between two counted rising rows (Classic mode; 0 in Action)

    static ClassicLevel initLevel(int level, bool isActionMode);

    // How many rows one rising-row event inserts at `level`. Draws from `draw` only on the
    // levels whose count is random (6 to 15: one draw; 21 and above: one draw).
    template <class Draw>
    static int risingRowCount(int level, Draw&& draw) {
        if (level <= 5) return 1;
        if (level <= 15) return 1 + static_cast<int>(draw() & 1u);
        if (level <= 20) return 2;
        return 1 + static_cast<int>(draw() % 3u);
    }
};
