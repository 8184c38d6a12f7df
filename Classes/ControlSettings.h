#pragma once
// The player's controls in the settings store: the keys' first delay, repeat interval and
// soft-drop speed (in frames) and each command's key and controller button. read() puts what the
// store holds into GameBindings (at start-up); write() stores what GameBindings holds and
// flushes. Values out of range are brought into it; a set of names that is unusable or names one
// key twice in one game is ignored for the standard set (and logged), so a hand-edited file cannot
// leave a command without a key. Keys stored before some commands existed are kept, the new
// commands taking the names left free.
#include "GameBindings.h"

#include <string>
#include <vector>

class ControlSettings {
public:
    // Frames; apart from the names' keys below ("USER_DEF_KEY_SOFT_DROP" is the soft drop's key).
    static constexpr const char* kFirstDelayKey = "USER_DEF_REPEAT_FIRST_DELAY";
    static constexpr const char* kRepeatKey = "USER_DEF_REPEAT_INTERVAL";
    static constexpr const char* kSoftDropKey = "USER_DEF_SOFT_DROP_FRAMES";

    // "USER_DEF_KEY_LEFT", "USER_DEF_PAD_LEFT", ... for each command the player may change.
    static std::string storeKey(GameCommand command, GameBindings::Slot slot);

    static void read();
    static bool write();

private:
    struct StoredName {
        GameCommand command;
        GameBindings::Slot slot;
        std::string name;
    };
    static bool keepStoredNames(const std::vector<StoredName>& stored);
};
