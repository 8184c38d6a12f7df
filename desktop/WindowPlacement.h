#pragma once
// Where the window opens. A window the player placed is opened again at its place and size, and
// full screen if it was, from "window.plist" in the data directory (written when the game ends).
// A place that no longer lies on a connected display (a monitor unplugged since) is dropped, and
// the window opens at its first size, centred: the design frame scaled (up on a large display,
// down on a small one) to 90 % of the display's usable height, or of its width if that is less.
#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct WindowPlacement {
    int x = 0, y = 0;           // window points, as SDL places windows
    int width = 0, height = 0;  // the window's size when it was last neither full screen nor maximised
    bool fullScreen = false;
};

// The first size for a frame of designWidth x designHeight on a display whose usable area is
// usableWidth x usableHeight points (0 x 0: unknown, the design size).
SDL_Point firstWindowSize(int designWidth, int designHeight, int usableWidth, int usableHeight);

// Whether `placement` still fits: its size is sane and its centre lies on one of `displays`
// (their bounds), with the whole window no larger than that display.
bool placementFits(const WindowPlacement& placement, const std::vector<SDL_Rect>& displays);

// Reading gives nothing for a missing or unreadable file; writing is atomic.
std::optional<WindowPlacement> loadWindowPlacement(const std::string& path);
bool saveWindowPlacement(const std::string& path, const WindowPlacement& placement);

constexpr const char* kWindowPlacementFile = "window.plist";

}  // namespace desktop
