/*
 * Runs per-frame update callbacks and interval timers for targets identified by pointer. In each
 * step, update calls the update callbacks in list order, then the timers that are due. Callbacks
 * may schedule and cancel: update walks copies of the lists, cancelling just marks the shared
 * entries, and compact erases them once the outermost update ends. Pausing is kept per target and
 * covers both kinds.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-4;  // far below a tick: intervals that are tick multiples fire on their tick
}

// Target and key identify a timer. Scheduling a live one again replaces its interval and callback
// and leaves its repeat count as it is.
void Scheduler::schedule(const void* target, const std::string& key, std::function<void(float)> call,
                         float interval, unsigned repeat, float delay, bool paused) {
    pausedTargets_.try_emplace(target, paused);  // an explicit pause of the target stays
    for (auto& t : timers_) {
        if (!t->cancelled && t->target == target && t->key == key) {
            t->interval = interval;
            // A timer that last fired at 2.0 and gets interval 0.5 is next due at 2.5.
            if (t->lastFire > 0 || t->ticks > 0) t->nextDue = std::max(t->lastFire + interval, 0.0);
            t->call = std::move(call);
            return;
        }
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->call = std::move(call);
    t->interval = interval;
    t->firstDue = delay;
    // Counts calls after the first: repeat 0 fires once, repeat 2 three times.
    t->remaining = repeat;
    t->nextDue = delay;
    t->paused = paused;
    // Keeps a timer added during a frame from ticking in that frame; 0 marks one added outside a
    // frame.
    t->scheduledInFrame = inFrame_ ? frame_ : 0;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    for (auto& t : timers_)
        if (t->target == target && t->key == key) t->cancelled = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    for (auto& t : timers_)
        if (!t->cancelled && t->target == target && t->key == key) return true;
    return false;
}

void Scheduler::scheduleUpdate(const void* target, std::function<void(float)> call, int priority,
                               bool paused) {
    pausedTargets_.try_emplace(target, paused);  // an explicit pause of the target stays
    for (auto& u : updates_)
        if (!u->cancelled && u->target == target) {
            u->call = std::move(call);
            u->priority = priority;
            return;
        }
    auto u = std::make_shared<Update>();
    u->target = target;
    u->call = std::move(call);
    u->priority = priority;
    u->order = nextOrder_++;
    u->paused = paused;
    // Keep the list sorted by (priority, order of scheduling).
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), u, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& u : updates_)
        if (u->target == target) u->cancelled = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    bool any = false;
    for (auto& t : timers_)
        if (t->target == target) t->cancelled = any = true;
    for (auto& u : updates_)
        if (u->target == target) u->cancelled = any = true;
    // Forgets the pause, so a later schedule starts from its own paused argument.
    pausedTargets_.erase(target);
    if (any && !updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->cancelled = true;
    for (auto& u : updates_) u->cancelled = true;
    pausedTargets_.clear();
    if (!updating_) compact();
}

void Scheduler::pauseTarget(const void* target) {
    auto it = pausedTargets_.find(target);
    // Unknown targets are ignored; a target becomes known when something is scheduled for it.
    if (it != pausedTargets_.end()) it->second = true;
}

void Scheduler::resumeTarget(const void* target) {
    auto it = pausedTargets_.find(target);
    if (it != pausedTargets_.end()) it->second = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = pausedTargets_.find(target);
    return it != pausedTargets_.end() && it->second;
}

// Calling this ahead of update opens the frame early, so timers scheduled in between wait for the
// next frame.
void Scheduler::beginFrame() {
    ++frame_;
    inFrame_ = true;
}

void Scheduler::update(float dt) {
    if (!inFrame_) beginFrame();
    // A callback may call update itself; resetting the flags and cleaning up belong to the
    // outermost call.
    bool outer = !updating_;
    updating_ = true;
    auto updates = updates_;
    for (auto& u : updates) {
        if (u->cancelled || isTargetPaused(u->target)) continue;
        u->call(dt);
    }
    auto timers = timers_;
    for (auto& t : timers) {
        if (t->cancelled || isTargetPaused(t->target) || t->scheduledInFrame == frame_) continue;
        ++t->ticks;
        // Each timer has its own clock, which stands still while its target is paused. With delay
        // 0, interval 0.5 and dt 0.1 it fires on ticks 1, 5 and 10.
        double now = static_cast<double>(t->ticks) * dt;
        if (now + kEpsilon < t->nextDue) continue;
        float since = static_cast<float>(now - t->lastFire);
        t->lastFire = now;
        if (t->remaining == 0) {
            // Cancelled before the call, so the callback can schedule the same key as a new timer.
            t->cancelled = true;
        } else {
            if (t->remaining != kRepeatForever) --t->remaining;
            t->nextDue += t->interval;
            if (t->nextDue + kEpsilon < now) t->nextDue = now;  // no burst of catch-up calls
        }
        auto call = t->call;  // the timer may be rescheduled from inside its own call
        call(since);
    }
    if (outer) {
        updating_ = false;
        inFrame_ = false;
        compact();
    }
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const auto& t) { return t->cancelled; });
    std::erase_if(updates_, [](const auto& u) { return u->cancelled; });
}

// Leaves out cancelled timers that still await compact.
std::size_t Scheduler::timerCount() const {
    return std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->cancelled; });
}

std::size_t Scheduler::updateCount() const {
    return std::count_if(updates_.begin(), updates_.end(), [](const auto& u) { return !u->cancelled; });
}

}  // namespace engine
