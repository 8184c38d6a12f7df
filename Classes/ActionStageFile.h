#pragma once
// One Action stage as its file "ActionData/action%d.plist" describes it: the pre-filled
// cells and the stage time.
//
// The files come with the app and are expected to be complete. What the loader does with a
// damaged one, so that a stage always starts and a broken entry never reaches the board:
// - an entry whose position lies off the visible board (columns 0-9, rows 0-17) or whose
//   colour is not a tile 0-9 is skipped, with a warning in the log;
// - a missing or unreadable file, or one without "cells", gives an empty board;
// - a missing or unreadable "time", or one outside kMinSeconds to kMaxSeconds, gives
//   kDefaultSeconds with a warning: a stage of hours would never end on screen, and one of a
//   few seconds cannot be played.
#include <string>
#include <vector>

namespace engine {
class Dictionary;
}

class ActionStageFile {
public:
    static constexpr float kDefaultSeconds = 90.0f;
    static constexpr double kMinSeconds = 10, kMaxSeconds = 3600;
    static constexpr int kTiles = 10;  // 0-8 block colours, 9 the rising-row grey

    struct StageCell {
        int column;
        int row;
        int tile;
        bool operator==(const StageCell&) const = default;
    };

    // "ActionData/action%d.plist" for `stage` (no leading zeros).
    static std::string pathFor(int stage);
    // Reads the stage's file from the assets.
    static ActionStageFile load(int stage);
    // Reads an already parsed root dictionary (null counts as a missing file).
    static ActionStageFile fromDictionary(const engine::Dictionary* root, const std::string& name);

    // In file order; two entries on one slot both appear, the later one wins the slot.
    const std::vector<StageCell>& cells() const { return cells_; }
    float stageSeconds() const { return seconds_; }
    int skippedEntries() const { return skipped_; }

private:
    std::vector<StageCell> cells_;
    float seconds_ = kDefaultSeconds;
    int skipped_ = 0;
};
