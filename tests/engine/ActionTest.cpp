// Actions: durations counted in ticks, composites, easing end values, deferred instants.
#include "Harness.h"
#include "TestNodes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using enginetest::Probe;

namespace {

// A running scene with one probe in it. Running the scene uses up frame 1, so an action started
// right afterwards has its tick n on frame n + 1, which is why the expected doneAt values are one
// higher than the tick counts.
struct Stage {
    harness::Harness h;
    Probe* probe;
    Stage() {
        auto* scene = Scene::create();
        probe = Probe::create();
        scene->addChild(probe);
        h.runScene(scene);  // frame 1
    }
};

TEST(Actions, SpawnRunsItsPartsTogetherAndLastsAsLongAsTheLongest) {
    Stage s;
    // At 60 ticks a second the move takes 30 ticks and the fade 60, so the spawn has to keep going
    // for 30 ticks after its shorter part is done.
    auto* spawn = Spawn::create(MoveTo::create(0.5f, {100, 0}), FadeTo::create(1.0f, 0));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1.0f);
    s.probe->runAction(Sequence::create(spawn, CallFunc::create(s.probe, &Probe::done)));
    s.h.step(15);  // quarter of the spawn: both parts have moved
    EXPECT_NEAR(s.probe->getPositionX(), 50, 0.5);
    // A quarter of the way from 255 to 0 is 191.25; the tolerance covers rounding to a whole
    // opacity.
    EXPECT_NEAR(s.probe->getOpacity(), 191, 1);
    s.h.step(15);
    EXPECT_FLOAT_EQ(s.probe->getPositionX(), 100);
    EXPECT_TRUE(s.probe->doneAt.empty());
    s.h.step(29);
    EXPECT_TRUE(s.probe->doneAt.empty());
    s.h.step(1);
    EXPECT_EQ(s.probe->getOpacity(), 0);
    // The call-back runs on the same tick that completes the spawn, tick 60, without an extra
    // frame in between. The check after 59 ticks shows it is not early either.
    EXPECT_EQ(s.probe->doneAt, (std::vector<std::uint64_t>{61}));
}

