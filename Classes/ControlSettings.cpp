/*
 * Moves the three key timings and the commands' key and button names between engine::Settings and
 * the GameBindings singleton, which holds the live values. Both directions build the per-command
 * entries with storeKey, so changing its spelling would cut players off from what they have
 * stored. Reading hands GameBindings whole sets, so it can judge the names together.
 */
#include "ControlSettings.h"

#include <engine/Log.h>
#include <engine/Settings.h>

#include <cctype>

std::string ControlSettings::storeKey(GameCommand command, GameBindings::Slot slot) {
    std::string name = GameBindings::name(command);
    // "soft drop" becomes "SOFT_DROP"; the unsigned char cast is needed because std::toupper is
    // undefined for negative values.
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

    // Starting from the standard list gives each command without a stored name its standard one.
    std::vector<GameBindings::Choice> choices = GameBindings::defaultChoices();
    for (GameBindings::Choice& c : choices) {
        c.key = store.getString(storeKey(c.command, GameBindings::Slot::Key), c.key);
        c.pad = store.getString(storeKey(c.command, GameBindings::Slot::Pad), c.pad);
    }
    if (!bindings.setChoices(choices)) {
        engine::logWarn(
            "controls: the stored keys are incomplete or name one key twice; using the standard keys");
        bindings.resetChoices();
    }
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
    // The result is that of the flush; the values set above stay in GameBindings either way.
    return store.flush();
}
