#pragma once
// Per-frame updates and interval timers, per target. Time moves only in whole ticks: the director
// calls update(tick) once per frame unless it is paused. Timing rules:
//   - a timer counts from the first update of a frame that began after it was scheduled: with
//     interval i it first fires on the update where (ticks counted) × tick ≥ i, i.e. one interval
//     later, whether it was scheduled between frames (a touch, onEnter), by an action earlier in
//     the same frame or by another timer;
//     later fires come every interval after the previous due time (no drift);
//   - interval 0 fires on every update;
//   - a timer or update added during an update first runs at the next one;
//   - unscheduling (or destroying the target) during an update takes effect at once.
// Targets are not retained; a Node unschedules itself in cleanup() and in its destructor.
#include "engine/Ref.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    // Replaces a timer with the same target and key (keeps its elapsed time).
    void schedule(const void* target, const std::string& key, std::function<void(float)> call, float interval,
                  unsigned repeat, float delay, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;
    void scheduleUpdate(const void* target, std::function<void(float)> call, int priority, bool paused);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Marks the start of a frame: timers scheduled from here until the frame's update() (by the
    // actions that run first) start counting at the next frame. update() without it starts one.
    void beginFrame();
    // One tick: the per-frame updates (priority order, then order of scheduling), then the timers.
    void update(float dt);

    std::size_t timerCount() const;
    std::size_t updateCount() const;

private:
    struct Timer {
        const void* target;
        std::string key;
        std::function<void(float)> call;
        double interval;
        double firstDue;     // seconds after start of the first fire
        unsigned remaining;  // fires left after the next one (kRepeatForever: endless)
        std::int64_t ticks = 0;
        std::uint64_t scheduledInFrame = 0;  // the frame scheduled in, when inside one (it does not count)
        double nextDue;
        double lastFire = 0;
        bool paused;
        bool cancelled = false;
    };
    struct Update {
        const void* target;
        std::function<void(float)> call;
        int priority;
        std::uint64_t order;
        bool paused;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_map<const void*, bool> pausedTargets_;
    std::uint64_t nextOrder_ = 0;
    std::uint64_t frame_ = 0;
    bool inFrame_ = false;
    bool updating_ = false;
    void compact();
};

}  // namespace engine
