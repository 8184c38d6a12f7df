#pragma once

#include <vector>

#include "HexaCell.h"

// What the Hexa board reports to its screen, in the order it happened. The board changes its
// own state; the screen plays the sounds, runs the animations and updates the labels.
enum class HexaEventKind {
    Spawned,         // a piece falls (2 points already added)
    PreviewChanged,  // the queue of the next two pieces moved on: redraw the preview
    Moved,           // one column sideways
    Rotated,         // the piece's colours cycled
    Stepped,         // a fall step ran: the piece moved down one row or landed
    HardDropped,     // a hard drop moved the piece to rest (the landing follows): board bounce
    Landed,          // cells: the piece as written into the board (scale pulse)
    PurgeTextures,   // one removal check in three: drop unused textures
    StepScheduled,   // call runChainStep() after HexaRules::kChainStepSeconds
    Combo,           // value: comboCount of this removal step, 2 or more (combo picture)
    Cleared,         // cells: the removed cells as they were (type and slot; explosions)
    ScoreChanged,    // value: the new score
    LevelRose,       // value: the new level; call createBlockPool() when its banner ends
    GameOver,        // a spawn found a slot filled; the piece stays drawn over the stack
};

struct HexaEvent {
    HexaEventKind kind;
    int value = 0;
    std::vector<HexaCell> cells;

    // The sound this event plays ("Sound/..."), or nullptr for a silent event.
    const char* sound() const;
};
