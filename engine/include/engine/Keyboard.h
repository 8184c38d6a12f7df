#pragma once
// Keyboard input for hosts that have keys (the desktop). Key names are SDL's key names in lower
// case: "left", "right", "up", "down", "space", "escape", "return", "a", "1", "f1", ...
//
// Delivery: the most recently added delegate is asked first; one that returns true from
// onKeyDown ends the walk for that press. onKeyUp goes to every delegate. While a scene
// transition runs, keys are dropped; while the director is paused they are still delivered (a
// paused screen must hear Escape). Hosts send no auto-repeat presses.
// Delegates are not retained: remove one before it is destroyed. Adding or removing delegates
// from inside a call-back is safe (a delegate removed during a walk is not called again in it).
#include <string>
#include <vector>

namespace engine {

class KeyDelegate {
public:
    virtual ~KeyDelegate() = default;
    // True when the press was used (no other delegate sees it).
    virtual bool onKeyDown(const std::string& name) {
        (void)name;
        return false;
    }
    virtual void onKeyUp(const std::string& name) { (void)name; }
};

class KeyDispatcher {
public:
    static KeyDispatcher& instance();

    // A delegate already added moves to the front.
    void addDelegate(KeyDelegate* delegate);
    void removeDelegate(KeyDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeyDelegate* delegate) const;

    // Host entry points. keyDown returns whether a delegate used the press.
    bool keyDown(const std::string& name);
    void keyUp(const std::string& name);

private:
    KeyDispatcher() = default;
    std::vector<KeyDelegate*> delegates_;  // most recent first
};

}  // namespace engine
