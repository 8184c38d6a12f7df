// The engine's JNI support without a JVM: the offscreen surface a first nativeInit creates and
// what a second one (context lost and re-created) restores.
#include "EngineJni.h"
#include "GlThread.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Counts foreground notifications for the surface test, which creates a window, draws a frame,
// then restores it at another size and expects the same scene and colours. The tests after it
// cover refused sizes, the queue that carries calls to the GL thread, and the log budget. Engine
// state is shared by the process, so the surface tests either reset it or first bring it to a
// known size.
class Listener : public engine::Ref {
public:
    void onForeground(engine::Ref*) { ++calls; }
    int calls = 0;
};

TEST(JniSurface, FirstSurfaceSizesTheWindowAndLaterOnesRestoreIt) {
    engine::resetEngine();
    ASSERT_FALSE(tessel_jni::hasSurface());
    ASSERT_TRUE(tessel_jni::createSurface(320, 480));
    EXPECT_TRUE(tessel_jni::hasSurface());
    engine::Director& director = engine::Director::instance();
    EXPECT_FLOAT_EQ(director.getWinSize().width, 320);
    EXPECT_FLOAT_EQ(director.getWinSize().height, 480);
    ASSERT_NE(director.getRenderer(), nullptr);

    // A frame draws into the offscreen surface and reads back at its size.
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{200, 40, 30, 255}), 0, 1);
    director.runWithScene(scene);
    director.stepFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(director.getRenderer()->readWindowPixels(rgba, w, h));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    // Four bytes a pixel: 320 × 480 × 4 = 614400. The first two bytes are the red and green of the
    // first pixel.
    ASSERT_EQ(rgba.size(), size_t(320 * 480 * 4));
    EXPECT_EQ(rgba[0], 200);
    EXPECT_EQ(rgba[1], 40);

    Listener* listener = new Listener();
    engine::NotificationCenter::instance().addObserver(listener, &Listener::onForeground,
                                                       "event_come_to_foreground");
    engine::Scene* running = director.getRunningScene();
    tessel_jni::restoreSurface(480, 320);  // re-created after a rotation
    // The count is already 1 here, so the notification is sent during restoreSurface and not on a
    // later frame.
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(director.getRunningScene(), running) << "no scene is recreated";
    EXPECT_FLOAT_EQ(director.getWinSize().width, 480);
    director.stepFrame();
    ASSERT_TRUE(director.getRenderer()->readWindowPixels(rgba, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    EXPECT_EQ(rgba[0], 200) << "textures and colours come back after the restore";
    // The observer is removed before the release, so the centre is not left with a listener that
    // the test has let go.
    engine::NotificationCenter::instance().removeAllObservers(listener);
    listener->release();
}

// Sizes the software renderer cannot hold (pitch × height past 2^31) are refused before any
// surface is made, first or second: 30000² once crashed the JVM at the next frame.
TEST(JniSurface, SurfacesBeyondTheWindowBoundAreRefused) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous sink must return before this test ends.
    engine::LogSink previous = engine::setLogSink(
        [&](engine::LogPriority, std::string_view, std::string_view m) { lines.emplace_back(m); });
    // A surface left by an earlier test in the process rules out trying the first creation, so
    // this part runs only when there is none.
    if (!tessel_jni::hasSurface()) {
        EXPECT_FALSE(tessel_jni::createSurface(30000, 30000));
        // Small in bytes but refused, so the bound holds for a single side too. 30000 × 30000 at
        // four bytes a pixel is 3.6 billion bytes, past 2^31.
        EXPECT_FALSE(tessel_jni::createSurface(16385, 1));
        EXPECT_FALSE(tessel_jni::createSurface(-5, 100));
        EXPECT_FALSE(tessel_jni::hasSurface());
        ASSERT_TRUE(tessel_jni::createSurface(320, 480));
    }
    engine::Director& director = engine::Director::instance();
    // Fixes the starting size, since the test before may have left 480 × 320.
    tessel_jni::restoreSurface(320, 480);
    const engine::Size before = director.getWinSize();
    ASSERT_EQ(before, engine::Size(320, 480));
    // 46341 is the first side whose square passes 2^31, and 65536 squared is 2^32, which wraps to
    // 0 in 32 bits.
    for (int side : {46341, 65536, 16385}) {
        // Cleared for each size, so the front line below belongs to this one.
        lines.clear();
        tessel_jni::restoreSurface(side, side);
        EXPECT_EQ(director.getWinSize(), before) << side;
        ASSERT_FALSE(lines.empty()) << side;
        EXPECT_NE(lines.front().find("not resized"), std::string::npos) << lines.front();
    }
    // After the refusals a frame must still draw, at the old width.
    director.stepFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_NE(director.getRenderer(), nullptr);
    EXPECT_TRUE(director.getRenderer()->readWindowPixels(rgba, w, h));
    EXPECT_EQ(w, int(before.width));
    engine::setLogSink(previous);
}

TEST(GlThread, OtherThreadsHandTheirCallsOverInOrderAndAFloodIsCut) {
    tessel_jni::claimGlThread();
    ASSERT_TRUE(tessel_jni::onGlThread());
    std::vector<int> ran;
    EXPECT_TRUE(tessel_jni::runOnGlThread("here", [&] { ran.push_back(0); }));
    EXPECT_EQ(ran, std::vector<int>{0}) << "on the GL thread a call runs at once";

    bool elsewhere = true;
    int accepted = 0;
    std::thread other([&] {
        elsewhere = tessel_jni::onGlThread();
        // Each call carries its own number, and the last ten exceed the limit and are refused. The
        // vector needs no lock because this thread only hands the calls over.
        for (int i = 1; i <= int(tessel_jni::kMaxHandedOver) + 10; ++i)
            accepted += tessel_jni::runOnGlThread("other", [&ran, i] { ran.push_back(i); });
    });
    other.join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(accepted, int(tessel_jni::kMaxHandedOver));
    EXPECT_EQ(ran.size(), 1u) << "nothing handed over runs before the GL thread takes it";
    tessel_jni::runHandedOver();
    ASSERT_EQ(ran.size(), tessel_jni::kMaxHandedOver + 1);
    // Index equals value: 0 ran at once, then 1 up to the limit in the order handed over, with
    // nothing lost or doubled.
    for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], int(i));
    EXPECT_EQ(tessel_jni::handedOverCount(), 0u);
}

TEST(GlThread, ALogBudgetGivesItsLinesThenOneLastOneThenNothing) {
    tessel_jni::LogBudget budget(3);
    std::vector<std::pair<bool, bool>> got;
    for (int i = 0; i < 6; ++i) {
        bool last = false;
        const bool take = budget.take(&last);
        // The last flag counts only together with a granted line. With a budget of 3, the third
        // take gives true and true, and the fourth gives false and false.
        got.push_back({take, take && last});
    }
    const std::vector<std::pair<bool, bool>> expected = {{true, false},  {true, false},  {true, true},
                                                         {false, false}, {false, false}, {false, false}};
    EXPECT_EQ(got, expected);
}

}  // namespace
