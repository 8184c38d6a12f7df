#pragma once
// The commands every game screen understands, the one table binding them to key names, and how
// the keys repeat held commands.
//
// Keys arrive as the engine's key names (engine::KeyDispatcher); a game controller on the desktop
// arrives the same way, as "pad_..." names. The on-screen buttons and the gestures feed the same
// commands, so every source passes the same guards (GameScreen::runCommand).
//
// The play commands and Pause have one key and one controller button each, which the player may
// change (ControlSettings keeps them); Escape and the controller's Back are fixed: they open and
// close the pause menu and leave a result in every game. The placement commands (Up, Pick1-3,
// Place, PutBack) are bound by the placement game itself (_1010 reads the names its own way).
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
    // Placement games (a piece taken from a tray and put on a grid):
    Up,     // move the piece in hand up
    Pick1,  // take the piece of tray slot 1, 2 or 3
    Pick2,
    Pick3,
    Place,    // put the piece in hand down (or take the chosen one)
    PutBack,  // return the piece in hand to the tray
};

// How keys and controller buttons repeat held commands, in frames of 1/60 s.
struct KeyTiming {
    struct Range {
        int min, max, standard;
    };
    // The first delay before a held side repeats: 67 to 500 ms, 167 by default.
    static constexpr Range kFirstDelay{4, 30, 10};
    // The side's repeat interval after it: 17 to 200 ms, 50 by default.
    static constexpr Range kRepeat{1, 12, 3};
    // One row of soft drop: 17 to 83 ms. Always faster than the fastest fall (a row every 0.1 s).
    static constexpr Range kSoftDrop{1, 5, 3};

    int firstDelay = kFirstDelay.standard;
    int repeat = kRepeat.standard;
    int softDrop = kSoftDrop.standard;

    // Each value brought into its range.
    KeyTiming clamped() const;
    bool operator==(const KeyTiming& o) const {
        return firstDelay == o.firstDelay && repeat == o.repeat && softDrop == o.softDrop;
    }
};

class GameBindings {
public:
    struct Binding {
        GameCommand command;
        std::string key;
    };
    // Where a command's name sits: its keyboard key or its controller button.
    enum class Slot { Key, Pad };
    struct Choice {
        GameCommand command;
        std::string key;  // a key name
        std::string pad;  // a "pad_..." name
    };

    // The table in use; a key bound to several commands offers them in table order.
    static GameBindings& instance();
    // Arrows, up rotate, space drop, C hold, P pause; the controller's d-pad (and left stick), A
    // rotate, B drop, X hold, Start pause. Then the fixed names: Escape and Back.
    static std::vector<Binding> defaults();
    static std::vector<Choice> defaultChoices();
    // The names no choice may take: Escape and the controller's Back (fixed), and F11 (the
    // desktop's full-screen key, which the game never hears).
    static bool isReserved(const std::string& name);
    static bool isPadName(const std::string& name) { return name.rfind("pad_", 0) == 0; }

    std::vector<GameCommand> commandsFor(const std::string& key) const;
    std::vector<std::string> keysFor(GameCommand command) const;
    const std::vector<Binding>& bindings() const { return bindings_; }

    // The player's choices, one row per command that can be changed, in the options' order.
    const std::vector<Choice>& choices() const { return choices_; }
    std::string boundName(GameCommand command, Slot slot) const;
    // Puts `name` on `command`'s slot (a key name in the key slot, a "pad_" name in the pad
    // slot). Refused, changing nothing, when the name is reserved, of the wrong kind, or held by
    // another command.
    bool rebind(GameCommand command, Slot slot, const std::string& name);
    // A whole set of choices (read from the settings): refused unless it has every command once,
    // each with a usable key and controller button, no name twice.
    bool setChoices(const std::vector<Choice>& choices);
    void resetChoices() { setChoices(defaultChoices()); }
    // The standard choices and timing.
    void reset() {
        resetChoices();
        timing_ = KeyTiming{};
    }

    const KeyTiming& timing() const { return timing_; }
    void setTiming(const KeyTiming& timing) { timing_ = timing.clamped(); }

    static const char* name(GameCommand command);

private:
    GameBindings();
    static bool usable(const Choice& c);
    void rebuild();

    std::vector<Choice> choices_;
    std::vector<Binding> bindings_;
    KeyTiming timing_;
};
