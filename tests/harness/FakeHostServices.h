#pragma once
// Host services for tests: the network state, headless mode and the dialog's answer are set by
// the test; every dialog shown is recorded. Installed while it lives; engine::resetEngine()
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
    int dialogAnswer = -1;  // index of the button the "player" presses

    struct Dialog {
        std::string title, message;
        std::vector<std::string> buttons;
    };
    std::vector<Dialog> dialogs;

    bool isOnline() const override { return online; }
    std::string option(const std::string& name) const override {
        return name == AppSettings::kPromotionServerOption ? promotion : std::string();
    }
    bool isHeadless() const override { return headless; }
    int showChoiceDialog(const std::string& title, const std::string& message,
                         const std::vector<std::string>& buttons) override {
        dialogs.push_back({title, message, buttons});
        return dialogAnswer;
    }
};
