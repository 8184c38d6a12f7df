#pragma once
// SIGINT and SIGTERM while the game runs: the first one asks the frame loop to stop, so that the
// game shuts down between frames as usual. A frame can take long (a software frame of the largest
// headless surface takes seconds), so the answer is bounded: kGraceMilliseconds after the signal
// the process ends with status 128 + the signal, wherever it is: within a second at any size. Every file the game writes is
// written atomically, so ending in the middle of a save leaves the old file or the new one.
#include <atomic>

namespace desktop {

class StopSignals {
public:
    static constexpr long kGraceMilliseconds = 800;

    // Installs the handlers (and remembers the ones they replace) and clears stopRequested.
    static void install();
    // The loop ended: the handlers before install() come back and a pending deadline is cancelled.
    static void restore();
    static bool stopRequested() { return requested_.load(); }

private:
    friend void onStopSignal(int signal);
    static std::atomic<bool> requested_;
};

}  // namespace desktop
