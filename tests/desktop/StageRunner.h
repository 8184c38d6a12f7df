#pragma once
// Scripted steps for the windowed host tests: a stage pushes its input once, then waits until its
// condition holds; the runner takes one stage step a frame from the drawing walk.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "HostTestSupport.h"
#include "engine/Engine.h"

namespace hosttest {

// A stage pushes its input once, then is done when `until` holds (null: at once).
struct Stage {
    std::function<void()> push;
    std::function<bool()> until;
};

// Runs the stages from the frame's drawing walk, which goes on while the director is paused (a
// pause menu stops every timer and update).
class StageRunner : public engine::Node {
public:
    static StageRunner* create(std::vector<Stage>* stages) {
        auto* r = new StageRunner();
        r->stages_ = stages;
        r->init();
        return engine::autoreleased(r);
    }
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override {
        tick();
        engine::Node::visit(renderer, parentToWorld);
    }

private:
    void tick() {
        if (!stages_ || stage_ >= stages_->size()) return;
        if (++frames_ > 20000) {  // minutes of frames: only a hang reaches it
            ADD_FAILURE() << "gave up waiting at stage " << stage_;
            stages_ = nullptr;
            pushQuit();
            return;
        }
        Stage& s = (*stages_)[stage_];
        if (!pushed_) {
            pushed_ = true;
            if (s.push) s.push();
            return;
        }
        if (!s.until || s.until()) {
            ++stage_;
            pushed_ = false;
        }
    }
    std::vector<Stage>* stages_ = nullptr;
    size_t stage_ = 0;
    bool pushed_ = false;
    long frames_ = 0;
};

// A stage that lets `n` frames pass.
inline Stage waitFrames(int n) {
    auto left = std::make_shared<int>(n);
    return {nullptr, [left] { return --*left <= 0; }};
}

}  // namespace hosttest
