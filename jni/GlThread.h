#pragma once
// The JNI entries' one thread rule: the game, the engine and the records run on the GL thread,
// one entry at a time.
//   - The first entry of the process makes its thread the GL thread (a host that sets its paths
//     on one thread and draws on another: nativeInit moves it, below).
//   - nativeInit called on another thread moves the GL thread there (a phone's GL view that was
//     paused and resumed, or a new Java drawable, brings its own thread), after the entry in
//     progress on the old one has returned.
//   - An entry called on any other thread is handed to the GL thread and runs before its next
//     frame (as the host's queueEvent would have done), or, for the entries that cannot wait (a
//     frame), is refused with a log line. A thread that is not the GL thread never waits for it.
//   - At exit (closeForExit) the frame in progress ends, and from then on no entry touches the
//     engine: they all return at once.
// What reaches the log from a host that keeps calling wrongly is bounded (LogBudget).

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>

namespace tessel_jni {

// The engine, held by the GL thread for the length of one entry. Empty (false) on any other
// thread and after closeForExit(). A turn may be taken again inside one (the host's call-backs
// during a frame may call entries).
class GlTurn {
public:
    // The calling thread's turn if it is the GL thread (the first caller ever becomes it).
    static GlTurn take();
    // nativeInit: makes the calling thread the GL thread, waiting for the entry in progress on
    // the old one. Empty after closeForExit().
    static GlTurn takeOver();

    explicit operator bool() const { return lock_.owns_lock(); }

private:
    std::unique_lock<std::recursive_timed_mutex> lock_;
};

// True on the GL thread (no lock held: for entries that only read what the last frame published).
bool onGlThread();

// Runs `work` now, in a turn, when on the GL thread; else queues it for the GL thread and returns
// at once. At most kMaxHandedOver wait at a time: beyond that `work` is dropped and false returned
// (the caller's `entry` named in a bounded log line). After closeForExit() nothing runs.
inline constexpr std::size_t kMaxHandedOver = 4096;
bool runOnGlThread(const char* entry, std::function<void()> work);
// GL thread, in a turn, before each frame and before a surface is made: runs what other threads
// handed over, in order.
void runHandedOver();
// Work waiting for the GL thread (tests).
std::size_t handedOverCount();

// The process is exiting: waits (at most `waitMs`) for the entry in progress to return, and
// makes every later entry return without touching the engine. Safe from any thread, more than
// once. A GL thread that called exit from inside a frame never returns to it, so the wait ends
// at its bound then.
void closeForExit(int waitMs = 2000);
bool closedForExit();

// Allows `lines` log lines and one last line saying that more are left out; then nothing.
class LogBudget {
public:
    explicit LogBudget(int lines) : left_(lines) {}
    // True while lines are left. The call that uses the budget up also gets `lastWords` set, for
    // the caller to append ("further ones are not logged").
    bool take(bool* lastWords = nullptr);

private:
    std::atomic<int> left_;
};

// Logs "<entry> called off the GL thread: refused", within a budget shared by every entry.
void refuseOffThread(const char* entry);

}  // namespace tessel_jni
