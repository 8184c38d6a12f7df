/*
 * Carries out text commands that the game hands to the desktop. An openURL request passes an
 * address check, then goes to the launcher the host has set or, with none set, to xdg-open in a
 * child process. The rating path splits one message into a question and three button labels, shows
 * them, turns the index of the chosen button into a fixed answer word and completes the caller's
 * handle with it.
 */
#include "DesktopBridge.h"

#include "RatingCallbacks.h"

#include <engine/HostServices.h>
#include <engine/Log.h>

#include <spawn.h>
#include <sys/wait.h>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

DesktopBridge::Launcher g_launcher;

// The prefix must already be lower case, since only the text is folded. The cast matters: tolower
// is undefined for a negative char, which a byte above 0x7F can be.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Returns at least one field: empty text gives a single empty one. The separator must not be
// empty, or the search would match at the same place for ever.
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

bool DesktopBridge::isOpenableUrl(const std::string& address) {
    size_t hostStart = 0;
    if (startsWithIgnoringCase(address, "https://"))
        hostStart = 8;
    else if (startsWithIgnoringCase(address, "http://"))
        hostStart = 7;
    else
        return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    const size_t hostEnd = address.find_first_of("/?#", hostStart);
    const std::string authority =
        address.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t at = authority.rfind('@');
    const std::string host = at == std::string::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host[0] != ':';
}

bool DesktopBridge::launchWithXdgOpen(const std::string& address) {
    std::string program = "xdg-open";
    std::string argument = address;
    // argv needs writable char pointers, hence the two local copies. No shell runs, so an & in the
    // address stays part of the one argument.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The error number is the return value, not errno. Success means that the child was started,
    // not that a page opened.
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
}

void DesktopBridge::setLauncher(Launcher launcher) { g_launcher = std::move(launcher); }

void DesktopBridge::command(const std::string& command, const std::string& argument) {
    engine::logInfo("command %s \"%s\"", engine::printable(command).c_str(),
                    engine::printable(argument).c_str());
    if (command != "openURL") return;
    if (!isOpenableUrl(argument)) {
        engine::logInfo("openURL refused: \"%s\" is not an http or https address",
                        engine::printable(argument).c_str());
        return;
    }
    if (g_launcher)
        g_launcher(argument);
    else
        launchWithXdgOpen(argument);
}

bool DesktopBridge::networkAvailable() { return engine::hostServices().isOnline(); }

DesktopBridge::RatingDialog DesktopBridge::ratingDialog(const std::string& message) {
    static const char* fallback[3] = {"Later", "Rate now", "Cancel"};
    // "Like it?/--/Not now/--//--/No" gives the buttons "Not now", "Rate now" and "No": the empty
    // third field takes its fallback. Fields after the fourth are ignored.
    const std::vector<std::string> fields = splitFields(message, "/--/");
    RatingDialog dialog;
    dialog.text = fields.empty() ? std::string() : fields[0];
    for (size_t i = 0; i < 3; ++i)
        dialog.buttons.push_back(i + 1 < fields.size() && !fields[i + 1].empty() ? fields[i + 1]
                                                                                 : fallback[i]);
    return dialog;
}

// Answers go by position, so a message can reword a button but not change what it reports.
const char* DesktopBridge::ratingAnswer(int button) {
    switch (button) {
        case 0: return "LATER";
        case kRateNowButton: return "REVIEWED";
        case 2: return "CANCEL";
        default: return nullptr;
    }
}

bool DesktopBridge::rate(const std::string& message, int64_t handle) {
    engine::HostServices& host = engine::hostServices();
    if (host.isHeadless()) {
        engine::logInfo("rating dialog not shown: headless");
        return true;
    }
    const RatingDialog dialog = ratingDialog(message);
    const int button = host.showChoiceDialog("Tessel", dialog.text, dialog.buttons);
    const char* answer = ratingAnswer(button);
    // Without an answer the handle is not completed, just as in the headless case above.
    if (answer == nullptr) {
        engine::logInfo("rating dialog closed without an answer");
        return true;
    }
    RatingCallbacks::instance().complete(handle, answer);
    return true;
}
