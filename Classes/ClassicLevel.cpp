#include "ClassicLevel.h"

ClassicLevel ClassicLevel::initLevel(int level, bool isActionMode) {
    ClassicLevel p;
    if (isActionMode) {
        p.linesLeft = 10;
        p.fallInterval = 1.0f;
        return p;
    }
    p.linesLeft = level + 4;
    // Single precision on purpose: the fall timer takes a float period.
    p.fallInterval = level <= 18 ? 1.0f - 0.05f * static_cast<float>(level) : 0.1f;
    p.upBlockInterval = level <= 20 ? 2 * (25 - level) : 10;
    p.upBlockEvery = level <= 20 ? 40 - level : 20;
    return p;
}
