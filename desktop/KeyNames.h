#pragma once
// Key names as the game sees them: SDL's key names in lower case ("left", "space", "escape").
#include <string>

namespace desktop {

// True when SDL knows the (lower-case) name.
bool isKeyName(const std::string& name);
// The lower-case name of an SDL keycode ("" for keys without a name).
std::string keyName(int sdlKeycode);

}  // namespace desktop
