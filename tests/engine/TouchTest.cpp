// Targeted touch dispatch: priority order, claiming, swallowing, and delivery rules.
#include "Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Recorders in one test write to one shared log, so the order of calls across delegates can be
// compared as a single list. The log is borrowed and must outlive the recorder; claims is the
// answer given to every began.
struct Recorder : TouchDelegate {
    Recorder(std::string n, bool c, std::vector<std::string>* l) : name(std::move(n)), claims(c), log(l) {}
    bool onTouchBegan(Touch*) override {
        log->push_back(name + ":began");
        return claims;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }
    std::string name;
    bool claims;
    std::vector<std::string>* log;
};

// Only the first delegate varies between cases. The second, asked later, claims and swallows in
// all of them.
struct Case {
    const char* what;
    bool firstClaims, firstSwallows;
    std::vector<std::string> expected;
};

class Swallowing : public ::testing::TestWithParam<Case> {};

TEST_P(Swallowing, FollowsClaimAndSwallowRules) {
    const Case& c = GetParam();
    harness::Harness h;
    std::vector<std::string> log;
    Recorder first("first", c.firstClaims, &log), second("second", true, &log);
    auto& d = h.director().getTouchDispatcher();
    // The second is added before the first, so an order that merely followed insertion would fail
    // the test.
    d.addDelegate(&second, 0, true);
    d.addDelegate(&first, -128, c.firstSwallows);  // lower number: asked first
    h.touchDown({10, 10});
    h.touchMove({12, 12});
    h.touchUp({12, 12});
    EXPECT_EQ(log, c.expected) << c.what;
    // The recorders are locals destroyed before the harness, so they are taken out of the
    // dispatcher while they still exist.
    d.removeAllDelegates();
}

// The third case sets the swallow flag on a delegate that declines: swallowing takes effect only
// with a claim, so the second is still asked, and it alone gets the moved and ended.
INSTANTIATE_TEST_SUITE_P(Touch, Swallowing,
                         ::testing::Values(Case{"a swallowing claimer hides the touch",
                                                true,
                                                true,
                                                {"first:began", "first:moved", "first:ended"}},
                                           Case{"a non-swallowing claimer shares it",
                                                true,
                                                false,
                                                {"first:began", "second:began", "first:moved", "second:moved",
                                                 "first:ended", "second:ended"}},
                                           Case{"a delegate that did not claim gets no moved or ended",
                                                false,
                                                true,
                                                {"first:began", "second:began", "second:moved",
                                                 "second:ended"}}));

TEST(Touch, LocationsAreConvertedToYUpSpace) {
    harness::Harness h({320, 480});
    struct Grab : TouchDelegate {
        bool onTouchBegan(Touch* t) override {
            began = t->getLocation();
            raw = t->getLocationInWindow();
            return true;
        }
        Vec2 began, raw;
    } grab;
    h.director().getTouchDispatcher().addDelegate(&grab, 0, true);
    h.touchDown({30, 100});
    // Window y counts down from the top of the 480-high surface, so y 100 becomes 480 - 100 = 380.
    // The x is unchanged, and the raw location keeps the window's own values.
    EXPECT_EQ(grab.began, Vec2(30, 380));
    EXPECT_EQ(grab.raw, Vec2(30, 100));
    h.touchUp({30, 100});
    h.director().getTouchDispatcher().removeAllDelegates();
}

}  // namespace

