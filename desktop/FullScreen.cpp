/*
 * Switches a window in and out of full screen by one of two routes. toggle() first undoes
 * whichever route is active, and only then asks windowManagerCanFullScreen() which one to enter.
 * byHand_ marks the manual route and tells when saved_ is to be restored, so one FullScreen object
 * must see both the way in and the way out.
 */
#include "FullScreen.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "engine/Log.h"

namespace desktop {

bool windowManagerCanFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    // True means look up without creating: None shows that no client has named this atom, so no
    // manager announced itself.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &items, &after, &data);
    // A missing property also returns Success, but with type None, so the type, format and count
    // must be checked too.
    const bool announced = status == Success && type == XA_WINDOW && format == 32 && items == 1;
    if (data) XFree(data);
    return announced;
}

bool FullScreen::isOn(SDL_Window* window) const {
    return byHand_ ||
           (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void FullScreen::toggle(SDL_Window* window) {
    // Tested before isOn(), which is also true by hand and would take the SDL branch, leaving the
    // window borderless and display-sized.
    if (byHand_) {
        byHand_ = false;
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, saved_.w, saved_.h);
        SDL_SetWindowPosition(window, saved_.x, saved_.y);
        return;
    }
    if (isOn(window)) {
        SDL_SetWindowFullscreen(window, 0);
        return;
    }
    if (windowManagerCanFullScreen(window)) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0 || display.w <= 0 ||
        display.h <= 0) {
        engine::logWarn("full screen: the display's size is unknown (%s)", SDL_GetError());
        return;
    }
    // Read before the border goes and the window moves; later the values would be the display's
    // own rectangle.
    SDL_GetWindowPosition(window, &saved_.x, &saved_.y);
    SDL_GetWindowSize(window, &saved_.w, &saved_.h);
    byHand_ = true;
    engine::logInfo("full screen: no window manager, the window covers the display by itself");
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    SDL_RaiseWindow(window);
}

}  // namespace desktop
