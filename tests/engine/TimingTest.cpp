// Timers and actions run in whole ticks; pausing the director freezes both.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Probe : public Layer {
public:
    static Probe* create() {
        auto* p = new Probe();
        p->init();
        return autoreleased(p);
    }
    void tick(float) { fires.push_back(frame()); }
    void done() { doneAt.push_back(frame()); }
    static std::uint64_t frame() { return Director::instance().getTotalFrames(); }
    std::vector<std::uint64_t> fires, doneAt;
};

TEST(Timing, IntervalTimerFirstFiresOneIntervalAfterItStarts) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    h.runScene(scene);                     // frame 1
    probe->schedule(&Probe::tick, 0.15f);  // scheduled after frame 1: t = 1/60
    h.step(30);
    // 0.15 s = 9 ticks after frame 1, then every 9 ticks.
    EXPECT_EQ(probe->fires, (std::vector<std::uint64_t>{10, 19, 28}));
}

TEST(Timing, SequenceCallsBackOnTheFrameWhereItsMoveEnds) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    h.runScene(scene);
    probe->runAction(Sequence::create(MoveTo::create(0.5f, {100, 0}), CallFunc::create(probe, &Probe::done)));
    h.step(29);
    EXPECT_TRUE(probe->doneAt.empty());
    EXPECT_LT(probe->getPositionX(), 100);
    h.step(1);
    EXPECT_EQ(probe->doneAt, (std::vector<std::uint64_t>{31}));
    EXPECT_FLOAT_EQ(probe->getPositionX(), 100);
}

TEST(Timing, PausedDirectorRunsNoTimerAndNoAction) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    h.runScene(scene);
    probe->schedule(&Probe::tick, 0.1f);
    probe->runAction(MoveBy::create(1.0f, {60, 0}));
    h.step(3);
    float x = probe->getPositionX();
    h.director().pause();
    h.step(120);
    EXPECT_TRUE(probe->fires.empty());
    EXPECT_EQ(probe->getPositionX(), x);
    h.director().resume();
    h.step(3);
    EXPECT_EQ(probe->fires.size(), 1u);
    EXPECT_GT(probe->getPositionX(), x);
}

}  // namespace
