/*
 * Collects the key codes that have no symbol in the server's keyboard map and gives each character
 * one, in order.
 */
#include "XKeymap.h"

#include <X11/Xlib.h>

#include <vector>

namespace xtest {

bool bindCharacters(const std::string& display, const std::u32string& utf32) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return false;
    int minCode = 0, maxCode = 0;
    XDisplayKeycodes(d, &minCode, &maxCode);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(d, static_cast<KeyCode>(minCode), maxCode - minCode + 1, &perCode);
    std::vector<int> spare;
    for (int code = minCode; map && code <= maxCode; ++code) {
        bool empty = true;
        // The map is flat, perCode symbols per key code; one symbol rules a code out.
        for (int i = 0; i < perCode; ++i) empty = empty && map[(code - minCode) * perCode + i] == NoSymbol;
        if (empty) spare.push_back(code);
    }
    if (map) XFree(map);
    // Settled before any change, so too few spare codes bind nothing.
    bool ok = spare.size() >= utf32.size();
    for (size_t i = 0; ok && i < utf32.size(); ++i) {
        // Unicode characters without a named key symbol are 0x01000000 + their code point.
        KeySym sym = 0x01000000 | static_cast<KeySym>(utf32[i]);
        // Same symbol with and without Shift.
        KeySym both[2] = {sym, sym};
        XChangeKeyboardMapping(d, spare[i], 2, both, 1);
    }
    // Waits until the server has processed the queued changes.
    XSync(d, False);
    XCloseDisplay(d);
    return ok;
}

}  // namespace xtest
