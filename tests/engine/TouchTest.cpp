// Targeted touch dispatch: priority order, claiming, swallowing, and delivery rules.
#include "Harness.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

struct Recorder : TouchDelegate {
    Recorder(std::string n, bool c, std::vector<std::string>* l) : name(std::move(n)), claims(c), log(l) {}
    bool onTouchBegan(Touch*) override { log->push_back(name + ":began"); return claims; }
    void onTouchMoved(Touch*) override { log->push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ":ended"); }
    void onTouchCancelled(Touch*) override { log->push_back(name + ":cancelled"); }
    std::string name;
    bool claims;
    std::vector<std::string>* log;
};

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
    d.addDelegate(&second, 0, true);
    d.addDelegate(&first, -128, c.firstSwallows);  // lower number: asked first
    h.touchDown({10, 10});
    h.touchMove({12, 12});
    h.touchUp({12, 12});
    EXPECT_EQ(log, c.expected) << c.what;
    d.removeAllDelegates();
}

INSTANTIATE_TEST_SUITE_P(
    Touch, Swallowing,
    ::testing::Values(
        Case{"a swallowing claimer hides the touch", true, true, {"first:began", "first:moved", "first:ended"}},
        Case{"a non-swallowing claimer shares it", true, false,
             {"first:began", "second:began", "first:moved", "second:moved", "first:ended", "second:ended"}},
        Case{"a delegate that did not claim gets no moved or ended", false, true,
             {"first:began", "second:began", "second:moved", "second:ended"}}));

TEST(Touch, LocationsAreConvertedToYUpSpace) {
    harness::Harness h({320, 480});
    struct Grab : TouchDelegate {
        bool onTouchBegan(Touch* t) override { began = t->getLocation(); raw = t->getLocationInWindow(); return true; }
        Vec2 began, raw;
    } grab;
    h.director().getTouchDispatcher().addDelegate(&grab, 0, true);
    h.touchDown({30, 100});
    EXPECT_EQ(grab.began, Vec2(30, 380));
    EXPECT_EQ(grab.raw, Vec2(30, 100));
    h.touchUp({30, 100});
    h.director().getTouchDispatcher().removeAllDelegates();
}

}  // namespace
