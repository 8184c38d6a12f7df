// Scoped registrations with the dispatchers, and the factories' init-or-release shape.
#include "Harness.h"

#include <gtest/gtest.h>

#include <optional>

using namespace engine;

namespace {

// One object implements both delegate interfaces and claims everything it is offered, so a single
// taker can show both registrations ending, and the two counters tell touch delivery from key
// delivery.
struct Taker : TouchDelegate, KeyDelegate {
    bool onTouchBegan(Touch*) override { return ++touches, true; }
    bool onKeyDown(const std::string&) override { return ++keys, true; }
    int touches = 0, keys = 0;
};

TEST(Registration, ListensFromItsMakingUntilItIsDestroyedOrReset) {
    harness::Harness h;
    Taker taker;
    {
        // Making the registrations adds the taker to both dispatchers. They live in this inner
        // scope so that their destructors run at its closing brace, while the taker itself lives
        // on to be checked.
        TouchRegistration touch(&taker, -128, true);
        KeyRegistration key(&taker);
        EXPECT_TRUE(h.director().getTouchDispatcher().hasDelegate(&taker));
        EXPECT_TRUE(KeyDispatcher::instance().hasDelegate(&taker));
        h.touchDown({1, 1});
        h.touchUp({1, 1});
        KeyDispatcher::instance().keyDown("space");
    }
    EXPECT_FALSE(h.director().getTouchDispatcher().hasDelegate(&taker));
    EXPECT_FALSE(KeyDispatcher::instance().hasDelegate(&taker));
    // The same input once more: both counts must stay at 1, and keyDown returns false because no
    // delegate is left to take the key.
    h.touchDown({1, 1});
    h.touchUp({1, 1});
    EXPECT_FALSE(KeyDispatcher::instance().keyDown("space"));
    EXPECT_EQ(taker.touches, 1);
    EXPECT_EQ(taker.keys, 1);

    // Held in an optional: a second emplace moves the key delegate to the front, as adding again does.
    Taker other;
    std::optional<KeyRegistration> first, second;
    first.emplace(&taker);
    second.emplace(&other);
    // Before this line other is at the front, having been added last. Emplace destroys the held
    // registration and makes a new one, so taker goes ahead and claims the key: its count goes
    // from 1 to 2 and other stays at 0.
    first.emplace(&taker);
    KeyDispatcher::instance().keyDown("space");
    EXPECT_EQ(taker.keys, 2);
    EXPECT_EQ(other.keys, 0);
    first.reset();
    KeyDispatcher::instance().keyDown("space");
    EXPECT_EQ(other.keys, 1);
}

struct Counted : Ref {
    bool ready = false;
};

TEST(Registration, InitOrReleaseAutoreleasesWhatInitsAndReleasesWhatFails) {
    harness::Harness h;
    // Taken after the harness is up, so objects it holds do not count against the test.
    const long before = Ref::liveObjects();
    EXPECT_EQ(initOrRelease(new Counted(), [](Counted&) { return false; }), nullptr);
    EXPECT_EQ(Ref::liveObjects(), before);  // released at once, not left to the pool
    Counted* made = initOrRelease(new Counted(), [](Counted& c) { return c.ready = true; });
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ready);
    EXPECT_TRUE(AutoreleasePool::instance().contains(made));
    // The step drains the pool, which held the only reference, so made must not be used after
    // this.
    h.step();
    EXPECT_EQ(Ref::liveObjects(), before);
}

}  // namespace
