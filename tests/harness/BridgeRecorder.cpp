/*
 * Captures host commands and rating requests through observers set on HostBridge, appending each
 * to a list that the lookups scan in arrival order. Static initialization registers two default
 * extensions, one resetting shared state and one recording. Answering a rating passes the newest
 * recorded handle to RatingCallbacks.
 */
#include "BridgeRecorder.h"

#include "GameState.h"
#include "HostBridge.h"
#include "RatingCallbacks.h"

#include <cstdlib>

namespace {

class ShellReset : public harness::HarnessExtension {
public:
    void onBoot(harness::Harness&) override { harness::resetGameState(); }
    void onShutdown(harness::Harness&) override { RatingCallbacks::instance().withdrawAll(); }
};

const bool registered = [] {
    harness::Harness::registerDefaultExtension([] { return std::make_unique<ShellReset>(); });
    harness::Harness::registerDefaultExtension([] { return std::make_unique<BridgeRecorder>(); });
    return true;
}();

}  // namespace

BridgeRecorder::BridgeRecorder() {
    (void)registered;
    harness::resetGameState();
    // Both observers capture this, so they must be removed before the recorder's lists are
    // destroyed.
    HostBridge::setCommandObserver([this](const std::string& name, const std::string& argument) {
        commands_.push_back({name, argument});
    });
    HostBridge::setRateObserver([this](const std::string& message, int64_t handle) {
        rateRequests_.push_back({message, handle});
    });
}

BridgeRecorder::~BridgeRecorder() {
    HostBridge::setCommandObserver({});
    HostBridge::setRateObserver({});
}

BridgeRecorder& BridgeRecorder::of(harness::Harness& h) {
    BridgeRecorder* recorder = h.extension<BridgeRecorder>();
    if (recorder == nullptr) std::abort();  // every harness registers one
    return *recorder;
}

std::vector<BridgeRecorder::Command> BridgeRecorder::named(const std::string& name) const {
    std::vector<Command> found;
    for (const Command& c : commands_)
        if (c.name == name) found.push_back(c);
    return found;
}

// Both strings must match exactly: after (A, ""), (A, "1"), (A, ""), counting A with "" gives 2.
int BridgeRecorder::count(const std::string& name, const std::string& argument) const {
    int n = 0;
    for (const Command& c : commands_)
        if (c.name == name && c.argument == argument) ++n;
    return n;
}

bool BridgeRecorder::answerLastRating(const std::string& result) {
    if (rateRequests_.empty()) return false;
    // The request stays recorded, so a second call passes the same handle again.
    return RatingCallbacks::instance().complete(rateRequests_.back().handle, result);
}

// Pending call-backs are untouched, but answerLastRating returns false until another request
// arrives.
void BridgeRecorder::clear() {
    commands_.clear();
    rateRequests_.clear();
}
