#pragma once
// Turns real elapsed time into whole fixed steps of 1/60 s, whatever the display's refresh rate.
#include <cstdint>

namespace desktop {

class FixedStepClock {
public:
    // At most `maxBacklog` steps are run for one call of advance(); time beyond that is dropped
    // (after a stall the game does not race to catch up).
    explicit FixedStepClock(int maxBacklog = 4) : maxBacklog_(maxBacklog) {}

    // Adds `nanoseconds` of real time and returns how many steps to run now.
    int advance(int64_t nanoseconds);

    // Forgets the time not yet stepped: call after a pause or a return from the background,
    // so that the time away is not replayed as a burst of steps.
    void reset() { accumulated_ = 0; }

    // Real time waiting for the next step, in nanoseconds.
    int64_t pendingNanoseconds() const { return accumulated_ / kStepsPerSecond; }

private:
    // Time is kept in units of 1/60 ns so that one step is exactly 1e9 units: no rounding drift.
    static constexpr int64_t kStepsPerSecond = 60;
    static constexpr int64_t kStepUnits = 1'000'000'000;
    int maxBacklog_;
    int64_t accumulated_ = 0;
};

}  // namespace desktop
