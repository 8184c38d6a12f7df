#include "BridgeRecorder.h"

#include "HostBridge.h"
#include "RatingCallbacks.h"

BridgeRecorder::BridgeRecorder()
{
    HostBridge::setCommandObserver([this](const std::string& name, const std::string& argument) {
        commands_.push_back({name, argument});
    });
    HostBridge::setRateObserver([this](const std::string& message, int64_t handle) {
        rateRequests_.push_back({message, handle});
    });
}

BridgeRecorder::~BridgeRecorder()
{
    HostBridge::setCommandObserver({});
    HostBridge::setRateObserver({});
}

std::vector<BridgeRecorder::Command> BridgeRecorder::named(const std::string& name) const
{
    std::vector<Command> found;
    for (const Command& c : commands_)
        if (c.name == name) found.push_back(c);
    return found;
}

int BridgeRecorder::count(const std::string& name, const std::string& argument) const
{
    int n = 0;
    for (const Command& c : commands_)
        if (c.name == name && c.argument == argument) ++n;
    return n;
}

bool BridgeRecorder::answerLastRating(const std::string& result)
{
    if (rateRequests_.empty()) return false;
    return RatingCallbacks::instance().complete(rateRequests_.back().handle, result);
}

void BridgeRecorder::clear()
{
    commands_.clear();
    rateRequests_.clear();
}
