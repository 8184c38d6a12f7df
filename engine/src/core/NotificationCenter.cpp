/*
 * Keeps a process-wide list of callbacks registered under a name for a target, and runs the
 * matching ones when that name is posted. Entries are shared pointers, so posting can walk a copy
 * of the list while callbacks change the original. Removal marks an entry before erasing it, and
 * the mark is what a walk in progress sees.
 */
#include "engine/NotificationCenter.h"

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter n;
    return n;
}

void NotificationCenter::addObserverImpl(const void* target, std::string key, std::string_view name,
                                         Ref* filter, std::function<void(Ref*)> call) {
    // A repeat of the same target, key and name is dropped, even when its filter or callback
    // differs.
    for (auto& o : observers_)
        if (!o->removed && o->target == target && o->selectorKey == key && o->name == name) return;
    observers_.push_back(std::make_shared<Observer>(
        Observer{target, std::move(key), std::string(name), filter, std::move(call)}));
}

void NotificationCenter::removeObserver(const void* target, std::string_view name) {
    for (auto& o : observers_)
        if (o->target == target && o->name == name) o->removed = true;
    std::erase_if(observers_, [](auto& o) { return o->removed; });
}

int NotificationCenter::removeAllObservers(const void* target) {
    int n = 0;
    for (auto& o : observers_)
        if (o->target == target && !o->removed) {
            o->removed = true;
            ++n;
        }
    std::erase_if(observers_, [](auto& o) { return o->removed; });
    return n;
}

void NotificationCenter::postNotification(std::string_view name, Ref* object) {
    auto snapshot = observers_;  // observers may add or remove observers while we call them
    for (auto& o : snapshot) {
        // Skips entries removed by an earlier callback of this same post.
        if (o->removed || o->name != name) continue;
        if (o->filter && o->filter != object) continue;
        o->call(object);
    }
}

int NotificationCenter::observerCount() const { return static_cast<int>(observers_.size()); }

void NotificationCenter::reset() {
    for (auto& o : observers_) o->removed = true;
    observers_.clear();
}

}  // namespace engine
