#pragma once

#include <string>
#include <vector>

// What the 1010 board reports to its screen, in the order it happened. The board changes its
// own state; the screen plays the sounds, moves the sprites and updates the labels.
enum class TenTenEventKind {
    TrayDealt,     // three new pieces wait in the tray (they fade in)
    Picked,        // value: the tray slot whose piece was picked up
    Returned,      // value: the tray slot whose piece went back to the tray
    Fixed,         // value: the tray slot now empty; cellIds: the piece's new grid cells
    LinesCleared,  // value: the chain sound 1 to 8; cellIds: the cells of the full lines
    CellsRemoved,  // cellIds: grid cells gone at the end of a clear (or of a game left mid-clear)
    ScoreChanged,  // value: the new score
    GameOver,      // no tray piece fits anywhere, or the player quit: the game is finished
};

struct TenTenEvent {
    TenTenEventKind kind;
    int value = 0;
    std::vector<int> cellIds;

    // The sound this event plays ("Sound/..."), or an empty text for a silent event.
    std::string sound() const;
};
