#pragma once
// The keys' and game controllers' own repeat of held commands, counted in whole frames (the
// game screens tick it from a per-frame timer, so a paused game holds it):
// - a press of Left, Right or a vertical command (SoftDrop, and 1010's Up and Down) steps at once;
// - a held side (Left or Right) steps again after the first delay, then at the repeat interval;
// - the last side pressed wins; releasing it hands back to the side still held, which steps
//   again after the first delay;
// - a held vertical command steps at the soft drop's interval from the press, whatever the sides
//   do: holding a side and tapping soft drop keeps the side moving; the last one pressed wins.
// A command held by several keys (the arrow and the d-pad) stays held until the last one is up.
// The on-screen buttons and gestures have timings of their own and do not come through here.
#include "GameBindings.h"

#include <optional>
#include <string>
#include <vector>

class KeyRepeat {
public:
    static bool repeats(GameCommand command);
    static bool isVertical(GameCommand command);

    // A key going down for a held command; the command steps at once (the caller does that).
    void press(const std::string& key, GameCommand command, const KeyTiming& timing);
    void release(const std::string& key, const KeyTiming& timing);
    void releaseAll();
    // One frame: the steps due in it, the side's first.
    std::vector<GameCommand> tick(const KeyTiming& timing);

    // The side that moves: Left, Right, or none.
    std::optional<GameCommand> side() const;
    bool softDropHeld() const { return !vertical_.empty(); }

private:
    struct Held {
        std::string key;
        GameCommand command;
    };
    std::vector<Held> sides_;     // in press order: the last one moves
    std::vector<Held> vertical_;  // in press order: the last one moves
    int sideWait_ = 0;            // frames to the side's next step
    int dropWait_ = 0;
};
