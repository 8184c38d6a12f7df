/*
 * Maps key and controller button names to game commands and lets the player replace part of that
 * map. The choices are the source, and the lookup table is rebuilt from them, followed by the
 * fixed names and the result names. Every change goes through setChoices, which checks the whole
 * set before storing anything, so a refused change leaves both choices and table as they were.
 * Lookups scan the table in order, and that order decides which command a shared key offers first.
 */
#include "GameBindings.h"

#include <algorithm>

namespace {

// std::clamp needs min not above max, which the three ranges in KeyTiming keep. A first delay of
// 40 becomes 30, a repeat of 0 becomes 1.
int clampTo(int value, const KeyTiming::Range& r) { return std::clamp(value, r.min, r.max); }

// Pause before Back: Escape (and the controller's Back) opens and closes the pause menu and
// leaves a result.
const std::vector<GameBindings::Binding>& fixedBindings() {
    static const std::vector<GameBindings::Binding> fixed = {
        {GameCommand::Pause, "escape"},
        {GameCommand::Pause, "pad_back"},
        {GameCommand::Back, "escape"},
        {GameCommand::Back, "pad_back"},
    };
    return fixed;
}

// R retries a result. Not reserved: a player may give R to a play command too, which a result
// refuses, so R still retries there.
const std::vector<GameBindings::Binding>& resultBindings() {
    static const std::vector<GameBindings::Binding> result = {{GameCommand::Retry, "r"}};
    return result;
}

}  // namespace

KeyTiming KeyTiming::clamped() const {
    KeyTiming t;
    t.firstDelay = clampTo(firstDelay, kFirstDelay);
    t.repeat = clampTo(repeat, kRepeat);
    t.softDrop = clampTo(softDrop, kSoftDrop);
    return t;
}

GameBindings& GameBindings::instance() {
    static GameBindings bindings;
    return bindings;
}

// The choices must be filled before rebuild reads them. The timing starts from its own member
// defaults.
GameBindings::GameBindings() : choices_(defaultChoices()) { rebuild(); }

std::vector<GameBindings::Choice> GameBindings::defaultChoices() {
    using C = GameCommand;
    return {
        {C::Left, "left", "pad_dpleft"},     {C::Right, "right", "pad_dpright"},
        {C::SoftDrop, "down", "pad_dpdown"}, {C::Rotate, "up", "pad_a"},
        {C::Drop, "space", "pad_b"},         {C::Hold, "c", "pad_x"},
        {C::Pause, "p", "pad_start"},
    };
}

// Builds the same order as rebuild, but from the standard choices, so it does not show what the
// player has changed. Keep the two in step.
std::vector<GameBindings::Binding> GameBindings::defaults() {
    std::vector<Binding> table;
    for (const Choice& c : defaultChoices()) {
        table.push_back({c.command, c.key});
        table.push_back({c.command, c.pad});
    }
    table.insert(table.end(), fixedBindings().begin(), fixedBindings().end());
    table.insert(table.end(), resultBindings().begin(), resultBindings().end());
    return table;
}

bool GameBindings::isReserved(const std::string& name) {
    if (name == "f11") return true;
    // The result names are left out on purpose: "r" stays free for a play command, and
    // commandsFor("r") then lists that command before Retry.
    for (const Binding& b : fixedBindings())
        if (b.key == name) return true;
    return false;
}

// The prefix test keeps the two slots apart: "pad_a" is refused as a key and "space" as a
// controller button. Empty names are refused too, so no command can end up without a key or a
// button.
bool GameBindings::usable(const Choice& c) {
    return !c.key.empty() && !c.pad.empty() && !isPadName(c.key) && isPadName(c.pad) && !isReserved(c.key) &&
           !isReserved(c.pad);
}

