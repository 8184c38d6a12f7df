/*
 * Keeps call-backs in a table under increasing handles, holding one reference to each. issue()
 * takes that reference, and complete(), withdraw() or withdrawAll() removes the entry before
 * giving it back.
 */
#include "RatingCallbacks.h"

#include <engine/Value.h>

RatingCallbacks& RatingCallbacks::instance() {
    static RatingCallbacks* callbacks = new RatingCallbacks();
    return *callbacks;
}

int64_t RatingCallbacks::issue(engine::CallFuncWithObject* callback) {
    const int64_t handle = next_++;
    callback->retain();
    pending_.emplace(handle, callback);
    return handle;
}

bool RatingCallbacks::complete(int64_t handle, const std::string& result) {
    const auto it = pending_.find(handle);
    if (it == pending_.end()) return false;
    engine::CallFuncWithObject* callback = it->second;
    // Out of the table before running, so the call-back cannot complete its own handle again.
    pending_.erase(it);
    // The table's reference, not yet released, keeps the call-back alive while it runs.
    callback->setObject(engine::String::create(result));
    callback->invoke();
    callback->release();
    return true;
}

void RatingCallbacks::withdraw(int64_t handle) {
    const auto it = pending_.find(handle);
    if (it == pending_.end()) return;
    engine::CallFuncWithObject* callback = it->second;
    pending_.erase(it);
    callback->release();
}

void RatingCallbacks::withdrawAll() {
    // Swapped out first, so the member table is already empty if a release leads back into this
    // object.
    std::map<int64_t, engine::CallFuncWithObject*> pending;
    pending.swap(pending_);
    for (auto& entry : pending) entry.second->release();
}
