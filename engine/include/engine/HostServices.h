#pragma once
// What the process that runs the game (the desktop host, a Java host, a test) offers the game
// beyond the engine: its command-line choices and the few services that need a window.
// The game asks `hostServices()`, which is never null: without a host it answers with the
// defaults below (online, no options, the game's own first screen, headless).
#include <string>

namespace engine {

class HostServices {
public:
    virtual ~HostServices() = default;

    // The network state the game reports to its bridge (false under the desktop's --offline).
    virtual bool isOnline() const { return true; }
    // A value the host was given for the game under the game's own name for it (a command-line
    // choice, for instance); empty when it was given none.
    virtual std::string option(const std::string& name) const {
        (void)name;
        return {};
    }
    // The first screen the host asked for, in the game's names for its screens; empty: the
    // game's own first screen.
    virtual std::string startScreen() const { return {}; }
    // True when no window exists: nothing outside the game may be started (no browser), and
    // nobody may be there to answer.
    virtual bool isHeadless() const { return true; }
    // Asks the host to end the program cleanly after the current frame (the player chose to
    // quit). A host that cannot end the program ignores it.
    virtual void requestQuit() {}
};

// The current host's services (a default instance when none was set). Not owned by the caller.
HostServices& hostServices();
// Installs the host's services; the host keeps ownership and must outlive the game.
// Passing nullptr restores the defaults.
void setHostServices(HostServices* services);

}  // namespace engine
