#include "FixedStepClock.h"

#include <algorithm>

namespace desktop {

int FixedStepClock::advance(int64_t nanoseconds) {
    // A clock that went backwards counts as no time; a huge jump is clamped before it can overflow.
    nanoseconds = std::clamp<int64_t>(nanoseconds, 0, 10'000'000'000);
    accumulated_ += nanoseconds * kStepsPerSecond;
    int64_t steps = accumulated_ / kStepUnits;
    accumulated_ -= steps * kStepUnits;
    if (steps > maxBacklog_) {
        steps = maxBacklog_;
    }
    return static_cast<int>(steps);
}

}  // namespace desktop
