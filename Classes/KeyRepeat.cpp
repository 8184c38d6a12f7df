#include "KeyRepeat.h"

#include <algorithm>

bool KeyRepeat::repeats(GameCommand command) {
    return command == GameCommand::Left || command == GameCommand::Right || isVertical(command);
}

bool KeyRepeat::isVertical(GameCommand command) {
    return command == GameCommand::SoftDrop || command == GameCommand::Up || command == GameCommand::Down;
}

void KeyRepeat::press(const std::string& key, GameCommand command, const KeyTiming& timing) {
    if (isVertical(command)) {
        vertical_.erase(
            std::remove_if(vertical_.begin(), vertical_.end(), [&](const Held& h) { return h.key == key; }),
            vertical_.end());
        vertical_.push_back({key, command});
        dropWait_ = timing.softDrop;
        return;
    }
    if (!repeats(command)) return;
    // A second press without a release (two sources of one name) moves the key to the end.
    sides_.erase(std::remove_if(sides_.begin(), sides_.end(), [&](const Held& h) { return h.key == key; }),
                 sides_.end());
    sides_.push_back({key, command});
    sideWait_ = timing.firstDelay;
}

void KeyRepeat::release(const std::string& key, const KeyTiming& timing) {
    vertical_.erase(
        std::remove_if(vertical_.begin(), vertical_.end(), [&](const Held& h) { return h.key == key; }),
        vertical_.end());
    const std::optional<GameCommand> before = side();
    sides_.erase(std::remove_if(sides_.begin(), sides_.end(), [&](const Held& h) { return h.key == key; }),
                 sides_.end());
    const std::optional<GameCommand> after = side();
    // The other side takes over as if pressed, without the step at once: the piece does not jump
    // back the moment the newer key comes up.
    if (after && after != before) sideWait_ = timing.firstDelay;
}

void KeyRepeat::releaseAll() {
    sides_.clear();
    vertical_.clear();
}

std::vector<GameCommand> KeyRepeat::tick(const KeyTiming& timing) {
    std::vector<GameCommand> steps;
    if (!sides_.empty() && --sideWait_ <= 0) {
        steps.push_back(sides_.back().command);
        sideWait_ = timing.repeat;
    }
    if (!vertical_.empty() && --dropWait_ <= 0) {
        steps.push_back(vertical_.back().command);
        dropWait_ = timing.softDrop;
    }
    return steps;
}

std::optional<GameCommand> KeyRepeat::side() const {
    if (sides_.empty()) return std::nullopt;
    return sides_.back().command;
}
