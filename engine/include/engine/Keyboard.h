#pragma once
// Keyboard input for hosts that have keys (the desktop). Key names are SDL's key names in lower
// case: "left", "right", "up", "down", "space", "escape", "return", "a", "1", "f1", ...
//
// Delivery: the most recently added delegate is asked first; one that returns true from
// onKeyDown ends the walk for that press. onKeyUp goes to every delegate. While a scene
// transition runs, keys are dropped; while the director is paused they are still delivered (a
// paused screen must hear Escape). Hosts send no auto-repeat presses.
//
// Text: a host with a keyboard layout and input methods (a desktop window) also sends what the
// player typed as UTF-8 text (one character, or a word an input method composed), through
// textInput, after the key presses that made it, but only while a screen wants text
// (setTextWanted): an input method left on would take the game's letter keys for itself. A screen
// that takes typed text reads letters from there when hostSendsText() is true, and from the key
// names otherwise.
// Delegates are not retained: remove one before it is destroyed. Adding or removing delegates
// from inside a call-back is safe (a delegate removed during a walk is not called again in it).
#include <functional>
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
    // True when the text was used (no other delegate sees it).
    virtual bool onTextInput(const std::string& utf8) {
        (void)utf8;
        return false;
    }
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
    bool textInput(const std::string& utf8);
    // Set by a host that sends typed text; it stays until the host says otherwise.
    void setHostSendsText(bool sends) { hostSendsText_ = sends; }
    bool hostSendsText() const { return hostSendsText_; }
    // A screen typing into a field says so while it does; the host turns its text input (and
    // input methods) on only then.
    void setTextWanted(bool wanted) { textWanted_ = wanted; }
    bool textWanted() const { return textWanted_; }

private:
    KeyDispatcher() = default;
    // Offers an event to the delegates, newest first, until one takes it.
    bool firstTaker(const std::function<bool(KeyDelegate*)>& offer);
    std::vector<KeyDelegate*> delegates_;  // most recent first
    bool hostSendsText_ = false;
    bool textWanted_ = false;
};

}  // namespace engine
