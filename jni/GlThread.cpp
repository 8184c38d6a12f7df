#include "GlThread.h"

#include <engine/Log.h>

#include <chrono>
#include <deque>
#include <thread>

namespace tessel_jni {

namespace {

// Made once and never destroyed: the exit's static destructors may run while a thread that lost
// the race still asks for them.
struct State {
    std::recursive_timed_mutex engine;  // held by the GL thread for one entry (GlTurn)
    std::mutex mutex;                   // guards what follows
    bool claimed = false;
    std::thread::id glThread;
    std::deque<std::function<void()>> handedOver;
};

State& state() {
    static State* s = new State();
    return *s;
}

std::atomic<bool> g_closed{false};

LogBudget& offThreadBudget() {
    static LogBudget* budget = new LogBudget(16);
    return *budget;
}

// Claims the GL thread for the caller when none was claimed yet; true when the caller has it.
bool isGlThread(bool claim) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.claimed && claim) {
        s.claimed = true;
        s.glThread = std::this_thread::get_id();
    }
    return s.claimed && s.glThread == std::this_thread::get_id();
}

}  // namespace

GlTurn GlTurn::take() {
    GlTurn turn;
    if (g_closed || !isGlThread(true)) return turn;
    turn.lock_ = std::unique_lock<std::recursive_timed_mutex>(state().engine);
    // The GL thread may have moved while this thread waited (nativeInit elsewhere), or the
    // library closed: then this thread has no turn after all.
    if (g_closed || !isGlThread(false)) turn.lock_ = {};
    return turn;
}

GlTurn GlTurn::takeOver() {
    GlTurn turn;
    if (g_closed) return turn;
    turn.lock_ = std::unique_lock<std::recursive_timed_mutex>(state().engine);
    if (g_closed) {
        turn.lock_ = {};
        return turn;
    }
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.claimed = true;
    s.glThread = std::this_thread::get_id();
    return turn;
}

bool onGlThread() { return !g_closed && isGlThread(false); }

bool runOnGlThread(const char* entry, std::function<void()> work) {
    if (GlTurn turn = GlTurn::take()) {
        work();
        return true;
    }
    if (g_closed) return false;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.handedOver.size() < kMaxHandedOver) {
            s.handedOver.push_back(std::move(work));
            return true;
        }
    }
    static LogBudget* budget = new LogBudget(16);
    bool last = false;
    if (budget->take(&last))
        engine::logError("%s called off the GL thread while %zu calls wait for it: dropped%s", entry,
                         kMaxHandedOver, last ? " (further ones are not logged)" : "");
    return false;
}

void runHandedOver() {
    std::deque<std::function<void()>> work;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        work.swap(s.handedOver);
    }
    for (auto& w : work) {
        if (g_closed) return;
        w();
    }
}

std::size_t handedOverCount() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handedOver.size();
}

void closeForExit(int waitMs) {
    g_closed = true;
    // The entry in progress (a frame) runs to its end; every later one sees the flag.
    State& s = state();
    if (s.engine.try_lock_for(std::chrono::milliseconds(waitMs))) s.engine.unlock();
}

bool closedForExit() { return g_closed; }

bool LogBudget::take(bool* lastWords) {
    // With a budget of 2, successive calls see 2, 1 and 0: the second sets lastWords, the third
    // returns false.
    const int left = left_.fetch_sub(1);
    if (lastWords) *lastWords = left == 1;
    if (left <= 0) left_ = 0;  // stays at zero, however many callers race here
    return left > 0;
}

void refuseOffThread(const char* entry) {
    if (g_closed) return;
    bool last = false;
    if (offThreadBudget().take(&last))
        engine::logError("%s called off the GL thread: refused%s", entry,
                         last ? " (further ones are not logged)" : "");
}

}  // namespace tessel_jni
