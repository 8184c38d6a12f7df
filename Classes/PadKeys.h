#pragma once
// Game-controller names ("pad_a", "pad_dpleft", ...; the desktop host sends them like keys) to
// the keys the screens that are not games already handle (the games bind both in GameBindings): the d-pad (or the left stick) moves and soft-drops, A
// rotates, B drops, X holds, Start pauses and resumes, Back is Escape (pauses, leaves a result).
#include <string>

class PadKeys {
public:
    // The key a controller name plays as; any other name comes back unchanged.
    static const std::string& keyFor(const std::string& name);
};
