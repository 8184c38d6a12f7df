#pragma once
// The browser's keys as the engine's key names: the desktop's names (SDL's key names in lower
// case: "left", "space", "return", "a", "1", "left shift", "keypad enter", "page up", "f1"), so
// that bindings saved on one host mean the same keys on the other. Keys are told by their
// KeyboardEvent.code (the key's place on the keyboard).
#include <string>

namespace web {

// The engine's name for a KeyboardEvent.code; empty for a key the game has no name for.
std::string keyNameForCode(const std::string& code);

}  // namespace web
