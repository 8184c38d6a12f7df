#pragma once
// The page's answers to the game (engine::HostServices): the network state from the browser, the
// page address's first screen, a window that always exists, and no promotion server (the
// promotion transfers run on threads, which this build has not). The game's request to quit is taken and
// dropped: a page is left by the player, not ended by the game.
#include <string>

#include "engine/HostServices.h"

namespace web {

class WebServices : public engine::HostServices {
public:
    explicit WebServices(std::string startScreen) : startScreen_(std::move(startScreen)) {}

    bool isOnline() const override;
    std::string startScreen() const override { return startScreen_; }
    bool isHeadless() const override { return false; }
    void requestQuit() override { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }

private:
    std::string startScreen_;
    bool quitRequested_ = false;
};

}  // namespace web
