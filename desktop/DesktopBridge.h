#pragma once
// The desktop's bridge (HostBridge), behind the same KaLib calls as the Java host's: the desktop
// host installs it at start-up. Every command is logged as one info line.
//   - "openURL" opens http and https addresses in the user's browser (xdg-open, the address as
//     its one argument, no shell) and refuses anything else; a headless run only logs what it
//     would open.
//   - The game service is served locally (LocalGameService): scores and achievements are kept,
//     and the show commands open the rankings over the running screen (RankingBoard).
//   - The rating dialog is a panel in the game's look (ChoicePanel) over the running screen; its
//     three buttons answer as the phone's dialog does, and rate-now opens the store page.
//   - The network state comes from the engine's host services (the offline switch).
// GL thread only.

#include "HostBridge.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DesktopBridge : public HostBridge {
public:
    static DesktopBridge& instance();

    void command(const std::string& command, const std::string& argument) override;
    bool networkAvailable() override;
    bool keepsBrickScores() const override { return true; }
    // Shows the rating panel for `handle`; a button completes it with its answer ("REVIEWED" for
    // rate now). False when no screen can show it. A panel that goes away unanswered (its screen
    // was replaced) leaves the handle pending.
    bool rate(const std::string& message, int64_t handle) override;

    // Starts the browser for a checked address; false when it could not be started. Never called
    // in a headless run.
    using Launcher = std::function<bool(const std::string& address)>;
    static void setLauncher(Launcher launcher);  // tests; {} restores xdg-open
    static bool launchWithXdgOpen(const std::string& address);

    // The rating message "text/--/later/--/now/--/cancel" split into the text and three captions
    // (missing captions are filled with English ones).
    struct RatingDialog {
        std::string text;
        std::vector<std::string> buttons;  // later, rate now, cancel
    };
    static RatingDialog ratingDialog(const std::string& message);
    // The answer for the index of the pressed button (-1: none).
    static const char* ratingAnswer(int button);
    static constexpr int kRateNowButton = 1;

private:
    DesktopBridge() = default;
};