namespace {

TEST(Touch, APausedDirectorStillDeliversTouches) {
    harness::Harness h;
    std::vector<std::string> log;
    Recorder r("r", true, &log);
    h.director().getTouchDispatcher().addDelegate(&r, 0, true);
    h.director().pause();
    h.tap({1, 1});
    // A tap is a press and a release with no move between them, hence two entries.
    EXPECT_EQ(log, (std::vector<std::string>{"r:began", "r:ended"}));
    h.director().getTouchDispatcher().removeAllDelegates();
}

TEST(Touch, EqualPrioritiesAskTheNewestFirst) {
    harness::Harness h;
    std::vector<std::string> log;
    // All three decline the touch, so none can swallow it and the log shows the whole asking
    // order.
    Recorder older("older", false, &log), newer("newer", false, &log), urgent("urgent", false, &log);
    auto& d = h.director().getTouchDispatcher();
    d.addDelegate(&older, 0, true);
    d.addDelegate(&urgent, -128, true);
    // Added after older at the same priority 0, yet asked before it. Urgent comes ahead of both
    // because -128 is lower, wherever it was added.
    d.addDelegate(&newer, 0, true);
    h.touchDown({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"urgent:began", "newer:began", "older:began"}));
    d.removeAllDelegates();
}

TEST(Touch, DelegatesMayRemoveThemselvesAndOthersDuringDispatch) {
    harness::Harness h;
    std::vector<std::string> log;
    auto& d = h.director().getTouchDispatcher();
    // Changes the delegate list from inside the dispatch that is walking it: the victim goes
    // before its turn, then the remover itself, which still returns true as if it meant to follow
    // the touch.
    struct Remover : Recorder {
        using Recorder::Recorder;
        TouchDispatcher* d = nullptr;
        TouchDelegate* victim = nullptr;
        bool onTouchBegan(Touch* t) override {
            Recorder::onTouchBegan(t);
            d->removeDelegate(victim);
            d->removeDelegate(this);
            return true;
        }
    };
    Remover first("first", true, &log);
    Recorder second("second", true, &log), third("third", true, &log);
    first.d = &d;
    first.victim = &second;
    // None of the three swallows, so the first one's claim does not keep the touch from the third.
    // Priorities 0, 1 and 2 put the remover ahead of its victim.
    d.addDelegate(&third, 2, false);
    d.addDelegate(&second, 1, false);
    d.addDelegate(&first, 0, false);
    h.touchDown({1, 1});
    h.touchUp({1, 1});
    // first claimed but removed itself: no end for it; second was removed before being asked.
    EXPECT_EQ(log, (std::vector<std::string>{"first:began", "third:began", "third:ended"}));
    // Only third is left, as both removals took lasting effect and were not confined to that one
    // touch.
    EXPECT_EQ(d.delegateCount(), 1u);
    d.removeAllDelegates();
}

TEST(Touch, ALayerRegistersWhileOnStageWithItsPriorityAndSwallowFlag) {
    harness::Harness h;
    // Keeps the began position in the pad's own space and the movement as a delta, to check both
    // conversions through a real layer.
    struct Pad : Layer {
        std::vector<Vec2> began, moved;
        bool onTouchBegan(Touch* t) override {
            began.push_back(convertTouchToNodeSpace(t));
            return true;
        }
        void onTouchMoved(Touch* t) override { moved.push_back(t->getDelta()); }
    };
    auto* pad = autoreleased(new Pad());
    pad->init();
    pad->setPosition(100, 100);
    pad->setTouchPriority(-128);
    // Enabling touches off stage only marks the layer. It is registered once its scene runs, which
    // the checks before and after runScene show.
    pad->setTouchEnabled(true);
    auto* scene = Scene::create();
    scene->addChild(pad);
    auto& d = h.director().getTouchDispatcher();
    EXPECT_FALSE(d.hasDelegate(pad));
    h.runScene(scene);
    EXPECT_TRUE(d.hasDelegate(pad));
    // The surface is 960 high, so window y 830 is 130 in y-up space. Less the pad's position of
    // (100, 100), the touch at (150, 130) lands at (50, 30) in the pad.
    h.touchDown({150, 960 - 130});
    h.touchMove({160, 960 - 140});
    ASSERT_EQ(pad->began.size(), 1u);
    EXPECT_EQ(pad->began[0], Vec2(50, 30));
    ASSERT_EQ(pad->moved.size(), 1u);
    // The finger went from y-up 130 to 140, so moving up the screen gives a positive y delta
    // although the window y fell from 830 to 820.
    EXPECT_EQ(pad->moved[0], Vec2(10, 10));
    h.touchUp({160, 820});
    // Holds a reference across the removal, so the pad outlives the scene's letting go of it and
    // the pointer is still good for the last check.
    RefPtr<Pad> keep(pad);
    pad->removeFromParent();
    EXPECT_FALSE(d.hasDelegate(pad));
}

