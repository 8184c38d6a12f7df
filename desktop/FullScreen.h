#pragma once
// F11's full screen. Through the window manager (SDL's desktop full screen) when there is one. A
// bare X server has no manager to honour that request: the window kept its size while SDL took
// it for the display's, so the game drew for a screen it did not have. There the window is made
// borderless and laid over its display by hand instead, and given back its frame, place and size
// on the way out.
#include <SDL.h>

namespace desktop {

class FullScreen {
public:
    void toggle(SDL_Window* window);
    // Full screen either way.
    bool isOn(SDL_Window* window) const;
    // Whether the last toggle on went around the window manager.
    bool isByHand() const { return byHand_; }

private:
    bool byHand_ = false;
    SDL_Rect saved_{};  // the window's place and size before it went full screen by hand
};

// Whether something manages the window's display that can make it full screen: on X11 a window
// manager that announces itself on the root window (_NET_SUPPORTING_WM_CHECK); true off X11.
bool windowManagerCanFullScreen(SDL_Window* window);

}  // namespace desktop
