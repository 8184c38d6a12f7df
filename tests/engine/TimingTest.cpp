// Timers and actions run in whole ticks; pausing the director freezes both.
#include "Harness.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace engine;

namespace {

// Stores the frame number of each call, so tests compare whole frames and not sums of floats.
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
    // Ends at frame 31. A fourth fire would come at 37, so exactly three are expected.
    h.step(30);
    // 0.15 s = 9 ticks after frame 1, then every 9 ticks.
    EXPECT_EQ(probe->fires, (std::vector<std::uint64_t>{10, 19, 28}));
}

// Starts a 0.15 s (9-tick) timer from wherever a case asks and records the frames it fires on.
class Starter : public Layer {
public:
    static Starter* create(bool startOnEnter = false) {
        auto* s = new Starter();
        s->init();
        s->startOnEnter_ = startOnEnter;
        return autoreleased(s);
    }
    void start() {
        // Noted before scheduling, as the base from which the first fire is measured.
        scheduledAt = Probe::frame();
        schedule(&Starter::tick, 0.15f);
    }
    void kickOff(float) { start(); }
    void countUpdates(float) {
        // Equality, not "at least": the per-frame timer keeps running, and a later call must not
        // start the measured timer again.
        if (++updates_ == 3) start();
    }
    void tick(float) { fires.push_back(Probe::frame()); }
    bool onTouchBegan(Touch*) override {
        start();
        return true;
    }
    void onEnter() override {
        // The base class goes first, so the timer is started on a layer that has already been
        // through its own entry.
        Layer::onEnter();
        if (startOnEnter_) start();
    }
    // Runs as an action call-back, so a node is put on stage in the middle of a tick. The new
    // starter begins its timer in its own onEnter, and tag 7 is how the test case finds it
    // afterwards.
    void addStarterOnEnter() { getParent()->addChild(Starter::create(true), 0, 7); }

    std::uint64_t scheduledAt = 0;
    std::vector<std::uint64_t> fires;

private:
    bool startOnEnter_ = false;
    int updates_ = 0;
};

// One way to start the timer. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores, and must be unique in the table.
struct StartCase {
    const char* name;
    // Sets the start off on `starter`, already on stage in the running scene; returns the starter
    // whose timer is measured (the one given, or one it put on stage).
    std::function<Starter*(harness::Harness&, Scene*, Starter*)> begin;
};

class TimerStart : public ::testing::TestWithParam<StartCase> {};

// The same measurement for each case: wherever in a frame the timer was started, the first fire is
// 9 frames later and the second 9 after that. Started in frame 4, it fires in 13 and 22.
TEST_P(TimerStart, FirstFireComesOneIntervalAfterTheStartWhereverItWasStarted) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* starter = Starter::create();
    scene->addChild(starter);
    h.runScene(scene);
    h.step(2);
    Starter* measured = GetParam().begin(h, scene, starter);
    // An assertion, because the checks below index the first two fires. The limit of 60 frames
    // leaves room for cases that begin with a delay, such as the 0.1 s move (6 ticks) before two
    // intervals of 9.
    ASSERT_TRUE(h.stepUntil([&] { return measured->fires.size() >= 2; }, 60));
    // Zero is the initial value, so this shows that start() really ran.
    EXPECT_GT(measured->scheduledAt, 0u);
    EXPECT_EQ(measured->fires[0] - measured->scheduledAt, 9u)
        << "scheduled in frame " << measured->scheduledAt;
    EXPECT_EQ(measured->fires[1] - measured->fires[0], 9u);
}

INSTANTIATE_TEST_SUITE_P(
    Timing, TimerStart,
    ::testing::Values(StartCase{"action_call_back",
                                [](harness::Harness&, Scene*, Starter* s) {
                                    s->runAction(CallFunc::create(s, &Starter::start));
                                    return s;
                                }},
                      StartCase{"call_back_after_a_move",
                                [](harness::Harness&, Scene*, Starter* s) {
                                    s->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}),
                                                                  CallFunc::create(s, &Starter::start)));
                                    return s;
                                }},
                      StartCase{"timer",
                                [](harness::Harness&, Scene*, Starter* s) {
                                    // The start comes from inside another timer's call-back, about
                                    // 3 ticks from now; the timer being measured is added while
                                    // timers are being run.
                                    s->scheduleOnce(&Starter::kickOff, 0.05f);
                                    return s;
                                }},
                      StartCase{"per_frame_update",
                                [](harness::Harness&, Scene*, Starter* s) {
                                    // Without an interval the call-back comes every frame, and the
                                    // third one starts the timer.
                                    s->schedule(&Starter::countUpdates);
                                    return s;
                                }},
                      StartCase{"touch_handler",
                                [](harness::Harness& h, Scene*, Starter* s) {
                                    s->setTouchEnabled(true);
                                    // The touch is delivered within this call, so the timer starts
                                    // between two frames and not during one.
                                    h.touchDown({10, 10});
                                    return s;
                                }},
                      StartCase{"on_enter_of_a_running_scene",
                                [](harness::Harness& h, Scene*, Starter*) {
                                    // The starter passed in is ignored. The fresh one starts its
                                    // own timer when its scene is entered, so it is returned with
                                    // nothing scheduled by this code.
                                    auto* next = Scene::create();
                                    auto* fresh = Starter::create(true);
                                    next->addChild(fresh);
                                    h.director().replaceScene(next);
                                    return fresh;
                                }},
                      StartCase{"on_enter_from_an_action_call_back",
                                [](harness::Harness& h, Scene* scene, Starter* s) {
                                    s->runAction(CallFunc::create(s, &Starter::addStarterOnEnter));
                                    // The child exists only after the action has run, so one frame
                                    // must pass before it can be looked up by tag.
                                    h.step();
                                    return static_cast<Starter*>(scene->getChildByTag(7));
                                }}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST(Timing, SequenceCallsBackOnTheFrameWhereItsMoveEnds) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    h.runScene(scene);
    // 0.5 s is 30 ticks. Started after frame 1, the move ends in frame 31.
    probe->runAction(Sequence::create(MoveTo::create(0.5f, {100, 0}), CallFunc::create(probe, &Probe::done)));
    // Frame 30, one tick short of the end: the call-back must not have run and the node must not
    // have arrived.
    h.step(29);
    EXPECT_TRUE(probe->doneAt.empty());
    EXPECT_LT(probe->getPositionX(), 100);
    h.step(1);
    // Same frame as the end of the move: the call-back costs no extra tick.
    EXPECT_EQ(probe->doneAt, (std::vector<std::uint64_t>{31}));
    EXPECT_FLOAT_EQ(probe->getPositionX(), 100);
}

TEST(Timing, PausedDirectorRunsNoTimerAndNoAction) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* probe = Probe::create();
    scene->addChild(probe);
    h.runScene(scene);
    // 0.1 s is 6 ticks. Three run before the pause and three after it, so the timer is due exactly
    // on the last step.
    probe->schedule(&Probe::tick, 0.1f);
    probe->runAction(MoveBy::create(1.0f, {60, 0}));
    h.step(3);
    float x = probe->getPositionX();
    h.director().pause();
    // Twenty intervals' worth of frames. If paused time counted, the timer would fire here or the
    // node would move.
    h.step(120);
    EXPECT_TRUE(probe->fires.empty());
    EXPECT_EQ(probe->getPositionX(), x);
    h.director().resume();
    h.step(3);
    // One fire shows that the three ticks before the pause were kept and that the missed time was
    // not made up.
    EXPECT_EQ(probe->fires.size(), 1u);
    EXPECT_GT(probe->getPositionX(), x);
}

}  // namespace
