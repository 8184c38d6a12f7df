#pragma once

// The numbers of a Hexa game: how the removed-cell count sets the level and the colours dealt,
// the fall interval of a level, the gain of one clearing step and the combo cap.
class HexaRules {
public:
    static constexpr int kCellsPerLevel = 50;
    static constexpr int kMaxCombo = 20;
    static constexpr int kSpawnPoints = 2;
    // Seconds between a marking and its clearing, and between a clearing and the next check.
    static constexpr float kChainStepSeconds = 0.3f;

    // One level per 50 removed cells, from level 1.
    static int levelFor(int totalRemoved);
    // Colour types dealt: 4 below 100 removed cells, 5 up to 249, 6 up to 299, 7 from 300.
    static int typeCountFor(int totalRemoved);
    // 1.0 - 0.05 level seconds up to level 18, then 0.1. Set once when a game's board is built;
    // nothing re-times the fall during the game.
    static float fallInterval(int level);
    // Points for removing `removed` cells in a step counted with `combo`:
    // 10 n + floor(10 n combo 0.1), worked in single precision.
    static int stepGain(int removed, int combo);
};
