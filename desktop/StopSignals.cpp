/*
 * Turns SIGINT and SIGTERM into a flag for the frame loop, backed by a timer that ends the process
 * if the loop takes too long. install sets the handlers, onStopSignal sets the flag and arms the
 * timer, and restore undoes both once the loop has ended.
 */
#include "StopSignals.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace desktop {

std::atomic<bool> StopSignals::requested_{false};

namespace {

struct sigaction g_previousInt, g_previousTerm, g_previousAlarm;
volatile sig_atomic_t g_signal = 0;  // the stop signal that arrived first
timer_t g_deadline;                  // raises SIGALRM once armed
bool g_haveDeadline = false;

void armDeadline(long milliseconds) {
    // Without a timer the flag still works, but nothing bounds the wait.
    if (!g_haveDeadline) return;
    itimerspec when{};
    when.it_value.tv_sec = milliseconds / 1000;
    // 800 ms becomes 0 s and 800,000,000 ns; 0 ms leaves both at zero, which disarms the timer.
    when.it_value.tv_nsec = (milliseconds % 1000) * 1'000'000;
    timer_settime(g_deadline, 0, &when, nullptr);  // async-signal-safe
}

extern "C" void onAlarm(int) {
    static const char kLine[] = "tessel: the game did not stop in time after the signal; ending now\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, kLine, sizeof kLine - 1);
    ::_exit(128 + (g_signal ? g_signal : SIGTERM));
}

}  // namespace

// A friend of the class, for its private flag (only async-signal-safe calls in here).
void onStopSignal(int signal) {
    // Only the first signal arms the deadline, so repeated ones cannot push it back.
    if (g_signal == 0) {
        g_signal = signal;
        armDeadline(StopSignals::kGraceMilliseconds);
    }
    StopSignals::requested_.store(true);
}

void StopSignals::install() {
    requested_ = false;
    g_signal = 0;
    // The timer is created once and kept for later calls of install.
    if (!g_haveDeadline) {
        sigevent event{};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGALRM;
        g_haveDeadline = timer_create(CLOCK_MONOTONIC, &event, &g_deadline) == 0;
    }
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    struct sigaction alarmAction {};
    alarmAction.sa_handler = onAlarm;
    sigemptyset(&alarmAction.sa_mask);
    sigaction(SIGINT, &stop, &g_previousInt);
    sigaction(SIGTERM, &stop, &g_previousTerm);
    sigaction(SIGALRM, &alarmAction, &g_previousAlarm);
}

void StopSignals::restore() {
    // Disarmed before SIGALRM gets its earlier action back, which by default would end the
    // process.
    armDeadline(0);
    sigaction(SIGINT, &g_previousInt, nullptr);
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGALRM, &g_previousAlarm, nullptr);
}

}  // namespace desktop
