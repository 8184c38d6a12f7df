// The page's keys by their KeyboardEvent.code, in the desktop's names (bindings saved on one host
// mean the same keys on the other).
#include <gtest/gtest.h>

#include "WebKeyNames.h"

namespace {

TEST(WebKeyNames, CodesTakeTheDesktopsNames) {
    // The pairs KeyA/KeyZ and Digit0/Digit9 probe both ends of their ranges, so an off-by-one
    // there fails. Enter and NumpadEnter must stay distinct: "return" against "keypad enter".
    const std::pair<const char*, const char*> cases[] = {
        {"ArrowLeft", "left"},
        {"ArrowDown", "down"},
        {"Space", "space"},
        {"Enter", "return"},
        {"NumpadEnter", "keypad enter"},
        {"Escape", "escape"},
        {"KeyA", "a"},
        {"KeyZ", "z"},
        {"Digit0", "0"},
        {"Digit9", "9"},
        {"Numpad7", "keypad 7"},
        {"F1", "f1"},
        {"F12", "f12"},
        {"ShiftLeft", "left shift"},
        {"ShiftRight", "right shift"},
        {"PageUp", "page up"},
        {"PageDown", "page down"},
        {"Tab", "tab"},
        {"Backspace", "backspace"},
        {"Slash", "/"},
        {"Backslash", "\\"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(web::keyNameForCode(code), name) << code;
}

TEST(WebKeyNames, UnknownOrMalformedCodesHaveNoName) {
    // Near misses of valid codes: "Key" and "Digit" lack their last character, "KeyAB" and
    // "Digit10" have one too many, "F1x" has a tail after a good number, and "Keya" and
    // "arrowleft" differ from valid codes only in case. Each must give an empty name.
    for (const char* code : {"", "Key", "Keya", "KeyAB", "Digit", "Digit10", "F0", "F25", "F1x", "Numpad",
                             "NumpadX", "Fn", "Unidentified", "arrowleft"})
        EXPECT_EQ(web::keyNameForCode(code), "") << code;
}

}  // namespace
