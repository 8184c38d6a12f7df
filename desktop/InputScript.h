#pragma once
// Replayed input for the desktop host (--input FILE); the format is in desktop/README.md.
#include <istream>
#include <string>
#include <vector>

namespace desktop {

struct InputEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Hover,  // the mouse moves with no button held
        Key,
        KeyDown,
        KeyUp,
        Pad,
        PadDown,
        PadUp,
        Background,
        Foreground,
        Resize,
        Text
    };
    long frame = 0;  // delivered just before this frame (1 is the first) is stepped
    Kind kind = Kind::Down;
    float x = 0, y = 0;  // window points, origin at the top left (touch kinds); width and height (Resize)
    std::string
        key;       // lower-case key name (key kinds), controller button name (pad kinds), typed text (Text)
    int line = 0;  // line in the script, for messages
};

struct InputScript {
    bool ok = false;
    bool typesText = false;          // it has text lines: the host sends typed text, as a window does
    std::vector<InputEvent> events;  // ordered by frame, then by line
    std::string error;               // "line N: reason" when !ok; control bytes escaped
};

// `isKeyName` says whether a lower-case name is a key the host can deliver.
InputScript parseInputScript(std::istream& in, bool (*isKeyName)(const std::string&));

}  // namespace desktop
