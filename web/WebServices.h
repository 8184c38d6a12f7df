#pragma once
// The page's answers to the game (engine::HostServices): the network state from the browser, the
// page address's choices, a window that always exists. The game's request to quit is taken and
// dropped: a page is left by the player, not ended by the game.
#include <string>

#include "AppSettings.h"
#include "engine/HostServices.h"

namespace web {

class WebServices : public engine::HostServices {
public:
    WebServices(std::string promotionServer, std::string startScreen)
        : promotionServer_(std::move(promotionServer)), startScreen_(std::move(startScreen)) {}

    bool isOnline() const override;
    std::string option(const std::string& name) const override {
        return name == AppSettings::kPromotionServerOption ? promotionServer_ : std::string();
    }
    std::string startScreen() const override { return startScreen_; }
    bool isHeadless() const override { return false; }
    void requestQuit() override { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    void clearQuitRequest() { quitRequested_ = false; }

private:
    std::string promotionServer_, startScreen_;
    bool quitRequested_ = false;
};

}  // namespace web