TEST(Touch, TwoFingersAreTrackedSeparately) {
    harness::Harness h;
    struct Fingers : TouchDelegate {
        std::vector<int> began, ended;
        bool onTouchBegan(Touch* t) override {
            began.push_back(t->getId());
            return true;
        }
        void onTouchEnded(Touch* t) override { ended.push_back(t->getId()); }
    } f;
    h.director().getTouchDispatcher().addDelegate(&f, 0, false);
    h.touchDown({1, 1}, 1);
    h.touchDown({5, 5}, 2);
    // The fingers lift in the opposite order to their landing, so the ended list {2, 1} proves
    // each release is matched by id and not by position.
    h.touchUp({5, 5}, 2);
    h.touchUp({1, 1}, 1);
    h.touchUp({1, 1}, 1);  // unknown by now: ignored
    EXPECT_EQ(f.began, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.ended, (std::vector<int>{2, 1}));
    h.director().getTouchDispatcher().removeAllDelegates();
}

}  // namespace

namespace {

// A host that loses the focus loses every held finger and button: each touch still held is
// cancelled once, an ended one is not, and afterwards nothing is held.
TEST(Touch, CancellingAllEndsEveryHeldTouchOnce) {
    harness::Harness h;
    struct Held : TouchDelegate {
        std::vector<int> cancelled;
        bool onTouchBegan(Touch*) override { return true; }
        void onTouchCancelled(Touch* t) override { cancelled.push_back(t->getId()); }
    } held;
    h.director().getTouchDispatcher().addDelegate(&held, 0, false);
    h.touchDown({1, 1}, 1);
    h.touchDown({5, 5}, 7);
    // Finger 3 lands and lifts before the cancel, so it must not appear in the list. Fingers 1 and
    // 7 are still down and are cancelled in the order they landed.
    h.touchDown({9, 9}, 3);
    h.touchUp({9, 9}, 3);
    h.director().cancelAllTouches();
    EXPECT_EQ(held.cancelled, (std::vector<int>{1, 7}));
    // Nothing is held any more, so a second call adds no entries.
    h.director().cancelAllTouches();
    h.touchUp({1, 1}, 1);  // already cancelled: ignored
    EXPECT_EQ(held.cancelled, (std::vector<int>{1, 7}));
    h.director().getTouchDispatcher().removeAllDelegates();
}

TEST(Touch, ChangingALayersPriorityWhileOnStageReordersIt) {
    harness::Harness h;
    // Logs its name and declines, so each tap passes on to the other layer and leaves the complete
    // order in the log.
    struct Named : Layer {
        std::string name;
        std::vector<std::string>* log;
        bool onTouchBegan(Touch*) override {
            log->push_back(name);
            return false;
        }
    };
    std::vector<std::string> log;
    auto* scene = Scene::create();
    auto make = [&](const char* name, int priority) {
        auto* l = autoreleased(new Named());
        l->init();
        l->name = name;
        l->log = &log;
        // Priority and enabling are set before the scene runs, so these values apply from the
        // moment the layer comes on stage.
        l->setTouchPriority(priority);
        l->setTouchEnabled(true);
        scene->addChild(l);
        return l;
    };
    make("a", 0);
    Named* b = make("b", 5);
    h.runScene(scene);
    h.tap({1, 1});
    // The first tap asked a at 0, then b at 5. With b at -5 while on stage, the next tap asks b,
    // then a.
    b->setTouchPriority(-5);
    h.tap({1, 1});
    // Disabling on stage takes b out at once, so the third tap adds only the final a.
    b->setTouchEnabled(false);
    h.tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b", "a", "a"}));
}

}  // namespace
