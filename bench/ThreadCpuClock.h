#pragma once
// The calling thread's CPU time: on a shared machine a frame's wall-clock time also holds the
// time other processes had the core, its CPU time only the frame's own work.
#include <time.h>

inline double threadCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
