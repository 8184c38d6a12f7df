/*
 * Keeps the identity of the claimed GL thread and sorts calls by it: work from that thread runs on
 * the spot, work from another waits in a bounded queue. runHandedOver later empties the queue in
 * order of arrival. One mutex guards both the claim and the queue, and it is released before any
 * work runs.
 */
#include "GlThread.h"

#include <engine/Log.h>

#include <deque>
#include <mutex>
#include <thread>

namespace tessel_jni {

namespace {

std::mutex g_mutex;  // guards everything below
bool g_claimed = false;
std::thread::id g_glThread;
std::deque<std::function<void()>> g_handedOver;

LogBudget& offThreadBudget() {
    static LogBudget budget(16);
    return budget;
}

}  // namespace

void claimGlThread() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_claimed) return;
    g_claimed = true;
    g_glThread = std::this_thread::get_id();
}

bool onGlThread() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return !g_claimed || g_glThread == std::this_thread::get_id();
}

bool runOnGlThread(const char* entry, std::function<void()> work) {
    if (onGlThread()) {
        work();
        return true;
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_handedOver.size() < kMaxHandedOver) {
            g_handedOver.push_back(std::move(work));
            return true;
        }
    }
    static LogBudget budget(16);
    bool last = false;
    if (budget.take(&last))
        engine::logError("%s called off the GL thread while %zu calls wait for it: dropped%s", entry,
                         kMaxHandedOver, last ? " (further ones are not logged)" : "");
    return false;
}

void runHandedOver() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Swapping the queue out lets the work run unlocked: std::mutex is not recursive, so work
        // that calls runOnGlThread would otherwise lock it twice. Work queued meanwhile waits for
        // the next call.
        work.swap(g_handedOver);
    }
    for (auto& w : work) w();
}

std::size_t handedOverCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_handedOver.size();
}

bool LogBudget::take(bool* lastWords) {
    // With a budget of 2, successive calls see 2, 1 and 0: the second sets lastWords, the third
    // returns false.
    const int left = left_.fetch_sub(1);
    if (lastWords) *lastWords = left == 1;
    if (left <= 0) left_ = 0;  // stays at zero, however many callers race here
    return left > 0;
}

void refuseOffThread(const char* entry) {
    bool last = false;
    if (offThreadBudget().take(&last))
        engine::logError("%s called off the GL thread: refused%s", entry,
                         last ? " (further ones are not logged)" : "");
}

}  // namespace tessel_jni
