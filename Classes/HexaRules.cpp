/*
 * Plain arithmetic on the removed count, the level and the combo, with no state.
 */
#include "HexaRules.h"

#include <cmath>

// Integer division: 49 removed cells give level 1, 50 give level 2.
int HexaRules::levelFor(int totalRemoved) { return totalRemoved / kCellsPerLevel + 1; }

int HexaRules::typeCountFor(int totalRemoved) {
    if (totalRemoved < 100) return 4;
    if (totalRemoved < 250) return 5;
    if (totalRemoved < 300) return 6;
    return 7;
}

float HexaRules::fallInterval(int level) {
    return level <= 18 ? 1.0f - 0.05f * static_cast<float>(level) : 0.1f;
}

int HexaRules::stepGain(int removed, int combo) {
    const float base = 10.0f * static_cast<float>(removed);
    // For 4 cells and combo 3: 40 + 12 = 52.
    return static_cast<int>(base + std::floor(base * static_cast<float>(combo) * 0.1f));
}
