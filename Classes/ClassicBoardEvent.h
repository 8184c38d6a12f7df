#pragma once

#include <vector>

// What the square board reports to its screen, in the order it happened. The board changes its
// own state; the screen plays the sounds, runs the animations and updates the labels.
enum class ClassicBoardEventKind {
    Spawned,         // value: the type now falling (2 points already added)
    PreviewChanged,  // the queue or the held type changed: redraw the preview
    HoldShown,       // a hold happened: show the hold picture
    HoldHidden,      // a landing: hide the hold picture
    Moved,           // one column sideways
    Rotated,         // a quarter turn (type 0: nothing moved, but it counts)
    Stepped,         // a fall step ran: the block moved down one row or landed
    HardDropped,     // a hard drop moved the block to rest (the landing follows): board bounce
    Landed,          // cellIds: the cells just written into the board (scale pulse)
    CellsReplaced,   // cellIds: filled cells a landing wrote over (their sprites must go)
    LineCleared,     // value: the visible row removed (particles there; show linesLeft)
    Combo,           // value: comboCount after this clearing landing (combo picture)
    Achievement,     // value: combo achievement 1 to 4 (reached 3, 5, 10, 15 combos)
    ScoreChanged,    // value: the new score
    RowsRose,        // value: how many rows rose from the bottom
    LevelCleared,    // value: h, the highest filled row; 340 - 20 h already added to the score
    GameOver,        // a spawn found its slots filled; the block stays drawn over the stack
};

struct ClassicBoardEvent {
    ClassicBoardEventKind kind;
    int value = 0;
    std::vector<int> cellIds;

    // The sound this event plays ("Sound/..."), or nullptr for a silent event.
    const char* sound() const;
};
