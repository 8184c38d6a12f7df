/*
 * Counts whole ticks and derives the time left, the percentage and the end from that single count.
 */
#include "ActionStageClock.h"

#include <engine/Value.h>

#include <algorithm>
#include <cstdio>

ActionStageClock::ActionStageClock(float stageSeconds)
    : stageTime_(stageSeconds > 0.0f ? stageSeconds : 1.0f) {}

bool ActionStageClock::tick() {
    // Checked before counting, so ticks_ stops at the ending tick: a 2.5 second stage stops at 3.
    if (ended()) return false;
    ++ticks_;
    return ended();
}

float ActionStageClock::percentage() const {
    const float left = timeLeft();
    if (left <= 0.0f) return 0.0f;
    return std::clamp(100.0f * left / stageTime_, 0.0f, 100.0f);
}

std::string ActionStageClock::format(float seconds) {
    // 125 seconds shows as "2 : 05".
    const int whole = std::max(0, engine::saturatingInt(double(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%d : %02d", whole / 60, whole % 60);
    return text;
}
