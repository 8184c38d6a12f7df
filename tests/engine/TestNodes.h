/*
 * Keeps two records of what the engine calls on a layer: counters and lists on the node itself,
 * and one shared list that shows the order between nodes. The enter and exit overrides count, log
 * and then hand on to the base class, while call-backs store the frame they ran in. Nothing here
 * empties the shared list.
 */
#pragma once
// Small node types the engine tests share: they count life-cycle calls and record call-backs.
#include "engine/Engine.h"

#include <string>
#include <vector>

namespace enginetest {

// Global event log of the test nodes, in call order ("name:event").
inline std::vector<std::string>& events() {
    // A static inside an inline function is one object for the whole program, even when several
    // test sources include this header.
    static std::vector<std::string> e;
    return e;
}

class Probe : public engine::Layer {
public:
    static Probe* create(std::string name = "probe") {
        auto* p = new Probe();
        p->name = std::move(name);
        p->init();
        return engine::autoreleased(p);
    }
    void onEnter() override {
        ++entered;
        // Logged before the base call, so whatever entering sets off further down is listed after
        // this node.
        events().push_back(name + ":enter");
        engine::Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        ++enterFinished;
        events().push_back(name + ":enterDone");
        engine::Layer::onEnterTransitionDidFinish();
    }
    void onExit() override {
        ++exited;
        events().push_back(name + ":exit");
        engine::Layer::onExit();
    }
    // Counted but not logged: expected event lists have no entry for it.
    void cleanup() override {
        ++cleanedUp;
        engine::Layer::cleanup();
    }

    static std::uint64_t frame() { return engine::Director::instance().getTotalFrames(); }
    void tick(float dt) {
        fires.push_back(frame());
        dts.push_back(dt);
    }
    void other(float) { otherFires.push_back(frame()); }
    void done() { doneAt.push_back(frame()); }
    void doneWith(engine::Node* sender) { senders.push_back(sender); }
    void update(float) override { updates.push_back(frame()); }

    std::string name;
    int entered = 0, enterFinished = 0, exited = 0, cleanedUp = 0;
    std::vector<std::uint64_t> fires, otherFires, doneAt, updates;
    std::vector<float> dts;
    std::vector<engine::Node*> senders;
};

}  // namespace enginetest
