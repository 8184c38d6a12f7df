// SIGTERM is answered within a second at any frame size: a frame loop that never gets back to
// check the stop flag (a huge software frame) is not waited for.
#include "StopSignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Waits for `child` to end; -1 when it has not within `bound` (then it is killed). The bound only
// keeps a broken build from hanging the test.
int waitForExit(pid_t child, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

TEST(StopSignals, AFrameThatNeverEndsDoesNotHoldTheProcessPastTheGrace) {
    for (int signal : {SIGTERM, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            desktop::StopSignals::install();
            ::raise(signal);
            if (!desktop::StopSignals::stopRequested()) ::_exit(3);
            for (;;) ::pause();  // the frame that never ends
        }
        const int status = waitForExit(child, std::chrono::seconds(30));
        ASSERT_NE(status, -1) << "still running long after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    }
}

TEST(StopSignals, ALoopThatStopsInTimeEndsNormallyAndTheHandlersComeBack) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        desktop::StopSignals::install();
        ::raise(SIGTERM);
        if (!desktop::StopSignals::stopRequested()) ::_exit(3);
        desktop::StopSignals::restore();  // the loop saw the flag and the game shut down
        ::sleep(2);                       // past the grace: no deadline is left to end us
        ::signal(SIGTERM, SIG_DFL);
        ::_exit(0);
    }
    const int status = waitForExit(child, std::chrono::seconds(30));
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
