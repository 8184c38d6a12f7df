#pragma once
// The desktop host's answers to the game (engine::HostServices): the command line's choices,
// whether a window exists, and the game's request to quit (the host's loops end after the frame).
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
    void requestQuit() override { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool online_;
    std::string promotionUrl_, startScreen_;
    bool headless_;
    SDL_Window* window_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace desktop
