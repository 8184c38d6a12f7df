#pragma once
// The Java host's bridge: the game's commands, network question and rating dialog call the
// activity's "hostEventType2", "hostGetNetworkStatus" and "hostKaRate" on a bare instance of the
// class named by the activity class name. The library-load hook attaches it with the Java VM.
// GL thread only.

#include "HostBridge.h"

class JavaHostBridge : public HostBridge {
public:
    static JavaHostBridge& instance();

    // Caches the VM (a JavaVM*) and installs the bridge; null uninstalls it.
    static void attach(void* vm);

    // The activity class in slash form. Longer names are cut to 99 characters.
    static void setActivityClassName(const char* name);
    static const char* activityClassName();
    static constexpr size_t kClassNameCapacity = 100;  // bytes, terminator included

    // Dropped when the host lacks the class or the method.
    void command(const std::string& command, const std::string& argument) override;
    bool networkAvailable() override;
    bool rate(const std::string& message, int64_t handle) override;
    // The phone opens "market://" links in its store.
    bool opensStoreLinks() const override { return true; }

private:
    JavaHostBridge() = default;
};
