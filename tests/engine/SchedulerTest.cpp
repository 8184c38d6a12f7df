// Timers and per-frame updates: first fire, repeat and delay, order, and changes from call-backs.
#include "Harness.h"
#include "TestNodes.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Probe;

namespace {

// Gives each test a running scene with one probe in it. Running the scene uses up frame 1, so a
// timer set afterwards fires at frame 1 plus its length in ticks: 0.1 s is 6 ticks, hence frame 7.
// The probe notes the frame numbers of its call-backs in fires and otherFires, which the tests
// compare. The raw pointers stay good because the running scene holds its nodes.
struct Stage {
    harness::Harness h;
    Scene* scene;
    Probe* probe;
    Stage() {
        scene = Scene::create();
        probe = Probe::create();
        scene->addChild(probe);
        h.runScene(scene);  // frame 1
    }
};

TEST(Scheduler, IntervalsFireOnTheirTicksWithoutDrift) {
    struct Case {
        float interval;
        std::vector<std::uint64_t> expected;  // frames, scheduling after frame 1
    };
    // At 60 ticks a second 0.2 s is 12 ticks and 0.25 s is 15. The 60 steps end at frame 61, where
    // each nonzero interval falls due once more; a rounding error added up per fire would shift
    // the late numbers.
    for (const Case& c :
         {Case{0.2f, {13, 25, 37, 49, 61}}, Case{0.1f, {7, 13, 19, 25, 31, 37, 43, 49, 55, 61}},
          Case{0.25f, {16, 31, 46, 61}}, Case{0.f, {}}}) {
        Stage s;
        s.probe->schedule(&Probe::tick, c.interval);
        s.h.step(60);
        if (c.interval == 0) {
            EXPECT_EQ(s.probe->fires.size(), 60u);  // every frame
            EXPECT_FLOAT_EQ(s.probe->dts.front(), 1.f / 60);
        } else {
            EXPECT_EQ(s.probe->fires, c.expected) << c.interval;
            EXPECT_NEAR(s.probe->dts.front(), c.interval, 1e-4);
        }
    }
}

TEST(Scheduler, RepeatAndDelayLimitTheFires) {
    Stage s;
    // 30 ticks of delay give frame 31, then 6 ticks each give 37 and 43. The repeat count leaves
    // out the first fire, so 2 means three in all, after which the timer is gone.
    s.probe->schedule(&Probe::tick, 0.1f, 2, 0.5f);  // first after 0.5 s, then two more
    s.probe->scheduleOnce(&Probe::other, 0.25f);
    s.h.step(120);
    EXPECT_EQ(s.probe->fires, (std::vector<std::uint64_t>{31, 37, 43}));
    EXPECT_EQ(s.probe->otherFires, (std::vector<std::uint64_t>{16}));
    EXPECT_FALSE(s.probe->isScheduled(&Probe::tick));
}

TEST(Scheduler, ReschedulingChangesTheIntervalOnly) {
    Stage s;
    s.probe->schedule(&Probe::tick, 0.1f);
    s.h.step(6);  // fired at 7
    // The same call-back keeps its single timer and counts on from its fire at 7: 12 ticks lead to
    // 19 and then 31.
    s.probe->schedule(&Probe::tick, 0.2f);
    s.h.step(30);
    EXPECT_EQ(s.probe->fires, (std::vector<std::uint64_t>{7, 19, 31}));
    EXPECT_EQ(s.h.director().getScheduler().timerCount(), 1u);
}

TEST(Scheduler, UpdatesRunEveryFrameInPriorityOrderBeforeTimers) {
    Stage s;
    std::vector<std::string> order;
    auto& sched = s.h.director().getScheduler();
    int a, b, c;
    // Added first but with the higher number, so it runs after b: lower priority values go first.
    sched.scheduleUpdate(
        &a, [&](float) { order.push_back("a"); }, 5, false);
    sched.scheduleUpdate(
        &b, [&](float) { order.push_back("b"); }, -5, false);
    sched.schedule(
        &c, "t", [&](float) { order.push_back("timer"); }, 0, Scheduler::kRepeatForever, 0, false);
    s.h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "timer"}));
    // The call-backs hold references to order, which is destroyed before the stage, so they are
    // taken out here.
    sched.unscheduleAllForTarget(&a);
    sched.unscheduleAllForTarget(&b);
    sched.unscheduleAllForTarget(&c);
}

