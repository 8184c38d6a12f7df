// Keys from the host to the game: SDL's names, and the engine's dispatcher order and safety.
#include <gtest/gtest.h>

#include <SDL.h>

#include "KeyNames.h"
#include "engine/Engine.h"

namespace {

using engine::KeyDispatcher;

// Checks both halves of the key path: the host's key names against SDL's keycodes, and the
// dispatcher's delivery of presses and releases to its delegates. Listeners in a test append to
// one log held by the Keys fixture, so a single vector shows the order of calls across them. The
// dispatcher is a singleton, so the fixture resets the engine after each test; otherwise pointers
// to a finished test's local listeners could stay registered.
TEST(KeyNames, SdlNamesInLowerCase) {
    for (const char* name :
         {"left", "right", "up", "down", "space", "escape", "return", "a", "1", "f1", "left shift"})
        EXPECT_TRUE(desktop::isKeyName(name)) << name;
    // The underscore spelling belongs to replay scripts; the key name itself has a space.
    for (const char* name : {"", "Left", "SPACE", "nosuchkey", "left_shift"})
        EXPECT_FALSE(desktop::isKeyName(name)) << name;
    EXPECT_EQ(desktop::keyName(SDLK_LEFT), "left");
    EXPECT_EQ(desktop::keyName(SDLK_SPACE), "space");
    EXPECT_EQ(desktop::keyName(SDLK_a), "a");
    EXPECT_EQ(desktop::keyName(SDLK_LSHIFT), "left shift");
}

// Records what it hears into a shared log; may act on the dispatcher from inside a call-back.
struct Listener : engine::KeyDelegate {
    Listener(std::string name, std::vector<std::string>& log, bool swallow)
        : name(std::move(name)), log(log), swallow(swallow) {}
    bool onKeyDown(const std::string& key) override {
        log.push_back(name + " down " + key);
        // Runs before the return, so whatever it does to the dispatcher happens while the press is
        // still being handed round.
        if (onDown) onDown();
        return swallow;
    }
    void onKeyUp(const std::string& key) override { log.push_back(name + " up " + key); }
    std::string name;
    // A reference, so the log has to outlive the listener.
    std::vector<std::string>& log;
    bool swallow;
    std::function<void()> onDown;
};

class Keys : public ::testing::Test {
protected:
    void TearDown() override { engine::resetEngine(); }
    std::vector<std::string> log;
};

TEST_F(Keys, NewestDelegateFirstASwallowingOneEndsThePressAndUpsGoToAll) {
    Listener older("older", log, false), newer("newer", log, true);
    auto& keys = KeyDispatcher::instance();
    keys.addDelegate(&older);
    keys.addDelegate(&newer);
    // newer was added last, hears the press first and swallows it, which makes the result true;
    // older hears only the release.
    EXPECT_TRUE(keys.keyDown("left"));
    keys.keyUp("left");
    EXPECT_EQ(log, (std::vector<std::string>{"newer down left", "newer up left", "older up left"}));
    log.clear();
    keys.addDelegate(&older);            // again: moves to the front
    EXPECT_TRUE(keys.keyDown("space"));  // older passes it on, newer uses it
    EXPECT_EQ(log, (std::vector<std::string>{"older down space", "newer down space"}));
}

TEST_F(Keys, RemovingDuringAWalkIsSafeAndTheRemovedOneIsNotCalled) {
    Listener first("first", log, false), second("second", log, false);
    auto& keys = KeyDispatcher::instance();
    keys.addDelegate(&second);
    keys.addDelegate(&first);
    // Removes second, which is still waiting for its turn, and first itself, whose call-back is
    // running.
    first.onDown = [&] {
        keys.removeDelegate(&second);
        keys.removeDelegate(&first);
    };
    // False because first does not swallow the press and second no longer hears it.
    EXPECT_FALSE(keys.keyDown("escape"));
    EXPECT_EQ(log, (std::vector<std::string>{"first down escape"}));
    EXPECT_FALSE(keys.hasDelegate(&first));
    log.clear();
    keys.keyUp("escape");
    EXPECT_TRUE(log.empty());
}

TEST_F(Keys, DeliveredWhilePausedAndClearedByAnEngineReset) {
    Listener l("l", log, true);
    KeyDispatcher::instance().addDelegate(&l);
    engine::Director::instance().pause();
    EXPECT_TRUE(KeyDispatcher::instance().keyDown("escape"));
    engine::Director::instance().resume();
    engine::resetEngine();
    EXPECT_FALSE(KeyDispatcher::instance().hasDelegate(&l));
}

TEST_F(Keys, DroppedWhileASceneTransitionRuns) {
    Listener l("l", log, true);
    engine::Director::instance().runWithScene(engine::Scene::create());
    engine::Director::instance().stepFrame();
    engine::Director::instance().replaceScene(engine::TransitionFade::create(1.0f, engine::Scene::create()));
    engine::Director::instance().stepFrame();
    // Without a running transition the listener would get the key, and the checks below would not
    // be testing the drop.
    ASSERT_TRUE(engine::Director::instance().isInTransition());
    KeyDispatcher::instance().addDelegate(&l);
    // The listener swallows whatever it hears, so false here means the press never reached it.
    EXPECT_FALSE(KeyDispatcher::instance().keyDown("space"));
    EXPECT_TRUE(log.empty());
}

}  // namespace
