/*
 * Supplies wall time and monotonic time in microseconds, and one process-wide clock that setClock
 * can replace.
 */
#include "engine/Clock.h"

#include <sys/time.h>
#include <chrono>

namespace engine {

std::int64_t WallClock::microseconds() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<std::int64_t>(tv.tv_sec) * 1'000'000 + tv.tv_usec;
}

std::int64_t WallClock::monotonicMicroseconds() const {
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
}

namespace {
Clock*& current() {
    static Clock* c = nullptr;
    return c;
}
}  // namespace

// Uses the wall clock while no replacement is set. setClock stores just the pointer, so a
// replacement must outlive its use.
Clock& clock() {
    static WallClock wall;
    Clock* c = current();
    return c ? *c : wall;
}

void setClock(Clock* c) { current() = c; }

}  // namespace engine
