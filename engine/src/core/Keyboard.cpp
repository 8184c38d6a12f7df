/*
 * Offers key presses and text to the registered delegates, the latest added first, until one takes
 * the event; a key release goes to every delegate still registered. All events are dropped while
 * the director is in a transition. Delegates are plain pointers that are not retained, so each
 * must be removed before it is destroyed.
 */
#include "engine/Keyboard.h"

#include <algorithm>

#include "engine/Director.h"

namespace engine {

KeyDispatcher& KeyDispatcher::instance() {
    static KeyDispatcher dispatcher;
    return dispatcher;
}

void KeyDispatcher::addDelegate(KeyDelegate* delegate) {
    if (!delegate) return;
    // Keeps a delegate in the list only once; adding it again moves it to the front.
    removeDelegate(delegate);
    delegates_.insert(delegates_.begin(), delegate);
}

void KeyDispatcher::removeDelegate(KeyDelegate* delegate) {
    auto it = std::find(delegates_.begin(), delegates_.end(), delegate);
    if (it == delegates_.end()) return;
    delegates_.erase(it);
}

void KeyDispatcher::removeAllDelegates() { delegates_.clear(); }

bool KeyDispatcher::hasDelegate(const KeyDelegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

bool KeyDispatcher::firstTaker(const std::function<bool(KeyDelegate*)>& offer) {
    if (Director::instance().isInTransition()) return false;
    // Walk a snapshot; skip delegates removed by an earlier call-back of this walk.
    const std::vector<KeyDelegate*> snapshot = delegates_;
    for (KeyDelegate* d : snapshot) {
        if (!hasDelegate(d)) continue;
        if (offer(d)) return true;
    }
    return false;
}

bool KeyDispatcher::keyDown(const std::string& name) {
    return firstTaker([&](KeyDelegate* d) { return d->onKeyDown(name); });
}

bool KeyDispatcher::textInput(const std::string& utf8) {
    if (utf8.empty()) return false;
    return firstTaker([&](KeyDelegate* d) { return d->onTextInput(utf8); });
}

void KeyDispatcher::keyUp(const std::string& name) {
    if (Director::instance().isInTransition()) return;
    // A delegate added by a call-back is not in this snapshot and does not hear the current
    // release.
    const std::vector<KeyDelegate*> snapshot = delegates_;
    for (KeyDelegate* d : snapshot)
        if (hasDelegate(d)) d->onKeyUp(name);
}

}  // namespace engine
