/*
 * Delivers touches to delegates in ascending priority. touchBegan() offers a touch to each in
 * turn, and those returning true claim it; moves, ends and cancels go only to claimants. A
 * claimant that swallows stops the walk. Dispatch walks a copy of the handler list, so callbacks
 * may add or remove delegates, and the removed flag stops calls to one taken out meanwhile.
 */
#include "engine/TouchDispatcher.h"

#include "engine/Ref.h"
#include "engine/Touch.h"

#include <algorithm>

namespace engine {

namespace {
// Keeps a Ref-derived delegate alive while it is being called.
struct KeepAlive {
    Ref* ref;
    // Null for a delegate that is not a Ref; such a delegate must itself outlive its callback.
    explicit KeepAlive(TouchDelegate* d) : ref(dynamic_cast<Ref*>(d)) {
        if (ref) ref->retain();
    }
    ~KeepAlive() {
        if (ref) ref->release();
    }
};

}  // namespace

void TouchDispatcher::addDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate || hasDelegate(delegate)) return;
    auto h = std::make_shared<Handler>(Handler{delegate, priority, swallows, nextOrder_++, {}});
    // Lower priority first; among equals the newest first.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [&](const auto& o) { return o->priority >= priority; });
    // With priorities 0, 5, 5 already present, a new 5 goes in at index 1, ahead of its equals.
    handlers_.insert(pos, std::move(h));
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    // Flagged as well as erased, because a dispatch in progress still holds the handler in its
    // copy and checks only the flag.
    for (auto& h : handlers_)
        if (h->delegate == delegate) h->removed = true;
    std::erase_if(handlers_, [](const auto& h) { return h->removed; });
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const auto& h) { return !h->removed && h->delegate == delegate; });
}

void TouchDispatcher::setPriority(TouchDelegate* delegate, int priority) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if ((*it)->delegate != delegate || (*it)->removed) continue;
        auto h = *it;
        handlers_.erase(it);
        // The same handler is moved rather than remade, so touches it has claimed still reach the
        // delegate.
        h->priority = priority;
        auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                                [&](const auto& o) { return o->priority >= priority; });
        handlers_.insert(pos, std::move(h));
        return;
    }
}

std::size_t TouchDispatcher::delegateCount() const { return handlers_.size(); }

void TouchDispatcher::touchBegan(Touch* touch) {
    if (!enabled_ || !touch) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        bool claimed;
        {
            KeepAlive keep(h->delegate);
            claimed = h->delegate->onTouchBegan(touch);
        }
        // The delegate may have removed itself during the call, in which case its claim is ignored
        // and swallows nothing.
        if (claimed && !h->removed) {
            h->claimed.push_back(touch);
            if (h->swallows) break;
        }
    }
}

void TouchDispatcher::dispatchClaimed(Touch* touch, Phase phase) {
    if (!touch) return;
    auto snapshot = handlers_;
    for (auto& h : snapshot) {
        if (h->removed) continue;
        auto it = std::find(h->claimed.begin(), h->claimed.end(), touch);
        if (it == h->claimed.end()) continue;
        // The claim is dropped before the callback, so a nested dispatch cannot end the touch
        // twice, and the iterator is not used after the callback may have changed the list.
        if (phase != Phase::Moved) h->claimed.erase(it);
        // While disabled, ends and cancels still clear the claims above, but no delegate is
        // called.
        if (enabled_) {
            KeepAlive keep(h->delegate);
            switch (phase) {
                case Phase::Moved: h->delegate->onTouchMoved(touch); break;
                case Phase::Ended: h->delegate->onTouchEnded(touch); break;
                case Phase::Cancelled: h->delegate->onTouchCancelled(touch); break;
            }
        }
        if (h->swallows) break;
    }
}

void TouchDispatcher::touchMoved(Touch* touch) { dispatchClaimed(touch, Phase::Moved); }
void TouchDispatcher::touchEnded(Touch* touch) { dispatchClaimed(touch, Phase::Ended); }
void TouchDispatcher::touchCancelled(Touch* touch) { dispatchClaimed(touch, Phase::Cancelled); }

void TouchDispatcher::forgetTouch(const Touch* touch) {
    // Claims are matched by address, so call this before a Touch is destroyed; a new one at the
    // same address would otherwise inherit them.
    for (auto& h : handlers_) std::erase(h->claimed, touch);
}

}  // namespace engine
