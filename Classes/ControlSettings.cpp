/*
 * Moves the player's key timing and command names between the settings store and the GameBindings
 * singleton. Loading overlays the stored names on the standard set and offers the result as a
 * whole. If that is refused, the stored names are either replayed one by one over the standard set
 * or dropped for it. Loading and saving both build their keys with storeKey(), so its spelling
 * decides whether settings already on disk are found again.
 */
#include "ControlSettings.h"

#include <engine/Log.h>
#include <engine/Settings.h>

#include <algorithm>
#include <cctype>

// The key comes from the command's name, so renaming a command cuts it off from its stored entry.
// The cast to unsigned char is needed because toupper() is undefined for negative values.
std::string ControlSettings::storeKey(GameCommand command, GameBindings::Slot slot) {
    std::string name = GameBindings::name(command);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return (slot == GameBindings::Slot::Key ? "USER_DEF_KEY_" : "USER_DEF_PAD_") + name;
}

void ControlSettings::read() {
    engine::Settings& store = engine::Settings::instance();
    GameBindings& bindings = GameBindings::instance();
    KeyTiming timing;
    timing.firstDelay = store.getInt(kFirstDelayKey, KeyTiming::kFirstDelay.standard);
    timing.repeat = store.getInt(kRepeatKey, KeyTiming::kRepeat.standard);
    timing.softDrop = store.getInt(kSoftDropKey, KeyTiming::kSoftDrop.standard);
    bindings.setTiming(timing);

    std::vector<GameBindings::Choice> choices = GameBindings::defaultChoices();
    // The commands of the first controls page; the others came later.
    const std::vector<GameCommand> first = {GameCommand::Left,   GameCommand::Right, GameCommand::SoftDrop,
                                            GameCommand::Rotate, GameCommand::Drop,  GameCommand::Hold,
                                            GameCommand::Pause};
    bool firstStored = true, laterMissing = false;
    std::vector<StoredName> storedNames;
    for (GameBindings::Choice& c : choices) {
        // One missing early name rules out the rescue below, since the store then holds no
        // complete first set.
        const bool early = std::find(first.begin(), first.end(), c.command) != first.end();
        for (GameBindings::Slot slot : {GameBindings::Slot::Key, GameBindings::Slot::Pad}) {
            const std::string key = storeKey(c.command, slot);
            std::string& name = slot == GameBindings::Slot::Key ? c.key : c.pad;
            if (store.hasKey(key)) {
                // A slot without an entry keeps its standard name in the set offered to
                // setChoices(), but is left out of storedNames.
                name = store.getString(key, name);
                storedNames.push_back({c.command, slot, name});
            } else if (early)
                firstStored = false;
            else
                laterMissing = true;
        }
    }
    if (bindings.setChoices(choices)) return;
    // A whole set stored before the later commands existed: the player's names are kept, and a
    // new command whose standard name one of them took gets that command's old one instead.
    if (firstStored && laterMissing && keepStoredNames(storedNames)) {
        engine::logInfo("controls: the stored keys are kept; new commands took the keys left free");
        return;
    }
    engine::logWarn(
        "controls: the stored keys are incomplete or name one key twice; using the standard keys");
    bindings.resetChoices();
}

// Each name is applied to the result of the ones before it. When a name is taken, the swap hands
// its holder the name this command has at that moment. Any other failure puts the standard set
// back, so no half-applied mixture remains.
bool ControlSettings::keepStoredNames(const std::vector<StoredName>& stored) {
    GameBindings& bindings = GameBindings::instance();
    bindings.resetChoices();
    for (const StoredName& n : stored) {
        const GameBindings::Outcome outcome = bindings.rebind(n.command, n.slot, n.name);
        if (outcome == GameBindings::Outcome::Bound || outcome == GameBindings::Outcome::Unchanged) continue;
        if (outcome == GameBindings::Outcome::Taken && bindings.swap(n.command, n.slot, n.name)) continue;
        bindings.resetChoices();
        return false;
    }
    return true;
}
bool ControlSettings::write() {
    engine::Settings& store = engine::Settings::instance();
    const GameBindings& bindings = GameBindings::instance();
    store.setInt(kFirstDelayKey, bindings.timing().firstDelay);
    store.setInt(kRepeatKey, bindings.timing().repeat);
    store.setInt(kSoftDropKey, bindings.timing().softDrop);
    for (const GameBindings::Choice& c : bindings.choices()) {
        store.setString(storeKey(c.command, GameBindings::Slot::Key), c.key);
        store.setString(storeKey(c.command, GameBindings::Slot::Pad), c.pad);
    }
    return store.flush();
}
