/*
 * Converts SDL keycodes to lower-case names and checks names in that form.
 */
#include "KeyNames.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace desktop {

bool isKeyName(const std::string& name) {
    if (name.empty()) return false;
    // SDL's lookup ignores case, so a spelling such as "Left" has to be turned away here.
    for (unsigned char c : name)
        if (std::isupper(c)) return false;
    return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN;
}

std::string keyName(int sdlKeycode) {
    std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

}  // namespace desktop
