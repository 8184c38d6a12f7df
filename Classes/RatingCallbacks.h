#pragma once
// The rating-dialog call-backs handed to the host, by handle. A handle is completed at most once
// and only if it was issued here: a stale, forged or repeated handle from the host does nothing.
// Handles are never reused within a process. GL thread only.

#include <engine/ActionInstant.h>

#include <cstdint>
#include <map>
#include <string>

class RatingCallbacks {
public:
    static RatingCallbacks& instance();

    // Keeps one reference to `callback` until the handle is completed or withdrawn. Never 0.
    int64_t issue(engine::CallFuncWithObject* callback);
    // Sets an engine string holding `result` as the call-back's object, runs it and lets go of
    // it. False (nothing happens) for a handle that is not pending.
    bool complete(int64_t handle, const std::string& result);
    // Lets go of the call-back without running it (the host could not be asked).
    void withdraw(int64_t handle);
    // Lets go of every pending call-back (a test starting over, shutdown).
    void withdrawAll();

    bool isPending(int64_t handle) const { return pending_.count(handle) != 0; }
    size_t pendingCount() const { return pending_.size(); }

private:
    RatingCallbacks() = default;
    std::map<int64_t, engine::CallFuncWithObject*> pending_;
    int64_t next_ = 1;
};
