#pragma once
// Per-frame updates and interval timers, per target. Time moves only in whole ticks: the director
// calls update(tick) once per frame unless it is paused. Timing rules:
//   - a timer scheduled between two updates counts from the next update: with interval i it first
//     fires on the update where (ticks since scheduling) × tick ≥ i, i.e. one interval later;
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
    bool updating_ = false;
    void compact();
};

}  // namespace engine