TEST(Actions, EasedMovesEndExactlyOnTheirTarget) {
    struct Case {
        const char* name;
        // The lambdas give all the factories one signature, although their return types differ and
        // EaseOut takes an extra rate. They capture nothing, so they convert to plain function
        // pointers.
        ActionInterval* (*make)(ActionInterval*);
    };
    const Case cases[] = {
        {"bounce out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceOut::create(a); }},
        {"bounce in", [](ActionInterval* a) -> ActionInterval* { return EaseBounceIn::create(a); }},
        {"bounce in-out", [](ActionInterval* a) -> ActionInterval* { return EaseBounceInOut::create(a); }},
        {"exponential out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialOut::create(a); }},
        {"exponential in", [](ActionInterval* a) -> ActionInterval* { return EaseExponentialIn::create(a); }},
        {"exponential in-out",
         [](ActionInterval* a) -> ActionInterval* { return EaseExponentialInOut::create(a); }},
        {"sine in-out", [](ActionInterval* a) -> ActionInterval* { return EaseSineInOut::create(a); }},
        {"ease out rate 2", [](ActionInterval* a) -> ActionInterval* { return EaseOut::create(a, 2); }},
    };
    for (const Case& c : cases) {
        // A new stage for each case, so that no position or running action carries over from the
        // curve before.
        Stage s;
        s.probe->setPosition(0, 480);
        s.probe->runAction(c.make(MoveBy::create(0.2f, {0, -600})));
        s.h.step(12);
        // 480 - 600 = -120 after 12 ticks. The comparison is exact on purpose: a curve that ended
        // at 0.9999 would leave nodes slightly off their place, and the error would add up over
        // repeated moves.
        EXPECT_EQ(s.probe->getPositionY(), -120.f) << c.name;
        EXPECT_EQ(s.probe->numberOfRunningActions(), 0u) << c.name;
    }
}

TEST(Actions, EasingCurvesMatchTheirDefinitions) {
    // Penner's bounce-out at a few points, and the exponential ease-out 1 - 2^(-10t).
    EXPECT_FLOAT_EQ(easing::bounceOut(0.2f), 7.5625f * 0.04f);
    // The curve is a chain of parabolas, and each point picks another one. 0.5 lies between 1/2.75
    // and 2/2.75, giving about 0.7656; 0.95 lies past 2.5/2.75, in the last and smallest bounce,
    // giving about 0.9845. The point 0.2 above is still in the first fall, at 0.3025.
    EXPECT_NEAR(easing::bounceOut(0.5f), 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.f) + 0.75f, 1e-6);
    EXPECT_NEAR(easing::bounceOut(0.95f), 7.5625f * std::pow(0.95f - 2.625f / 2.75f, 2.f) + 0.984375f, 1e-6);
    EXPECT_NEAR(easing::exponentialOut(0.3f), 1 - std::pow(2.f, -3.f), 1e-6);
    // The ease-in mirrors the ease-out: in(t) = 1 - out(1 - t), so 0.7 here pairs with 0.3 above,
    // 0.125 against 0.875.
    EXPECT_NEAR(easing::exponentialIn(0.7f), std::pow(2.f, -3.f), 1e-6);
    EXPECT_NEAR(easing::sineInOut(0.25f), -0.5f * (std::cos(3.14159265f / 4) - 1), 1e-6);
    // The ends must be exact for all nine curves. The bare exponential formula misses them, since
    // 2^(-10) is about 0.001 and not 0, so those ends need treatment of their own.
    for (float (*f)(float) : {easing::bounceOut, easing::bounceIn, easing::bounceInOut, easing::exponentialIn,
                              easing::exponentialOut, easing::exponentialInOut, easing::sineIn,
                              easing::sineOut, easing::sineInOut}) {
        EXPECT_EQ(f(0), 0.f);
        EXPECT_EQ(f(1), 1.f);
    }
}

TEST(Actions, AnInstantRunFromATouchHandlerTakesEffectAtTheNextActionStep) {
    Stage s;
    // Starts two instants from within touch delivery, which happens between action steps. Neither
    // may take effect until the step that follows.
    struct Handler : TouchDelegate {
        Probe* p;
        bool onTouchBegan(Touch*) override {
            p->runAction(CallFunc::create(p, &Probe::done));
            p->runAction(Hide::create());
            return true;
        }
    } handler;
    handler.p = s.probe;
    s.h.director().getTouchDispatcher().addDelegate(&handler, 0, true);
    s.h.touchDown({5, 5});
    EXPECT_TRUE(s.probe->doneAt.empty());
    EXPECT_TRUE(s.probe->isVisible());
    s.h.step();
    // Frame 2 is the first step after the touch; both instants complete on it.
    EXPECT_EQ(s.probe->doneAt, (std::vector<std::uint64_t>{2}));
    EXPECT_FALSE(s.probe->isVisible());
    s.h.touchUp({5, 5});
    // The dispatcher holds a pointer to a handler on this stack frame, and the handler is
    // destroyed before the stage. It must be taken out before the test returns.
    s.h.director().getTouchDispatcher().removeAllDelegates();
}

TEST(Actions, AnActionStartedByAnotherActionsCallBackWaitsForTheNextFrame) {
    Stage s;
    // The first call-back adds an action to the very node whose actions are being stepped. If the
    // new one ran in the same pass, a chain of instants that restart themselves would never let
    // the frame end.
    struct Chain : Probe {
        void startNext() { runAction(CallFunc::create(this, &Probe::done)); }
    };
    auto* chain = autoreleased(new Chain());
    chain->init();
    s.probe->addChild(chain);
    chain->runAction(CallFunc::create(chain, &Chain::startNext));
    s.h.step();
    EXPECT_TRUE(chain->doneAt.empty());
    s.h.step();
    // startNext runs on frame 2 and the action it adds on frame 3.
    EXPECT_EQ(chain->doneAt, (std::vector<std::uint64_t>{3}));
}

TEST(Actions, RepeatRunsTheGivenNumberOfTimesAndRepeatForeverUntilStopped) {
    Stage s;
    // 3 × (0.1 s move + call-back) = 0.3 s = 18 ticks, three call-backs on ticks 6, 12, 18.
    s.probe->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create(s.probe, &Probe::done)), 3));
    // The repeated sequence runs on another node but reports to the stage's probe, so the sender
    // and the target of the call-back can be told apart.
    auto* forever = RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFuncN::create(s.probe, &Probe::doneWith)));
    forever->setTag(42);
    auto* other = Probe::create("other");
    s.probe->addChild(other);
    other->runAction(forever);
    s.h.step(30);
    // Ticks 6, 12 and 18 plus the frame used by the stage. The 12 further ticks up to 30 bring no
    // fourth call, and the position stays at 3 x 10.
    EXPECT_EQ(s.probe->doneAt, (std::vector<std::uint64_t>{7, 13, 19}));
    EXPECT_FLOAT_EQ(s.probe->getPositionX(), 30);
    EXPECT_EQ(s.probe->senders.size(), 10u);  // every 3 ticks
    EXPECT_EQ(s.probe->senders.front(), other);
    EXPECT_EQ(other->getActionByTag(42), forever);
    other->stopActionByTag(42);
    s.h.step(30);
    // Another 30 ticks would have added ten more calls had the action survived being stopped by
    // its tag.
    EXPECT_EQ(s.probe->senders.size(), 10u);
}

