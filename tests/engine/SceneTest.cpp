// Running and replacing scenes, with and without transitions.
#include "Harness.h"
#include "RecordingRenderer.h"
#include "TestNodes.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::events;
using enginetest::Probe;

namespace {

// Puts a probe into a fresh scene for the director. The scene is autoreleased, so it must reach
// the director, or be retained, before a step drains the pool. Probes write their lifecycle steps
// into the events() list, which the tests share, so a test that reads the list clears it first,
// then steps frame by frame and compares.
Scene* sceneWith(Probe* layer) {
    auto* s = Scene::create();
    s->addChild(layer);
    return s;
}

int countOf(const std::string& e) {
    return static_cast<int>(std::count(events().begin(), events().end(), e));
}

TEST(Scenes, RunAndReplaceTakeEffectAtTheNextFrame) {
    harness::Harness h;
    events().clear();
    auto* a = Probe::create("a");
    h.director().runWithScene(sceneWith(a));
    EXPECT_EQ(h.director().getRunningScene(), nullptr);
    h.step();
    EXPECT_EQ(a->entered, 1);
    auto* b = Probe::create("b");
    // Replacing the scene drops the engine's hold on a, so this reference keeps its counters
    // readable afterwards.
    RefPtr<Probe> keepA(a);
    h.director().replaceScene(sceneWith(b));
    EXPECT_EQ(a->exited, 0);
    h.step();
    // Without a transition the old layer leaves before the new one enters; a fade has both on
    // stage at once.
    EXPECT_EQ(events(),
              (std::vector<std::string>{"a:enter", "a:enterDone", "a:exit", "b:enter", "b:enterDone"}));
    EXPECT_EQ(a->cleanedUp, 1);
    EXPECT_EQ(h.scene()->getChildren()[0], b);
}

TEST(Scenes, FadeEntersTheNewLayersAndRemovesTheOldOnesOnceAtTheEnd) {
    harness::Harness h;
    events().clear();
    auto* a = Probe::create("a");
    h.runScene(sceneWith(a));
    RefPtr<Probe> keepA(a);
    auto* b = Probe::create("b");
    h.director().replaceScene(TransitionFade::create(0.3f, sceneWith(b)));
    h.step();  // the transition starts: b enters, a is still on stage
    EXPECT_TRUE(h.director().isInTransition());
    EXPECT_EQ(b->entered, 1);
    EXPECT_EQ(b->enterFinished, 0);
    EXPECT_EQ(a->exited, 0);
    // These 17 ticks follow the starting step at progress 0, so the fade stands at 17 of 18 and a
    // must still be there.
    h.step(17);
    EXPECT_TRUE(h.director().isInTransition());
    EXPECT_EQ(a->exited, 0);
    h.step(1);  // 0.3 s = 18 ticks after the start
    EXPECT_FALSE(h.director().isInTransition());
    EXPECT_EQ(a->exited, 1);
    EXPECT_EQ(a->cleanedUp, 1);
    EXPECT_EQ(b->enterFinished, 1);
    EXPECT_EQ(h.director().getRunningScene(), b->getParent());
    h.step(30);
    EXPECT_EQ(countOf("a:exit"), 1);
    EXPECT_EQ(countOf("b:enter"), 1);
    EXPECT_EQ(countOf("b:exit"), 0);
    EXPECT_EQ(keepA->referenceCount(), 1u);  // the engine let go of the old layer
}

TEST(Scenes, AFadeLeavesNoObjectBehind) {
    { harness::Harness warmUp; }  // process-wide singletons of other areas exist from here on
    long before = Ref::liveObjects();
    {
        harness::Harness h;
        h.runScene(sceneWith(Probe::create("a")));
        for (int i = 0; i < 3; ++i) {
            auto* next = sceneWith(Probe::create("b"));
            next->addChild(ColorLayer::create({1, 2, 3, 255}));
            // This action sits on the probe and never finishes by itself, so an old scene that
            // kept its actions would push the total above 1.
            next->getChildren()[0]->runAction(RepeatForever::create(RotateBy::create(0.1f, 5)));
            // Rounds 0 and 2 slide, round 1 fades. One starting step and 18 ticks make 19, so 25
            // steps finish each transition before the next replace. The cast gives both branches
            // one type.
            h.director().replaceScene(i % 2 ? static_cast<Scene*>(TransitionFade::create(0.3f, next))
                                            : TransitionMoveInR::create(0.3f, next));
            h.step(25);
        }
        EXPECT_EQ(h.director().getActionManager().totalActions(), 1u);  // only the running scene's
    }
    EXPECT_EQ(Ref::liveObjects(), before);
}

TEST(Scenes, FadeGoesThroughBlack) {
    harness::Harness h({100, 100});
    harness::RecordingRenderer rec;
    h.director().setRenderer(&rec);
    auto* red = Probe::create("red");
    auto* redScene = sceneWith(red);
    redScene->addChild(ColorLayer::create({255, 0, 0, 255}));
    h.runScene(redScene);
    auto* greenScene = sceneWith(Probe::create("green"));
    greenScene->addChild(ColorLayer::create({0, 255, 0, 255}));
    h.director().replaceScene(TransitionFade::create(0.4f, greenScene));
    h.step();                                              // transition starts (progress 0): red, no veil
    std::vector<std::pair<Color4B, std::uint8_t>> frames;  // (scene colour, veil opacity)
    // 0.4 s is 24 ticks, so frames[i] shows progress (i + 1) / 24: index 5 is a quarter, 11 the
    // half, 17 three quarters and 23 the end.
    for (int i = 0; i < 24; ++i) {
        h.step();
        auto draws = rec.lastFrameDraws();
        ASSERT_FALSE(draws.empty());
        // The veil is drawn last, over the scene; a single draw means there is none, which counts
        // as opacity 0.
        std::uint8_t veil = draws.size() > 1 ? draws.back().color.a : 0;
        frames.push_back({draws.front().color, veil});
    }
    EXPECT_EQ(frames[5].first, Color4B(255, 0, 0, 255));   // first half shows the old scene
    EXPECT_EQ(frames[11].second, 255);                     // fully black at half time
    EXPECT_EQ(frames[17].first, Color4B(0, 255, 0, 255));  // second half the new one
    EXPECT_LT(frames[17].second, 255);
    EXPECT_EQ(frames[23].second, 0);  // ended: no veil
    EXPECT_GT(frames[3].second, frames[1].second);
    // rec is destroyed before h, so the director must let go of it first.
    h.director().setRenderer(nullptr);
}

TEST(Scenes, MoveInFromTheRightSlidesTheNewSceneOverTheOldOne) {
    harness::Harness h({640, 960});
    auto* a = Probe::create("a");
    h.runScene(sceneWith(a));
    auto* b = Probe::create("b");
    Scene* next = sceneWith(b);
    h.director().replaceScene(TransitionMoveInR::create(0.3f, next));
    h.step();
    // The slide starts one screen width to the right; after 9 of 18 ticks half the way is left,
    // 640 / 2 = 320.
    EXPECT_FLOAT_EQ(next->getPositionX(), 640);
    h.step(9);
    EXPECT_NEAR(next->getPositionX(), 320, 0.5);
    h.step(9);
    EXPECT_EQ(next->getPositionX(), 0);
    EXPECT_EQ(h.director().getRunningScene(), next);
}

TEST(Scenes, TouchesAreNotDeliveredDuringATransition) {
    harness::Harness h;
    struct Toucher : Probe {
        int began = 0;
        bool onTouchBegan(Touch*) override {
            ++began;
            return true;
        }
    };
    h.runScene(Scene::create());
    auto* t = autoreleased(new Toucher());
    t->init();
    t->setTouchEnabled(true);
    h.director().replaceScene(TransitionFade::create(0.3f, sceneWith(t)));
    h.step();
    EXPECT_TRUE(h.director().getTouchDispatcher().hasDelegate(t));  // registered on enter
    // The delegate is already registered, so it is the transition that holds this tap back. The
    // same tap arrives once the 18 ticks are over.
    h.tap({10, 10});
    EXPECT_EQ(t->began, 0);
    h.step(18);
    h.tap({10, 10});
    EXPECT_EQ(t->began, 1);
}

TEST(Scenes, AReplaceDuringATransitionEndsItFirst) {
    harness::Harness h;
    events().clear();
    h.runScene(sceneWith(Probe::create("a")));
    h.director().replaceScene(TransitionFade::create(0.3f, sceneWith(Probe::create("b"))));
    h.step(3);
    // The first fade is at tick 2 of 18. This replace has to end it, so a exits once and b,
    // already entered, exits in turn for c.
    h.director().replaceScene(TransitionFade::create(0.3f, sceneWith(Probe::create("c"))));
    h.step(40);
    EXPECT_EQ(countOf("a:exit"), 1);
    EXPECT_EQ(countOf("b:enter"), 1);
    EXPECT_EQ(countOf("b:exit"), 1);
    EXPECT_EQ(countOf("c:enterDone"), 1);
    EXPECT_EQ(countOf("c:exit"), 0);
}

TEST(Scenes, PausedDirectorFreezesTheTransitionButStillDraws) {
    harness::Harness h;
    h.runScene(sceneWith(Probe::create("a")));
    Scene* next = sceneWith(Probe::create("b"));
    h.director().replaceScene(TransitionMoveInR::create(0.3f, next));
    h.step(4);
    float x = next->getPositionX();
    h.director().pause();
    // 60 frames would be more than enough for the 18 ticks, yet the position must not move. 3
    // ticks were spent before the pause, so 15 remain for the 20 steps after resume().
    h.step(60);
    EXPECT_EQ(next->getPositionX(), x);
    EXPECT_TRUE(h.director().isInTransition());
    h.director().resume();
    h.step(20);
    EXPECT_FALSE(h.director().isInTransition());
}

TEST(Scenes, ReplacingTheRunningSceneByItselfChangesNothing) {
    harness::Harness h;
    auto* a = Probe::create("a");
    Scene* scene = sceneWith(a);
    h.runScene(scene);
    h.director().replaceScene(scene);
    h.step();
    // Wrapping the running scene in a transition is ignored like the plain replace, with no second
    // enter and no exit.
    h.director().replaceScene(TransitionFade::create(0.3f, scene));
    h.step(30);
    EXPECT_EQ(h.director().getRunningScene(), scene);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->entered, 1);
    EXPECT_EQ(a->exited, 0);
    EXPECT_TRUE(h.logContains("already running is ignored"));
}

TEST(Scenes, StopAnimationStopsTheMainLoop) {
    harness::Harness h;
    h.runScene(Scene::create());
    auto frames = h.director().getTotalFrames();
    h.director().stopAnimation();
    // Called directly, to see that the loop itself counts no frame while stopped.
    h.director().mainLoop();
    EXPECT_EQ(h.director().getTotalFrames(), frames);
    h.director().startAnimation();
    h.director().mainLoop();
    EXPECT_EQ(h.director().getTotalFrames(), frames + 1);
}

}  // namespace
