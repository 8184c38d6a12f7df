/*
 * Turns a browser key code into the engine's key name. Keys without a regular pattern come from a
 * table; letters, digits, keypad digits and function keys are worked out from the code's own
 * spelling.
 */
#include "WebKeyNames.h"

#include <cctype>
#include <map>

namespace web {

std::string keyNameForCode(const std::string& code) {
    // Built on the first call and shared by later ones.
    static const std::map<std::string, std::string> named = {
        {"ArrowLeft", "left"},
        {"ArrowRight", "right"},
        {"ArrowUp", "up"},
        {"ArrowDown", "down"},
        {"Space", "space"},
        {"Enter", "return"},
        {"NumpadEnter", "keypad enter"},
        {"Escape", "escape"},
        {"Tab", "tab"},
        {"Backspace", "backspace"},
        {"Delete", "delete"},
        {"Insert", "insert"},
        {"Home", "home"},
        {"End", "end"},
        {"PageUp", "page up"},
        {"PageDown", "page down"},
        {"ShiftLeft", "left shift"},
        {"ShiftRight", "right shift"},
        {"ControlLeft", "left ctrl"},
        {"ControlRight", "right ctrl"},
        {"AltLeft", "left alt"},
        {"AltRight", "right alt"},
        {"MetaLeft", "left gui"},
        {"MetaRight", "right gui"},
        {"CapsLock", "capslock"},
        {"Pause", "pause"},
        {"PrintScreen", "printscreen"},
        {"ScrollLock", "scrolllock"},
        {"NumLock", "numlock"},
        {"ContextMenu", "menu"},
        {"Minus", "-"},
        {"Equal", "="},
        {"BracketLeft", "["},
        {"BracketRight", "]"},
        {"Backslash", "\\"},
        {"Semicolon", ";"},
        {"Quote", "'"},
        {"Backquote", "`"},
        {"Comma", ","},
        {"Period", "."},
        {"Slash", "/"},
        {"NumpadAdd", "keypad +"},
        {"NumpadSubtract", "keypad -"},
        {"NumpadMultiply", "keypad *"},
        {"NumpadDivide", "keypad /"},
        {"NumpadDecimal", "keypad ."},
    };
    // The table goes first; the patterns below see only codes it does not hold.
    if (auto it = named.find(code); it != named.end()) return it->second;
    auto tail = [&code](std::size_t prefix) { return code.substr(prefix); };
    // "KeyA" gives "a". The exact length keeps out longer codes that merely begin with Key.
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 &&
        std::isupper(static_cast<unsigned char>(code[3])))
        return std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(code[3]))));
    // "Digit7" gives "7", the same whether or not shift is held, since the code tells the place
    // and not the character.
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 &&
        std::isdigit(static_cast<unsigned char>(code[5])))
        return tail(5);
    // "Numpad4" gives "keypad 4", which stays distinct from the "4" of the main row.
    if (code.size() == 7 && code.compare(0, 6, "Numpad") == 0 &&
        std::isdigit(static_cast<unsigned char>(code[6])))
        return "keypad " + tail(6);
    // With 2 or 3 characters, n has one or two, so n[0] exists and std::stoi cannot overflow.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
        const std::string n = tail(1);
        bool digits = true;
        for (char c : n) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        // "F5" gives "f5" and "F24" gives "f24"; "F0", "F05" and "F25" are refused.
        if (digits && n[0] != '0' && std::stoi(n) <= 24) return "f" + n;
    }
    return {};
}

}  // namespace web
