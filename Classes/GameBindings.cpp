#include "GameBindings.h"

GameBindings& GameBindings::instance() {
    static GameBindings bindings;
    return bindings;
}

std::vector<GameBindings::Binding> GameBindings::defaults() {
    using C = GameCommand;
    return {
        {C::Left, "left"},
        {C::Left, "pad_dpleft"},
        {C::Right, "right"},
        {C::Right, "pad_dpright"},
        {C::SoftDrop, "down"},
        {C::SoftDrop, "pad_dpdown"},
        {C::Rotate, "up"},
        {C::Rotate, "pad_a"},
        {C::Drop, "space"},
        {C::Drop, "pad_b"},
        {C::Hold, "c"},
        {C::Hold, "pad_x"},
        // Pause before Back: Escape (and the controller's Back) opens and closes the pause menu
        // and leaves a result.
        {C::Pause, "escape"},
        {C::Pause, "p"},
        {C::Pause, "pad_start"},
        {C::Pause, "pad_back"},
        {C::Back, "escape"},
        {C::Back, "pad_back"},
    };
}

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
    }
    return "?";
}
