#pragma once
// The desktop host's answers to the game (engine::HostServices): the command line's choices and
// a modal SDL message box for choice dialogs when a window exists.
#include <string>

#include "AppSettings.h"
#include "engine/HostServices.h"

struct SDL_Window;

namespace desktop {

class DesktopServices : public engine::HostServices {
public:
    DesktopServices(bool online, std::string promotionUrl, std::string startScreen, bool headless)
        : online_(online),
          promotionUrl_(std::move(promotionUrl)),
          startScreen_(std::move(startScreen)),
          headless_(headless) {}

    void setWindow(SDL_Window* window) { window_ = window; }

    bool isOnline() const override { return online_; }
    // The game's promotion server (--promo-url).
    std::string option(const std::string& name) const override;
    std::string startScreen() const override { return startScreen_; }
    bool isHeadless() const override { return headless_ || !window_; }
    int showChoiceDialog(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons) override;

private:
    static void dropDialogFocusEvents();
    bool online_;
    std::string promotionUrl_, startScreen_;
    bool headless_;
    SDL_Window* window_ = nullptr;
};

}  // namespace desktop
