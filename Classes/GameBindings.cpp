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
        // A screen refuses the commands it does not play, so a key bound to a placement command and
        // a falling-block one reaches the one the running game plays.
        {C::Up, "up"},
        {C::Up, "pad_dpup"},
        {C::Rotate, "up"},
        {C::Place, "pad_a"},
        {C::Rotate, "pad_a"},
        {C::Place, "space"},
        {C::Place, "return"},
        {C::Drop, "space"},
        {C::PutBack, "pad_b"},
        {C::Drop, "pad_b"},
        {C::Pick1, "1"},
        {C::Pick2, "2"},
        {C::Pick3, "3"},
        {C::Hold, "c"},
        {C::Hold, "pad_x"},
        // Putting a piece back comes first; then Pause before Back: Escape (and the controller's Back) opens and closes the pause menu
        // and leaves a result.
        {C::PutBack, "escape"},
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
        case GameCommand::Up: return "up";
        case GameCommand::Pick1: return "pick 1";
        case GameCommand::Pick2: return "pick 2";
        case GameCommand::Pick3: return "pick 3";
        case GameCommand::Place: return "place";
        case GameCommand::PutBack: return "put back";
    }
    return "?";
}