TEST(Actions, FadeTintRotateScaleReachTheirValues) {
    Stage s;
    s.probe->setOpacity(255);
    // All four parts work on different properties over the same 30 ticks, so they must not disturb
    // one another. The sequence further down starts from the values reached here.
    s.probe->runAction(Spawn::create({FadeOut::create(0.5f), TintTo::create(0.5f, 10, 20, 30),
                                      RotateBy::create(0.5f, 270), ScaleTo::create(0.5f, 2, 3)}));
    s.h.advance(0.5);
    EXPECT_EQ(s.probe->getOpacity(), 0);
    EXPECT_EQ(s.probe->getColor(), Color3B(10, 20, 30));
    EXPECT_FLOAT_EQ(s.probe->getRotation(), 270);
    EXPECT_FLOAT_EQ(s.probe->getScaleX(), 2);
    EXPECT_FLOAT_EQ(s.probe->getScaleY(), 3);
    // Four steps of 0.2 s fill the 0.8 s exactly, and the closing Place takes no time, so it must
    // land on the last tick. TintBy starts from (10, 20, 30) and aims at (-10, 20, 330), beyond
    // both ends of the channel range.
    s.probe->runAction(Sequence::create(FadeIn::create(0.2f), TintBy::create(0.2f, -20, 0, 300),
                                        RotateTo::create(0.2f, 0), ScaleBy::create(0.2f, 0.5f),
                                        Place::create({7, 8})));
    s.h.advance(0.8);
    EXPECT_EQ(s.probe->getOpacity(), 255);
    EXPECT_EQ(s.probe->getColor(), Color3B(0, 20, 255));                 // clamped
    // Going on by 90 from 270 ends at 360 rather than 0, so the angle is compared modulo a full
    // turn.
    EXPECT_NEAR(std::fmod(s.probe->getRotation() + 360, 360), 0, 1e-3);  // the short way: +90
    // ScaleBy multiplies the current scale: 2 x 0.5 = 1.
    EXPECT_FLOAT_EQ(s.probe->getScaleX(), 1);
    EXPECT_EQ(s.probe->getPosition(), Vec2(7, 8));
}

TEST(Actions, BlinkTogglesAndRestoresVisibility) {
    Stage s;
    s.probe->runAction(Blink::create(1.0f, 5));
    int changes = 0;
    bool last = s.probe->isVisible();
    for (int i = 0; i < 60; ++i) {
        s.h.step();
        if (s.probe->isVisible() != last) ++changes;
        last = s.probe->isVisible();
    }
    // Five blinks are five pairs of hiding and showing, ten changes when sampled once a tick. One
    // fewer is accepted, so the test does not depend on which side of a boundary a tick falls.
    EXPECT_GE(changes, 9);
    EXPECT_TRUE(s.probe->isVisible());
}

TEST(Actions, ACallBackMayRemoveItsOwnNode) {
    Stage s;
    struct Self : Probe {
        void vanish(Node* sender) {
            // The children go first, because the sender may no longer exist once its parent has
            // let go of it.
            sender->removeAllChildren(true);
            sender->removeFromParent(true);
        }
    };
    auto* node = autoreleased(new Self());
    node->init();
    node->addChild(Node::create());
    s.probe->addChild(node);
    // The call-back on tick 6 removes the node while its own sequence is being stepped. The move
    // after it must not start, and the endless rotation, a separate action on the same node, has
    // to go as well; otherwise the manager would still count an action.
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create(s.probe, &Probe::doneWith),
                                     CallFuncN::create(node, &Self::vanish), MoveBy::create(1, {1, 1})));
    node->runAction(RepeatForever::create(RotateBy::create(0.1f, 10)));
    s.h.step(10);
    EXPECT_EQ(s.probe->getChildrenCount(), 0u);
    EXPECT_EQ(s.probe->senders.size(), 1u);
    EXPECT_EQ(s.h.director().getActionManager().totalActions(), 0u);
}

TEST(Actions, StoppingAnotherActionFromACallBackSkipsIt) {
    Stage s;
    auto* victim = MoveBy::create(1, {100, 0});
    struct Stopper : Probe {
        Action* victim = nullptr;
        void stopIt() { stopAction(victim); }
    };
    auto* node = autoreleased(new Stopper());
    node->init();
    s.probe->addChild(node);
    node->victim = victim;
    // The order matters: the stopper is added first and so is stepped first, when the victim is
    // already registered but has not moved yet. The position staying at 0 shows that a stopped
    // action gets no update later in the same pass.
    node->runAction(CallFunc::create(node, &Stopper::stopIt));
    node->runAction(victim);
    s.h.step(5);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST(Actions, CallFuncWithObjectPassesItsRetainedObject) {
    Stage s;
    struct Receiver : Probe {
        std::string got;
        void receive(Ref* o) { got = stringFromObject(o); }
    };
    auto* r = autoreleased(new Receiver());
    r->init();
    s.probe->addChild(r);
    // The test keeps its own reference, because the action is never run on a node and would
    // otherwise go when the pool is drained.
    RefPtr<CallFuncWithObject> call(
        CallFuncWithObject::create(r, &Receiver::receive, String::create("first")));
    s.h.step();  // drains the pool: only the action holds the string
    call->setObject(String::create("REVIEWED"));
    // Drains the pool again, so the replacement string too lives only through the action when it
    // is invoked.
    s.h.step();
    call->invoke();
    EXPECT_EQ(r->got, "REVIEWED");
}

TEST(Actions, InvalidArgumentsGiveNull) {
    harness::Harness h;
    // One null member spoils the whole list: no shortened sequence is built from the valid ones.
    // Callers get null back instead of an action that fails later, while it is being stepped.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), nullptr}), nullptr);
    EXPECT_EQ(Spawn::createWithList({}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseBounceOut::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