// Refills the vector that bindings() hands out by reference, so iterators and element references
// taken from it earlier are no longer valid.
void GameBindings::rebuild() {
    bindings_.clear();
    for (const Choice& c : choices_) {
        bindings_.push_back({c.command, c.key});
        bindings_.push_back({c.command, c.pad});
    }
    bindings_.insert(bindings_.end(), fixedBindings().begin(), fixedBindings().end());
    bindings_.insert(bindings_.end(), resultBindings().begin(), resultBindings().end());
}

std::string GameBindings::boundName(GameCommand command, Slot slot) const {
    for (const Choice& c : choices_)
        if (c.command == command) return slot == Slot::Key ? c.key : c.pad;
    // Commands without a choice row, such as Back or Retry, give an empty name even though keysFor
    // finds their keys.
    return {};
}

// Works on a copy, so a refusal costs nothing. Two commands cannot trade keys in two direct calls:
// giving Left the key "right" fails while Right still holds it, so one of them must move to a free
// name first. Giving a command the name it already has succeeds.
bool GameBindings::rebind(GameCommand command, Slot slot, const std::string& name) {
    std::vector<Choice> changed = choices_;
    bool found = false;
    for (Choice& c : changed) {
        if (c.command != command) continue;
        (slot == Slot::Key ? c.key : c.pad) = name;
        found = true;
    }
    // A command with no row of its own leaves found false and is refused without reaching
    // setChoices.
    return found && setChoices(changed);
}

bool GameBindings::setChoices(const std::vector<Choice>& choices) {
    const std::vector<Choice> standard = defaultChoices();
    // Equal size plus finding every standard command below means each appears exactly once,
    // because the standard commands are all different; a repeated command would leave another one
    // missing.
    if (choices.size() != standard.size()) return false;
    std::vector<std::string> names;
    for (const Choice& want : standard) {
        const auto it = std::find_if(choices.begin(), choices.end(),
                                     [&](const Choice& c) { return c.command == want.command; });
        if (it == choices.end() || !usable(*it)) return false;
        names.push_back(it->key);
        names.push_back(it->pad);
    }
    // Sorting puts equal names side by side, so one pass over neighbours finds any name used
    // twice.
    std::sort(names.begin(), names.end());
    if (std::adjacent_find(names.begin(), names.end()) != names.end()) return false;
    // Kept in the options' order whatever order they came in.
    std::vector<Choice> ordered;
    for (const Choice& want : standard)
        ordered.push_back(*std::find_if(choices.begin(), choices.end(),
                                        [&](const Choice& c) { return c.command == want.command; }));
    choices_ = std::move(ordered);
    rebuild();
    return true;
}

// "escape" gives Pause, then Back; an unbound name gives an empty list. The caller has to try the
// commands in this order.
std::vector<GameCommand> GameBindings::commandsFor(const std::string& key) const {
    std::vector<GameCommand> commands;
    for (const Binding& b : bindings_)
        if (b.key == key) commands.push_back(b.command);
    return commands;
}

std::vector<std::string> GameBindings::keysFor(GameCommand command) const {
    std::vector<std::string> keys;
    for (const Binding& b : bindings_)
        if (b.command == command) keys.push_back(b.key);
    return keys;
}

const char* GameBindings::name(GameCommand command) {
    switch (command) {
        case GameCommand::Left: return "left";
        case GameCommand::Right: return "right";
        case GameCommand::SoftDrop: return "soft drop";
        case GameCommand::Rotate: return "rotate";
        case GameCommand::Drop: return "drop";
        case GameCommand::Hold: return "hold";
        case GameCommand::Pause: return "pause";
        case GameCommand::Restart: return "restart";
        case GameCommand::Quit: return "quit";
        case GameCommand::Back: return "back";
        case GameCommand::Retry: return "retry";
        case GameCommand::Up: return "up";
        case GameCommand::Pick1: return "pick 1";
        case GameCommand::Pick2: return "pick 2";
        case GameCommand::Pick3: return "pick 3";
        case GameCommand::Place: return "place";
        case GameCommand::PutBack: return "put back";
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new command lacks a name.
    return "?";
}
