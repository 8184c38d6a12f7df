#pragma once
// The commands every game screen understands and the one table binding them to key names.
//
// Keys arrive as the engine's key names (engine::KeyDispatcher); a game controller on the desktop
// arrives the same way, as "pad_..." names. The on-screen buttons and the gestures feed the same
// commands, so every source passes the same guards (GameScreen::runCommand).
#include <string>
#include <vector>

enum class GameCommand {
    Left,      // move left; repeats while held
    Right,     // move right; repeats while held
    SoftDrop,  // move down; repeats while held
    Rotate,
    Drop,  // hard drop
    Hold,
    Pause,    // opens the pause menu during play, closes it while it shows
    Restart,  // a new game, from the pause menu
    Quit,     // leave the game, from the pause menu
    Back,     // leave a result
    Retry,    // play the level or stage again, from a result
};

class GameBindings {
public:
    struct Binding {
        GameCommand command;
        std::string key;
    };

    // The table in use; a key bound to several commands offers them in table order.
    static GameBindings& instance();
    // Arrows, up rotate, space drop, C hold, Escape and P pause (Escape leaves a result); the
    // controller's d-pad (and left stick), A rotate, B drop, X hold, Start pause, Back as Escape.
    static std::vector<Binding> defaults();

    std::vector<GameCommand> commandsFor(const std::string& key) const;
    std::vector<std::string> keysFor(GameCommand command) const;
    const std::vector<Binding>& bindings() const { return bindings_; }
    void setBindings(std::vector<Binding> bindings) { bindings_ = std::move(bindings); }

    static const char* name(GameCommand command);

private:
    GameBindings() : bindings_(defaults()) {}
    std::vector<Binding> bindings_;
};
