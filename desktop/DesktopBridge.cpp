/*
 * Carries out the game's text commands on a desktop: web addresses go to a launcher, scores and
 * achievements to LocalGameService, rankings and the rating question to panels on the running
 * screen. command() picks the handler by name, and each handler checks its own argument and logs
 * when it does nothing. The rating question is answered later, through a callback keyed by the
 * caller's handle. The launcher is shared by the whole process, and xdg-open is used while none is
 * set.
 */
#include "DesktopBridge.h"

#include "AppSettings.h"
#include "ChoicePanel.h"
#include "KaLib.h"
#include "LocalGameService.h"
#include "PlayerName.h"
#include "RankingBoard.h"
#include "RatingCallbacks.h"

#include <engine/HostServices.h>
#include <engine/Log.h>

#include <spawn.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

DesktopBridge::Launcher g_launcher;

// Yields at least one field, even for empty text, and keeps empty fields: "a/--/" gives "a" and
// "". The separator must not be empty, or start would never advance.
std::vector<std::string> splitFields(const std::string& text, const std::string& separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace

bool DesktopBridge::launchWithXdgOpen(const std::string& address) {
#ifdef __EMSCRIPTEN__
    // A page starts no programs: the browser host installs its own launcher (a new tab).
    engine::logError("openURL: no program can be started from a page (%s)",
                     engine::printable(address).c_str());
    return false;
#else
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the copies. No shell is involved, so the address
    // reaches the program as a single argument.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted. Success means the
    // program was started, not that a page opened.
    const int result = posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (result != 0) {
        engine::logError("openURL: xdg-open could not be started (%s)", std::strerror(result));
        return false;
    }
    // Reap the child so that no zombie stays behind; the browser outlives it anyway.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
#endif
}

// Setting an empty launcher brings xdg-open back.
void DesktopBridge::setLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

DesktopBridge& DesktopBridge::instance() {
    static DesktopBridge bridge;
    return bridge;
}

namespace {

void openInBrowser(const std::string& address) {
    // Checked before the headless test, so a headless run logs the same refusals as one with a
    // window.
    if (!KaLib::isWebAddress(address)) {
        engine::logInfo("openURL refused: \"%s\" is not an http or https address",
                        engine::printable(address).c_str());
        return;
    }
    if (engine::hostServices().isHeadless()) {
        engine::logInfo("openURL: headless, would open \"%s\"", engine::printable(address).c_str());
        return;
    }
    if (g_launcher)
        g_launcher(address);
    else
        DesktopBridge::launchWithXdgOpen(address);
}

void reportScore(const std::string& argument) {
    std::string leaderboard;
    std::int64_t score = 0;
    // leaderboard and score are used only once the parse has succeeded.
    if (!LocalGameService::parseScoreArgument(argument, &leaderboard, &score)) {
        engine::logInfo("score report refused: \"%s\" is not leaderboard/--/score",
                        engine::printable(argument).c_str());
        return;
    }
    const int place =
        LocalGameService::reportScore(leaderboard, score, PlayerName::current(), LocalGameService::now());
    if (place > 0)
        engine::logInfo("score %lld is number %d of %s", static_cast<long long>(score), place,
                        engine::printable(leaderboard).c_str());
}

void showBoard(RankingBoard::Page page) {
    if (!RankingBoard::show(ModalPanel::runningScreen(), page))
        engine::logInfo("rankings not shown: no screen, or a panel is already open");
}

}  // namespace

// A name that matches no branch is logged and otherwise ignored. The argument's form depends on
// the command, and kShowGameCenter does not use it.
void DesktopBridge::command(const std::string& command, const std::string& argument) {
    engine::logInfo("command %s \"%s\"", engine::printable(command).c_str(),
                    engine::printable(argument).c_str());
    if (command == KaLib::kOpenUrl)
        openInBrowser(argument);
    else if (command == KaLib::kReportScore)
        reportScore(argument);
    else if (command == KaLib::kReportAchievement)
        LocalGameService::reportAchievement(argument, LocalGameService::now());
    else if (command == KaLib::kShowGameCenter)
        showBoard(RankingBoard::Page::Classic);
    else if (command == KaLib::kShowLeaderboard)
        showBoard(RankingBoard::pageFor(argument));
    else if (command == KaLib::kShowAchievement)
        showBoard(RankingBoard::Page::Achievements);
}

bool DesktopBridge::networkAvailable() { return engine::hostServices().isOnline(); }

DesktopBridge::RatingDialog DesktopBridge::ratingDialog(const std::string& message) {
    static const char* fallback[3] = {"Later", "Rate now", "Cancel"};
    const std::vector<std::string> fields = splitFields(message, "/--/");
    RatingDialog dialog;
    dialog.text = fields.empty() ? std::string() : fields[0];
    // Field 0 is the text, so button i comes from field i + 1. "Like it?/--/Not now" gives the
    // buttons "Not now", "Rate now" and "Cancel"; fields after the fourth are dropped.
    for (size_t i = 0; i < 3; ++i)
        dialog.buttons.push_back(i + 1 < fields.size() && !fields[i + 1].empty() ? fields[i + 1]
                                                                                 : fallback[i]);
    return dialog;
}

// The numbers follow the button order of ratingDialog, so the two must change together. Any other
// number gives null.
const char* DesktopBridge::ratingAnswer(int button) {
    switch (button) {
        case 0: return "LATER";
        case kRateNowButton: return "REVIEWED";
        case 2: return "CANCEL";
        default: return nullptr;
    }
}

bool DesktopBridge::rate(const std::string& message, int64_t handle) {
    const RatingDialog dialog = ratingDialog(message);
    std::vector<ChoicePanel::Choice> choices;
    for (int i = 0; i < 3; ++i) {
        choices.push_back({dialog.buttons[i],
                           [handle, i] {
                               // The address passes the same checks as any other; if it is refused
                               // or the run is headless, the handle is still completed with the
                               // answer.
                               if (i == kRateNowButton) openInBrowser(AppSettings::get().defaultStorePage);
                               RatingCallbacks::instance().complete(handle, ratingAnswer(i));
                           },
                           i == kRateNowButton});
    }
    // Escape is "later": the question comes back at a later visit, as it does for "cancel".
    // A panel that goes away unanswered (its screen was replaced) leaves the handle pending, as a
    // phone dialog that is never answered does.
    if (!ChoicePanel::show(ModalPanel::runningScreen(), dialog.text, std::move(choices), 0)) {
        engine::logInfo("rating panel not shown: no screen, or a panel is already open");
        // False means that no panel took the question, so none of the callbacks above will
        // complete the handle.
        return false;
    }
    return true;
}
