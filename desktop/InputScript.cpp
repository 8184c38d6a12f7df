/*
 * Reads a replay script into a list of input events ordered by frame. Each line is split into
 * words: the frame number, the event name, then that event's arguments, which are checked before
 * the event is stored. The first bad line ends the parse, and the result then carries only an
 * error message with its line number. Key names are checked by the caller's function and
 * controller buttons by PadInput.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "PadInput.h"
#include "engine/Log.h"
#include "engine/SurfaceSize.h"

namespace desktop {
namespace {

// Digits only, so "-1", "+5" and "1.5" are refused; "0" passes the digit test but fails the last
// one, as frames count from 1.
bool parseFrame(const std::string& text, long& frame) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    frame = std::stol(text);
    return frame >= 1;
}

// Five digits at most, so the value cannot exceed 99999 and std::stoi cannot overflow before the
// range is tested.
bool parseSide(const std::string& text, float& side) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const int value = std::stoi(text);
    side = static_cast<float>(value);
    return value >= 1 && value <= engine::kMaxSurfaceSide;
}

bool parseCoordinate(const std::string& text, float& value) {
    if (text.empty()) return false;
    std::istringstream in(text);
    in >> value;
    // The whole word must be a number: "12px" stops at 'p' and is refused. fail() has to be asked
    // before peek(), because peek() on a stream already at its end sets the fail bit, and a plain
    // "12" would be refused.
    return !in.fail() && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
}

}  // namespace

InputScript parseInputScript(std::istream& in, bool (*isKeyName)(const std::string&)) {
    InputScript script;
    std::string raw;
    int lineNo = 0;
    // Events read before the bad line are dropped as well, so a faulty script is never half
    // replayed.
    auto fail = [&](const std::string& reason) {
        script.ok = false;
        script.events.clear();
        // The reason quotes the script's own bytes: control characters are escaped (a script
        // must not retitle or recolour the terminal it is reported on), as command-line errors are.
        script.error = engine::oneLine("line " + std::to_string(lineNo) + ": " + reason);
        return script;
    };
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the one in a
        // text editor.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        // A word is never empty, so w[0][0] exists once `w` is known to have one. '#' starts a
        // comment only as the first character of a line's first word: "10 down 5 6 # tap" has six
        // words and fails the count below.
        if (w.empty() || w[0][0] == '#') continue;

        InputEvent e;
        e.line = lineNo;
        if (!parseFrame(w[0], e.frame))
            return fail("the frame number must be a whole number from 1, got \"" + w[0] + "\"");
        if (w.size() < 2) return fail("an event name must follow the frame number");
        const std::string& kind = w[1];
        if (kind == "down" || kind == "move" || kind == "up" || kind == "hover") {
            e.kind = kind == "down"    ? InputEvent::Kind::Down
                     : kind == "move"  ? InputEvent::Kind::Move
                     : kind == "hover" ? InputEvent::Kind::Hover
                                       : InputEvent::Kind::Up;
            if (w.size() != 4) return fail(kind + " wants X Y");
            if (!parseCoordinate(w[2], e.x) || !parseCoordinate(w[3], e.y))
                return fail(kind + " wants two numbers, got \"" + w[2] + " " + w[3] + "\"");
        } else if (kind == "key" || kind == "keydown" || kind == "keyup") {
            e.kind = kind == "key"       ? InputEvent::Kind::Key
                     : kind == "keydown" ? InputEvent::Kind::KeyDown
                                         : InputEvent::Kind::KeyUp;
            if (w.size() != 3) return fail(kind + " wants one key name");
            e.key = w[2];
            // Key names with a space ("left shift") are written with '_' in scripts.
            std::replace(e.key.begin(), e.key.end(), '_', ' ');
            if (!isKeyName(e.key))
                return fail("unknown key name \"" + e.key +
                            "\" (lower-case key names: left, space, escape, a, ...)");
        } else if (kind == "pad" || kind == "paddown" || kind == "padup") {
            e.kind = kind == "pad"       ? InputEvent::Kind::Pad
                     : kind == "paddown" ? InputEvent::Kind::PadDown
                                         : InputEvent::Kind::PadUp;
            if (w.size() != 3) return fail(kind + " wants one button name");
            e.key = w[2];
            if (!PadInput::isButtonName(e.key))
                return fail("unknown controller button \"" + e.key +
                            "\" (a, b, x, y, start, back, leftshoulder, rightshoulder, lefttrigger, "
                            "righttrigger, dpup, dpdown, dpleft, "
                            "dpright)");
        } else if (kind == "background" || kind == "foreground") {
            e.kind = kind == "background" ? InputEvent::Kind::Background : InputEvent::Kind::Foreground;
            if (w.size() != 2) return fail(kind + " takes no arguments");
        } else if (kind == "text") {
            e.kind = InputEvent::Kind::Text;
            // Runs of blanks collapse: "5 text a   b" types "a b".
            if (w.size() < 3) return fail("text wants the typed text");
            // The words as typed, one space between them.
            for (size_t i = 2; i < w.size(); ++i) e.key += (i > 2 ? " " : "") + w[i];
            script.typesText = true;
        } else if (kind == "resize") {
            // Width and height travel in `x` and `y`; whole numbers this small are exact in a
            // float.
            e.kind = InputEvent::Kind::Resize;
            if (w.size() != 4) return fail("resize wants W H");
            if (!parseSide(w[2], e.x) || !parseSide(w[3], e.y))
                return fail("resize wants two whole numbers from 1 to " +
                            std::to_string(engine::kMaxSurfaceSide) + ", got \"" + w[2] + " " + w[3] + "\"");
        } else {
            return fail(
                "unknown event \"" + kind +
                "\" (down, move, up, key, keydown, keyup, pad, paddown, padup, background, foreground, "
                "resize, text)");
        }
        script.events.push_back(e);
    }
    // The sort must be stable, since events of one frame are delivered in script order. Lines for
    // frames 5 (down), 3 (key) and 5 (up) become key, down, up.
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    // Set only here, after every line has passed; a script with no events is valid too.
    script.ok = true;
    return script;
}

}  // namespace desktop