TEST(Scheduler, UnschedulingAndRemovingFromACallBackIsSafe) {
    Stage s;
    struct Killer : Probe {
        Probe* victim = nullptr;
        void kill(float) {
            fires.push_back(frame());
            victim->removeFromParent(true);  // its timer comes later in this update
            // One fire is the limit: victim is a plain pointer that must not be used again after
            // the removal.
            unschedule(&Killer::kill);
        }
    };
    auto* killer = autoreleased(new Killer());
    killer->init();
    auto* victim = Probe::create("victim");
    killer->victim = victim;
    s.scene->addChild(killer);
    s.scene->addChild(victim);
    killer->schedule(&Killer::kill, 0.1f);
    victim->schedule(&Probe::tick, 0.1f);
    s.h.step(30);
    EXPECT_EQ(killer->fires, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(s.scene->getChildrenCount(), 2u);  // probe + killer; the victim is gone (and destroyed)
    EXPECT_EQ(s.h.director().getScheduler().timerCount(), 0u);
}

TEST(Scheduler, ATimerAddedDuringAnUpdateStartsCountingAtTheNextOne) {
    Stage s;
    struct Starter : Probe {
        void start(float) {
            fires.push_back(frame());
            // An interval of 0 is due every frame, yet this timer waits for the next update: start
            // runs in frame 2, other in 3 and 4.
            schedule(&Probe::other, 0);
            unschedule(&Starter::start);
        }
    };
    auto* st = autoreleased(new Starter());
    st->init();
    s.scene->addChild(st);
    st->schedule(&Starter::start, 0);
    s.h.step(3);
    EXPECT_EQ(st->fires, (std::vector<std::uint64_t>{2}));
    EXPECT_EQ(st->otherFires, (std::vector<std::uint64_t>{3, 4}));
}

TEST(Scheduler, PerFrameUpdateOfANode) {
    Stage s;
    s.probe->scheduleUpdate();
    s.h.step(3);
    EXPECT_EQ(s.probe->updates, (std::vector<std::uint64_t>{2, 3, 4}));
    s.probe->unscheduleUpdate();
    s.h.step(3);
    EXPECT_EQ(s.probe->updates.size(), 3u);
}

TEST(Scheduler, PausingOneNodeFreezesOnlyIt) {
    Stage s;
    auto* other = Probe::create("other");
    s.scene->addChild(other);
    s.probe->schedule(&Probe::tick, 0);
    other->schedule(&Probe::tick, 0);
    s.probe->pauseSchedulerAndActions();
    s.h.step(5);
    EXPECT_TRUE(s.probe->fires.empty());
    EXPECT_EQ(other->fires.size(), 5u);
    s.probe->resumeSchedulerAndActions();
    s.h.step(1);
    // One fire for one step: the 5 frames spent paused are not made up.
    EXPECT_EQ(s.probe->fires.size(), 1u);
}

}  // namespace

namespace {

TEST(Scheduler, SchedulingOnAnExplicitlyPausedNodeKeepsItPaused) {
    Stage s;
    s.probe->schedule(&Probe::tick, 0);
    s.probe->pauseSchedulerAndActions();
    // A timer added to a paused node takes on the pause and does not wake the node's other timers.
    s.probe->schedule(&Probe::other, 0);
    s.h.step(3);
    EXPECT_TRUE(s.probe->fires.empty());
    EXPECT_TRUE(s.probe->otherFires.empty());
    s.probe->resumeSchedulerAndActions();
    s.h.step(1);
    EXPECT_EQ(s.probe->otherFires.size(), 1u);
}

}  // namespace
