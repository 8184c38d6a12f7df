#pragma once
// Host services for tests: the network state and headless mode are set by the test; requests to
// quit are counted. Installed while it lives; engine::resetEngine()
// uninstalls it, so a test that resets the engine after creating one calls install() again.

#include "AppSettings.h"

#include <engine/HostServices.h>

#include <string>
#include <vector>

class FakeHostServices : public engine::HostServices {
public:
    FakeHostServices() { install(); }
    void install() { engine::setHostServices(this); }
    ~FakeHostServices() override { engine::setHostServices(nullptr); }

    bool online = true;
    bool headless = true;
    std::string promotion;
    int quitRequests = 0;

    bool isOnline() const override { return online; }
    std::string option(const std::string& name) const override {
        return name == AppSettings::kPromotionServerOption ? promotion : std::string();
    }
    bool isHeadless() const override { return headless; }
    void requestQuit() override { ++quitRequests; }
};
