// Action stage files through to the stage clock: every file gives cells on the board and a stage
// that ends within the longest stage time.
#include "FuzzSupport.h"

#include "ActionStageClock.h"
#include "ActionStageFile.h"

#include <engine/PropertyList.h>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpEngine();
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    // The parse result goes in unchecked, so fromDictionary must give a usable stage for whatever
    // the parser returns.
    const ActionStageFile stage =
        ActionStageFile::fromDictionary(engine::PropertyList::parseDictionary(xml), "fuzz");
    for (const auto& cell : stage.cells())
        fuzz::require(cell.column >= 0 && cell.column <= 9 && cell.row >= 0 && cell.row <= 17 &&
                          cell.tile >= 0 && cell.tile < ActionStageFile::kTiles,
                      "cells stay on the board");
    const float seconds = stage.stageSeconds();
    // A NaN fails both comparisons, so it is caught here before the clock is built from it.
    fuzz::require(seconds >= ActionStageFile::kMinSeconds && seconds <= ActionStageFile::kMaxSeconds,
                  "the stage time is within range");
    ActionStageClock clock(seconds);
    int ticks = 0;
    // tick() gives true once the stage has ended. Only ticks that leave it running are counted,
    // and the bound turns a clock that never ends into a failure instead of a hang.
    while (!clock.tick()) {
        fuzz::require(++ticks <= int(ActionStageFile::kMaxSeconds) + 1, "the stage ends");
        fuzz::require(ActionStageClock::format(clock.timeLeft()).size() < 16, "the label stays short");
    }
    // The comparison is exact: a tiny remainder would fail.
    fuzz::require(clock.percentage() == 0.0f, "an ended stage shows an empty bar");
    fuzz::drainPool();
    return 0;
}
