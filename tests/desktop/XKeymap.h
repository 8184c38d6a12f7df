#pragma once
// Test support for runs under a virtual X server: gives characters the keyboard map lacks keys of
// their own, for good. xdotool types such characters by binding a spare key for each press and
// taking it back at once; a game that reads the press a moment later then finds another
// character there (or none). Bound beforehand, xdotool uses the keys as they are.
#include <string>

namespace xtest {

// Binds each character of `utf32` (not yet on a key) to a spare key code of `display`. False
// when the display cannot be opened or there are not enough spare key codes.
bool bindCharacters(const std::string& display, const std::u32string& utf32);

}  // namespace xtest
