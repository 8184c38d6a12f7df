#pragma once
// The library's calls into its host. With a Java VM cached (libtessel.so loaded by a Java host)
// they call the activity's "hostEventType2", "hostGetNetworkStatus" and "hostKaRate" on a bare
// instance of the class named by the activity class name; without one they go to the desktop
// services (DesktopBridge). GL thread only.

#include <engine/ActionInstant.h>

#include <cstdint>
#include <functional>
#include <string>

// Sends one command with its argument. Dropped when the host lacks the class or the method.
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
    // Cached by the library-load hook; a JavaVM*. Null selects the desktop services.
    static void setJavaVM(void* vm);
    static void* javaVM();

    // The activity class in slash form. Longer names are cut to 99 characters.
    static void setActivityClassName(const char* name);
    static const char* activityClassName();

    // Sees every command on its way out, on either path (the test harness records them).
    using CommandObserver = std::function<void(const std::string& command, const std::string& argument)>;
    static void setCommandObserver(CommandObserver observer);
    // Sees every rating request (message and handle) on its way out.
    using RateObserver = std::function<void(const std::string& message, int64_t handle)>;
    static void setRateObserver(RateObserver observer);

    static constexpr size_t kClassNameCapacity = 100;  // bytes, terminator included
};
