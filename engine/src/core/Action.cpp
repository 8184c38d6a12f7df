/*
 * Turns frame time into progress: a start binds the node and rewinds, step() hands update() a
 * fraction that ends at exactly 1, and an instant action executes once per start.
 */
#include "engine/Action.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    ticks_ = 0;
    elapsed_ = 0;
}

bool ActionInterval::isDone() const { return ticks_ > 0 && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    ++ticks_;
    // Multiplying avoids summed rounding errors, but relies on dt staying the same between steps.
    elapsed_ = static_cast<double>(ticks_) * dt;
    float t = 1;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) t = static_cast<float>(elapsed_ / duration_);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) { update(1); }

void ActionInstant::update(float) {
    if (done_) return;
    done_ = true;
    execute();
}

}  // namespace engine
