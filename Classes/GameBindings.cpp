/*
 * Holds which key and controller button triggers which command, and lets the player change them.
 * The player's choices are the source; the flat table used for lookups is rebuilt from them
 * together with the fixed and game-specific bindings. Both rebind and swap edit a copy and hand it
 * to setChoices, which checks the whole set and either installs it or leaves everything as it was.
 * Two commands may share a name as long as no game uses both.
 */
#include "GameBindings.h"

#include <algorithm>

namespace {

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
// refuses, so R still retries there. 1010's tray slots and Return are its own.
const std::vector<GameBindings::Binding>& ownBindings() {
    static const std::vector<GameBindings::Binding> own = {
        {GameCommand::Retry, "r"},
        {GameCommand::Pick1, "1", kGroupTenTen},
        {GameCommand::Pick2, "2", kGroupTenTen},
        {GameCommand::Pick3, "3", kGroupTenTen},
        {GameCommand::Place, "return", kGroupTenTen},
        {GameCommand::Place, "keypad enter", kGroupTenTen},
    };
    return own;
}

// Commands conflict only when their game masks share a bit. That is how the defaults can give
// "space" to Drop, Launch and Place at once.
bool overlap(GameCommand a, GameCommand b) {
    return (GameBindings::gamesOf(a) & GameBindings::gamesOf(b)) != 0;
}

}  // namespace

// Each field is limited on its own, and the original object stays unchanged.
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

// choices_ has to be filled first, because rebuild derives the lookup table from it.
GameBindings::GameBindings() : choices_(defaultChoices()) { rebuild(); }

// The set and order of commands here are the standard that setChoices enforces: a list lacking one
// of them is rejected, and an accepted list is stored in this order. A command absent from here
// cannot be rebound.
std::vector<GameBindings::Choice> GameBindings::defaultChoices() {
    using C = GameCommand;
    return {
        {C::Left, "left", "pad_dpleft"},
        {C::Right, "right", "pad_dpright"},
        {C::SoftDrop, "down", "pad_dpdown"},
        {C::Rotate, "up", "pad_a"},
        {C::RotateBack, "z", "pad_y"},
        {C::Drop, "space", "pad_b"},
        {C::Hold, "c", "pad_x"},
        {C::Launch, "space", "pad_a"},
        {C::FineAim, "left shift", "pad_righttrigger"},
        {C::Up, "up", "pad_dpup"},
        {C::Down, "down", "pad_dpdown"},
        {C::Place, "space", "pad_a"},
        {C::PutBack, "backspace", "pad_b"},
        {C::Pause, "p", "pad_start"},
    };
}

unsigned GameBindings::gamesOf(GameCommand command) {
    switch (command) {
        case GameCommand::SoftDrop:
        case GameCommand::Rotate:
        case GameCommand::RotateBack:
        case GameCommand::Drop:
        case GameCommand::Hold: return kGroupBlocks;
        case GameCommand::Launch:
        case GameCommand::FineAim: return kGroupBricks;
        case GameCommand::Up:
        case GameCommand::Down:
        case GameCommand::Pick1:
        case GameCommand::Pick2:
        case GameCommand::Pick3:
        case GameCommand::Place:
        case GameCommand::PutBack: return kGroupTenTen;
        // Left, Right, Pause, Restart, Quit, Back and Retry end up here, so a name given to one of
        // them conflicts with its use in every group.
        default: return kGroupAll;
    }
}

// Row order matters, because commandsFor reports matches in it: the player's choices come first,
// then the fixed bindings, then the game-specific ones.
std::vector<GameBindings::Binding> GameBindings::tableOf(const std::vector<Choice>& choices) {
    std::vector<Binding> table;
    for (const Choice& c : choices) {
        table.push_back({c.command, c.key, gamesOf(c.command)});
        table.push_back({c.command, c.pad, gamesOf(c.command)});
    }
    table.insert(table.end(), fixedBindings().begin(), fixedBindings().end());
    table.insert(table.end(), ownBindings().begin(), ownBindings().end());
    return table;
}

std::vector<GameBindings::Binding> GameBindings::defaults() { return tableOf(defaultChoices()); }

bool GameBindings::isReserved(const std::string& name) {
    // f11 has no row in the fixed table, so it needs its own test.
    if (name == "f11") return true;
    for (const Binding& b : fixedBindings())
        if (b.key == name) return true;
    return false;
}

// Depends on the games asked about: "1" is refused for PutBack, which shares a group with Pick1,
// but is free for Rotate. Retry is skipped so that "r" stays available to the player.
bool GameBindings::isFixedIn(const std::string& name, unsigned games) {
    if (isReserved(name)) return true;
    for (const Binding& b : ownBindings())
        if (b.key == name && b.command != GameCommand::Retry && (b.games & games)) return true;
    return false;
}

// A choice needs both slots filled, each with a name of its own kind. Since no slot can be empty,
// boundName can use an empty result to mean that the player does not bind this command.
bool GameBindings::usable(const Choice& c) {
    const unsigned games = gamesOf(c.command);
    return !c.key.empty() && !c.pad.empty() && !isPadName(c.key) && isPadName(c.pad) &&
           !isFixedIn(c.key, games) && !isFixedIn(c.pad, games);
}

void GameBindings::rebuild() { bindings_ = tableOf(choices_); }

