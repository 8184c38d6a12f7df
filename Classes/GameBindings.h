#pragma once
// The commands every game screen understands, the one table binding them to key names, and how
// the keys repeat held commands.
//
// Keys arrive as the engine's key names (engine::KeyDispatcher); a game controller on the desktop
// arrives the same way, as "pad_..." names. The on-screen buttons and the gestures feed the same
// commands, so every source passes the same guards (GameScreen::runCommand).
//
// Each command the player may change has one key and one controller button, and is heard in the
// games of its group (GameGroup): the moves and Pause in every game, rotate, drop and hold in the
// falling-block games, launch and slow aim in the brick breaker, up, down, place and put back in
// 1010. One name may serve two commands only when no game hears both (space drops, launches and
// places), so every game keeps a key for each of its commands whatever the player changes.
// Escape and the controller's Back are fixed: they open and close the pause menu and leave a
// result in every game; 1, 2, 3 and Return are 1010's own (take a tray slot's piece, place).
#include <string>
#include <vector>

enum class GameCommand {
    Left,        // move left; repeats while held
    Right,       // move right; repeats while held
    SoftDrop,    // move down; repeats while held
    Rotate,      // clockwise (Hexa: the colours cycle downwards)
    RotateBack,  // counter-clockwise (Hexa: the colours cycle upwards)
    Drop,        // hard drop
    Hold,
    Launch,   // the brick breaker's ball leaves the paddle
    FineAim,  // held: the brick breaker's paddle moves slowly
    Pause,    // opens the pause menu during play, closes it while it shows
    Restart,  // a new game, from the pause menu
    Quit,     // leave the game, from the pause menu
    Back,     // leave a result
    Retry,    // play the level or stage again, from a result
    // Placement games (a piece taken from a tray and put on a grid):
    Up,     // move the piece in hand up; repeats while held
    Down,   // move the piece in hand down; repeats while held
    Pick1,  // take the piece of tray slot 1, 2 or 3
    Pick2,
    Pick3,
    Place,    // put the piece in hand down (or take the chosen one)
    PutBack,  // return the piece in hand to the tray
};

// The games that hear a command, as a mask.
enum GameGroup : unsigned {
    kGroupBlocks = 1,  // Classic, Action, Hexa
    kGroupBricks = 2,
    kGroupTenTen = 4,
    kGroupAll = 7,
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
        unsigned games = kGroupAll;
    };
    // Where a command's name sits: its keyboard key or its controller button.
    enum class Slot { Key, Pad };
    struct Choice {
        GameCommand command;
        std::string key;  // a key name
        std::string pad;  // a "pad_..." name
    };
    // What rebind() made of a name.
    enum class Outcome { Bound, Unchanged, Reserved, WrongKind, Taken };

    // The table in use; a key bound to several commands offers them in table order.
    static GameBindings& instance();
    // Arrows, up rotate, Z rotate back, space drop (and launch, and place), C hold, Shift slow
    // aim, P pause; the controller's d-pad (and left stick), A rotate (launch, place), Y rotate
    // back, B drop (put back), X hold, the right trigger slow aim, Start pause. Then the fixed
    // names: Escape and Back, R, and 1010's 1, 2, 3 and Return.
    static std::vector<Binding> defaults();
    static std::vector<Choice> defaultChoices();
    // The games that hear `command`.
    static unsigned gamesOf(GameCommand command);
    // The names no choice may take: Escape and the controller's Back (fixed), and F11 (the
    // desktop's full-screen key, which the game never hears).
    static bool isReserved(const std::string& name);
    // Reserved, or fixed in one of `games` (1010's 1, 2, 3 and Return).
    static bool isFixedIn(const std::string& name, unsigned games);
    static bool isPadName(const std::string& name) { return name.rfind("pad_", 0) == 0; }

    // The commands `key` runs in the games of `games`, in table order.
    std::vector<GameCommand> commandsFor(const std::string& key, unsigned games = kGroupAll) const;
    std::vector<std::string> keysFor(GameCommand command) const;
    const std::vector<Binding>& bindings() const { return bindings_; }

    // The player's choices, one row per command that can be changed, in the options' order.
    const std::vector<Choice>& choices() const { return choices_; }
    std::string boundName(GameCommand command, Slot slot) const;
    // The other commands a game hears together with `command` that hold `name`.
    std::vector<GameCommand> holdersOf(const std::string& name, GameCommand command) const;
    // Puts `name` on `command`'s slot (a key name in the key slot, a "pad_" name in the pad
    // slot). Refused, changing nothing, when the name is fixed, of the wrong kind, or held by a
    // command heard in one game with this one (Taken: holdersOf names them).
    Outcome rebind(GameCommand command, Slot slot, const std::string& name);
    // As rebind, but the holders of `name` take `command`'s old name in exchange. False, changing
    // nothing, when that leaves any game with one name twice (or the name is unusable).
    bool swap(GameCommand command, Slot slot, const std::string& name);
    // A whole set of choices (read from the settings): refused unless it has every command once,
    // each with a usable key and controller button, and no game hears one name twice.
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
    // The player's choices, then the fixed names, then the games' own.
    static std::vector<Binding> tableOf(const std::vector<Choice>& choices);
    void rebuild();

    std::vector<Choice> choices_;
    std::vector<Binding> bindings_;
    KeyTiming timing_;
};
