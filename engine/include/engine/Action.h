#pragma once
// The action base classes.
//
// Timing: an action started with Node::runAction first steps at the next action step (the next
// frame, or later in this frame's action step only if started before it). An interval action's
// elapsed time after its k-th step is k ticks (computed from the count, never summed), so a
// 0.5 s action started before frame 1 finishes on frame 30. An instant action (ActionInstant)
// takes effect on its first step. update(t) receives the eased/normalised time in [0, 1] and
// always reaches exactly 1 on the last step.
#include "engine/Ref.h"

#include <cstdint>

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kNoTag = -1;

    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is forgotten.
    virtual void stop();
    virtual bool isDone() const = 0;
    // One frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // `t` in [0, 1].
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kNoTag;
};

// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

    // Durations are compared with this slack so that tick-multiples end exactly on their tick.
    static constexpr double kTimeEpsilon = 1e-4;

protected:
    explicit ActionInterval(float duration) { duration_ = duration < 0 ? 0 : duration; }
    std::int64_t ticks_ = 0;
    double elapsed_ = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;
    // Runs the instant's effect (update(1) does the same).
    void update(float t) override;

protected:
    virtual void execute() = 0;
    bool done_ = false;
};

}  // namespace engine