std::string GameBindings::boundName(GameCommand command, Slot slot) const {
    for (const Choice& c : choices_)
        if (c.command == command) return slot == Slot::Key ? c.key : c.pad;
    return {};
}

// The command itself is left out, so its own names never count as a conflict. Several holders are
// possible: with the defaults, "space" for Left finds Drop, Launch and Place.
std::vector<GameCommand> GameBindings::holdersOf(const std::string& name, GameCommand command) const {
    std::vector<GameCommand> holders;
    for (const Choice& c : choices_)
        if (c.command != command && overlap(c.command, command) && (c.key == name || c.pad == name))
            holders.push_back(c.command);
    return holders;
}

// The order of the tests decides the outcome reported: "escape" for a controller slot is Reserved,
// not WrongKind. With the defaults, "space" for SoftDrop is Taken because Drop holds it, and
// nothing changes; swap is the call that resolves this.
GameBindings::Outcome GameBindings::rebind(GameCommand command, Slot slot, const std::string& name) {
    const std::string old = boundName(command, slot);
    if (old.empty()) return Outcome::Reserved;  // not a command the player binds
    if (old == name) return Outcome::Unchanged;
    if (isFixedIn(name, gamesOf(command))) return Outcome::Reserved;
    if (isPadName(name) != (slot == Slot::Pad)) return Outcome::WrongKind;
    if (!holdersOf(name, command).empty()) return Outcome::Taken;
    std::vector<Choice> changed = choices_;
    for (Choice& c : changed)
        if (c.command == command) (slot == Slot::Key ? c.key : c.pad) = name;
    return setChoices(changed) ? Outcome::Bound : Outcome::Reserved;
}

// Gives the name to the command and the command's old name to each conflicting holder. With the
// defaults, swapping Rotate to "space" leaves Drop on "up".
bool GameBindings::swap(GameCommand command, Slot slot, const std::string& name) {
    const std::string old = boundName(command, slot);
    if (old.empty() || old == name || isFixedIn(name, gamesOf(command)) ||
        isPadName(name) != (slot == Slot::Pad))
        return false;
    const std::vector<GameCommand> holders = holdersOf(name, command);
    std::vector<Choice> changed = choices_;
    for (Choice& c : changed) {
        std::string& field = slot == Slot::Key ? c.key : c.pad;
        if (c.command == command)
            field = name;
        else if (std::find(holders.begin(), holders.end(), c.command) != holders.end() && field == name)
            field = old;
    }
    // The old name can itself conflict in its new place. With the defaults, swapping Drop to
    // "left" would put Left on "space", which Launch and Place still use, so the result is false
    // and the bindings stay as they were.
    return setChoices(changed);
}

bool GameBindings::setChoices(const std::vector<Choice>& choices) {
    const std::vector<Choice> standard = defaultChoices();
    // Equal length, together with finding every standard command below, means that each command
    // occurs exactly once; a duplicate would leave another one missing.
    if (choices.size() != standard.size()) return false;
    // Kept in the options' order whatever order they came in.
    std::vector<Choice> ordered;
    for (const Choice& want : standard) {
        const auto it = std::find_if(choices.begin(), choices.end(),
                                     [&](const Choice& c) { return c.command == want.command; });
        if (it == choices.end() || !usable(*it)) return false;
        ordered.push_back(*it);
    }
    // No game hears one name for two commands.
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = i + 1; j < ordered.size(); ++j) {
            const Choice &a = ordered[i], &b = ordered[j];
            // Keys are compared only with keys and pads with pads, which is enough because usable
            // has already kept the two kinds in their own slots.
            if (overlap(a.command, b.command) && (a.key == b.key || a.pad == b.pad)) return false;
        }
    // Nothing is stored until all checks have passed. The rebuild must follow, or lookups would go
    // on using the old table.
    choices_ = std::move(ordered);
    rebuild();
    return true;
}

// One name can yield several commands: "escape" gives Pause and then Back, and the caller gets
// both in that order. An unbound name gives an empty list.
std::vector<GameCommand> GameBindings::commandsFor(const std::string& key, unsigned games) const {
    std::vector<GameCommand> commands;
    for (const Binding& b : bindings_)
        if (b.key == key && (b.games & games)) commands.push_back(b.command);
    return commands;
}

// Lists keys and controller buttons together, whatever the game. With the defaults, Place gives
// "space", "pad_a", "return" and "keypad enter".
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
        case GameCommand::RotateBack: return "rotate back";
        case GameCommand::Drop: return "drop";
        case GameCommand::Hold: return "hold";
        case GameCommand::Launch: return "launch";
        case GameCommand::FineAim: return "slow aim";
        case GameCommand::Pause: return "pause";
        case GameCommand::Restart: return "restart";
        case GameCommand::Quit: return "quit";
        case GameCommand::Back: return "back";
        case GameCommand::Retry: return "retry";
        case GameCommand::Up: return "up";
        case GameCommand::Down: return "down";
        case GameCommand::Pick1: return "pick 1";
        case GameCommand::Pick2: return "pick 2";
        case GameCommand::Pick3: return "pick 3";
        case GameCommand::Place: return "place";
        case GameCommand::PutBack: return "put back";
    }
    // Reached only by a value that matches none of the cases above.
    return "?";
}
