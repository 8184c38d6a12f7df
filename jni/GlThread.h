#pragma once
// The JNI entries' one thread rule: the game, the engine and the records run on the GL thread,
// the thread of the first nativeInit. An entry called on another thread is handed to the GL
// thread and runs before its next frame (as the host's queueEvent would have done), or, for the
// entries that cannot wait (a frame, a surface), is refused with a log line. What reaches the
// log from a host that keeps calling wrongly is bounded (LogBudget).

#include <atomic>
#include <cstddef>
#include <functional>

namespace tessel_jni {

// The first call makes the calling thread the GL thread (the first nativeInit).
void claimGlThread();
// True on the GL thread, and before any thread was claimed (nothing runs yet then).
bool onGlThread();

// Runs `work` now when on the GL thread; else queues it for the GL thread and returns at once.
// At most kMaxHandedOver wait at a time: beyond that `work` is dropped and false returned (the
// caller's `entry` named in a bounded log line).
inline constexpr std::size_t kMaxHandedOver = 4096;
bool runOnGlThread(const char* entry, std::function<void()> work);
// GL thread, before each frame: runs what other threads handed over, in order.
void runHandedOver();
// Work waiting for the GL thread (tests).
std::size_t handedOverCount();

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
