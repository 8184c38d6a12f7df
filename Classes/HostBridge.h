#pragma once
// The library's calls into its host, through the bridge the host installed at start-up: the Java
// host's (over JNI, beside the JNI entries) or the desktop's (its local game service and panels).
// Without one, commands are dropped, the network counts as down and no rating dialog can be
// shown. GL thread only.

#include <engine/ActionInstant.h>

#include <cstdint>
#include <functional>
#include <string>

// Sends one command with its argument to the installed bridge.
void java_funcType2(const std::string& command, const std::string& argument);
// The host's network state; false when the host cannot be asked.
bool java_getNetworkStatus();
// Asks the host to show the rating dialog. `callback` is kept under a new handle (RatingCallbacks)
// until the host completes it; when the request cannot be delivered it is let go at once.
void java_KaRate(const std::string& message, engine::CallFuncWithObject* callback);
// The same for a handle already issued; false when the request could not be delivered.
bool java_KaRateHandle(const std::string& message, int64_t handle);

class HostBridge {
public:
    virtual ~HostBridge() = default;

    // One command with its argument; the host drops those it does not know.
    virtual void command(const std::string& command, const std::string& argument) = 0;
    virtual bool networkAvailable() = 0;
    // Shows the rating dialog for `handle`, which the host completes with its answer; false when
    // the request could not be delivered.
    virtual bool rate(const std::string& message, int64_t handle) = 0;
    // Whether the host opens store links ("market://...") as well as web addresses.
    virtual bool opensStoreLinks() const { return false; }
    // Whether the host's game service keeps a leaderboard of the brick breaker's scores (the
    // desktop's local one does; the phone's has none).
    virtual bool keepsBrickScores() const { return false; }

    // Installs the host's bridge; the host keeps ownership and uninstalls it (nullptr) before it
    // goes away.
    static void install(HostBridge* bridge);
    static HostBridge* installed();

    // Sees every command on its way out, whichever host takes it (the test harness records them).
    using CommandObserver = std::function<void(const std::string& command, const std::string& argument)>;
    static void setCommandObserver(CommandObserver observer);
    // Sees every rating request (message and handle) on its way out.
    using RateObserver = std::function<void(const std::string& message, int64_t handle)>;
    static void setRateObserver(RateObserver observer);
};
