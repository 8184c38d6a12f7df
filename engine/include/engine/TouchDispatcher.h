#pragma once
// Targeted touch dispatch. Delegates are asked in priority order (lower number first: −128 before
// 0); among equal priorities the most recently added is asked first. At touch begin each delegate
// may claim the touch; a claiming delegate that swallows hides the touch from every later
// delegate (for the whole touch). Moved/ended/cancelled go, in the same order, only to the
// delegates that claimed the touch (a swallowing claimer stops the walk).
//
// Delegates are not owned. Adding or removing delegates (or destroying them, as long as they
// remove themselves first) during dispatch is safe: a removed delegate gets no further event, an
// added one first sees the next touch that begins. A delegate that is also a Ref is retained
// while it is being called.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Touch;
class TouchDelegate;

class TouchDispatcher {
public:
    // Adding a delegate that is already registered changes nothing.
    void addDelegate(TouchDelegate* delegate, int priority, bool swallows);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const TouchDelegate* delegate) const;
    void setPriority(TouchDelegate* delegate, int priority);
    std::size_t delegateCount() const;
    // When disabled, events are dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);
    // Forgets every claim of `touch` without telling anyone.
    void forgetTouch(const Touch* touch);

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        std::uint64_t order;
        std::vector<const Touch*> claimed;
        bool removed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchClaimed(Touch* touch, Phase phase);
    std::vector<std::shared_ptr<Handler>> handlers_;
    std::uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
