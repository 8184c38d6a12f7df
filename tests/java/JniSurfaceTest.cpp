// The engine's JNI support without a JVM: the surface a first nativeInit creates (offscreen with no
// GL context, the GLES2 renderer in Mesa's EGL context with one), what a second one restores, the
// GL thread rule and the exit.
#include "EglContext.h"
#include "EngineJni.h"
#include "GlThread.h"

#include <engine/Engine.h>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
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
    EXPECT_EQ(tessel_jni::surfaceKind(), tessel_jni::SurfaceKind::Software) << "no GL context is current";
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
    ASSERT_EQ(rgba.size(), size_t(320 * 480 * 4));
    EXPECT_EQ(rgba[0], 200);
    EXPECT_EQ(rgba[1], 40);

    Listener* listener = new Listener();
    engine::NotificationCenter::instance().addObserver(listener, &Listener::onForeground,
                                                       "event_come_to_foreground");
    engine::Scene* running = director.getRunningScene();
    tessel_jni::restoreSurface(480, 320);  // re-created after a rotation
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(director.getRunningScene(), running) << "no scene is recreated";
    EXPECT_FLOAT_EQ(director.getWinSize().width, 480);
    director.stepFrame();
    ASSERT_TRUE(director.getRenderer()->readWindowPixels(rgba, w, h));
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 320);
    EXPECT_EQ(rgba[0], 200) << "textures and colours come back after the restore";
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

// The framebuffer's pixel at (x, y), origin bottom-left as the engine's.
engine::Color4B glPixel(int x, int y) {
    std::uint8_t p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

// A scene of one colour with a textured square at (160, 240): a texture the engine holds, so that
// a new context has to get it uploaded again.
engine::Scene* paintedScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::ColorLayer::create(engine::Color4B{200, 40, 30, 255}), 0, 1);
    std::vector<std::uint8_t> green(40 * 40 * 4);
    for (std::size_t i = 0; i < green.size(); i += 4) {
        green[i] = 10;
        green[i + 1] = 200;
        green[i + 2] = 30;
        green[i + 3] = 255;
    }
    engine::Sprite* square =
        engine::Sprite::createWithTexture(engine::Texture::createWithPixels(40, 40, green));
    square->setPosition(engine::Vec2(160, 240));
    scene->addChild(square, 1, 2);
    return scene;
}

// With a GL context current on the calling thread (Mesa's EGL here, a phone's GL view there) the
// game draws into that context's framebuffer; the same context at a new size is only resized; a
// context made anew after the old one was destroyed gets the shaders and textures again and
// "event_come_to_foreground", and the scene goes on.
TEST(JniGlSurface, DrawsIntoTheCurrentContextAndComesBackAfterALostOne) {
    if (tessel_jni::hasSurface()) GTEST_SKIP() << "the first surface of a process: run alone (as ctest does)";
    glestest::EglContext context;
    std::string error;
    ASSERT_TRUE(context.open(320, 480, &error)) << error;
    engine::resetEngine();
    ASSERT_TRUE(tessel_jni::createSurface(320, 480));
    ASSERT_EQ(tessel_jni::surfaceKind(), tessel_jni::SurfaceKind::Gles);
    engine::Director& director = engine::Director::instance();
    EXPECT_EQ(director.getWinSize(), engine::Size(320, 480));

    director.runWithScene(paintedScene());
    director.stepFrame();
    EXPECT_EQ(glPixel(160, 240), (engine::Color4B{10, 200, 30, 255}))
        << "the square, in the host's framebuffer";
    EXPECT_EQ(glPixel(20, 20), (engine::Color4B{200, 40, 30, 255}));

    Listener* listener = new Listener();
    engine::NotificationCenter::instance().addObserver(listener, &Listener::onForeground,
                                                       "event_come_to_foreground");
    engine::Scene* running = director.getRunningScene();

    // Same context, new size: nothing reloaded, nothing posted; the game's frame (320 x 480) is
    // scaled into the new output, here three quarters of the framebuffer's corner.
    tessel_jni::restoreSurface(240, 360);
    EXPECT_EQ(listener->calls, 0);
    EXPECT_EQ(director.getWinSize(), engine::Size(320, 480)) << "the frame the scene was laid out for";
    director.stepFrame();
    EXPECT_EQ(glPixel(120, 180), (engine::Color4B{10, 200, 30, 255})) << "the square, scaled by 3/4";
    EXPECT_EQ(glPixel(150, 210), (engine::Color4B{200, 40, 30, 255})) << "its corner, scaled";
    // Wider: the area shown widens on both sides, as the desktop's window does.
    tessel_jni::restoreSurface(480, 480);
    EXPECT_EQ(director.getVisibleArea(), engine::Rect(-80, 0, 480, 480));
    tessel_jni::restoreSurface(320, 480);
    EXPECT_EQ(director.getVisibleArea(), engine::Rect(0, 0, 320, 480));
    EXPECT_EQ(listener->calls, 0);

    // The context is lost and made again (EGL may well hand out the freed handle again).
    context.close();
    ASSERT_TRUE(context.open(320, 480, &error)) << error;
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    tessel_jni::restoreSurface(320, 480);
    EXPECT_EQ(listener->calls, 1) << "event_come_to_foreground, once";
    EXPECT_EQ(director.getRunningScene(), running) << "no scene is rebuilt";
    director.stepFrame();
    EXPECT_EQ(glPixel(160, 240), (engine::Color4B{10, 200, 30, 255})) << "the texture came back";
    EXPECT_EQ(glPixel(20, 20), (engine::Color4B{200, 40, 30, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    engine::NotificationCenter::instance().removeAllObservers(listener);
    listener->release();
}

TEST(GlThread, TheFirstCallerIsTheGlThreadAndOthersHandTheirCallsOverInOrder) {
    std::vector<int> ran;
    EXPECT_TRUE(tessel_jni::runOnGlThread("here", [&] { ran.push_back(0); }));
    EXPECT_EQ(ran, std::vector<int>{0}) << "the first caller's call runs at once: it is the GL thread";
    ASSERT_TRUE(tessel_jni::onGlThread());

    bool elsewhere = true, turnElsewhere = true;
    int accepted = 0;
    std::thread other([&] {
        elsewhere = tessel_jni::onGlThread();
        turnElsewhere = static_cast<bool>(tessel_jni::GlTurn::take());
        for (int i = 1; i <= int(tessel_jni::kMaxHandedOver) + 10; ++i)
            accepted += tessel_jni::runOnGlThread("other", [&ran, i] { ran.push_back(i); });
    });
    other.join();
    EXPECT_FALSE(elsewhere);
    EXPECT_FALSE(turnElsewhere) << "another thread gets no turn, before any surface as after";
    EXPECT_EQ(accepted, int(tessel_jni::kMaxHandedOver));
    EXPECT_EQ(ran.size(), 1u) << "nothing handed over runs before the GL thread takes it";
    {
        tessel_jni::GlTurn turn = tessel_jni::GlTurn::take();
        ASSERT_TRUE(turn);
        tessel_jni::runHandedOver();
    }
    ASSERT_EQ(ran.size(), tessel_jni::kMaxHandedOver + 1);
    for (std::size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], int(i));
    EXPECT_EQ(tessel_jni::handedOverCount(), 0u);
}

// Before the first surface, too, two threads never run engine work side by side (two threads
// setting the paths once freed the same string twice).
TEST(GlThread, CallsFromManyThreadsBeforeAnySurfaceRunOneAtATime) {
    std::atomic<int> inside{0}, most{0}, ran{0};
    auto work = [&] {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) {}
        std::this_thread::yield();
        --inside;
        ++ran;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) tessel_jni::runOnGlThread("nativeSetPaths", work);
        });
    for (auto& t : threads) t.join();
    std::thread gl([] {
        tessel_jni::GlTurn turn = tessel_jni::GlTurn::takeOver();
        tessel_jni::runHandedOver();
    });
    gl.join();
    EXPECT_EQ(ran.load(), 8 * 200) << "every call ran, on the first caller's thread or handed over";
    EXPECT_EQ(most.load(), 1);
}

// A new GL view comes with a new thread: nativeInit there moves the GL thread, once the entry in
// progress on the old one has returned; the old thread's calls are handed over from then on.
TEST(GlThread, TheInitialisationEntryOnANewThreadMovesTheGlThreadAfterTheEntryInProgress) {
    std::mutex m;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard<std::mutex> lock(m);
        order.emplace_back(what);
    };
    std::thread newThread;
    { tessel_jni::GlTurn claim = tessel_jni::GlTurn::takeOver(); }  // this thread: the GL thread
    {
        tessel_jni::GlTurn turn = tessel_jni::GlTurn::take();
        ASSERT_TRUE(turn);
        note("old frame begins");
        newThread = std::thread([&] {
            tessel_jni::GlTurn moved = tessel_jni::GlTurn::takeOver();
            note("new thread has the engine");
            EXPECT_TRUE(moved);
            EXPECT_TRUE(tessel_jni::onGlThread());
        });
        // However long the new thread waits, it gets the engine only after this entry.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        note("old frame ends");
    }
    newThread.join();
    const std::vector<std::string> expected = {"old frame begins", "old frame ends",
                                               "new thread has the engine"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(tessel_jni::onGlThread());
    EXPECT_FALSE(tessel_jni::GlTurn::take()) << "the old thread has no turn any more";
    bool ran = false;
    EXPECT_TRUE(tessel_jni::runOnGlThread("nativeOnPause", [&] { ran = true; }));
    EXPECT_FALSE(ran) << "it is handed over to the new GL thread";
    EXPECT_EQ(tessel_jni::handedOverCount(), 1u);
}

// At exit the frame in progress ends first; from then on nothing touches the engine.
TEST(GlThread, TheExitWaitsForTheFrameInProgressAndThenNothingRuns) {
    std::mutex m;
    std::vector<std::string> order;
    auto note = [&](const char* what) {
        std::lock_guard<std::mutex> lock(m);
        order.emplace_back(what);
    };
    std::atomic<bool> started{false};
    std::thread gl([&] {
        tessel_jni::GlTurn turn = tessel_jni::GlTurn::takeOver();
        ASSERT_TRUE(turn);
        started = true;
        note("frame begins");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        note("frame ends");
    });
    while (!started) std::this_thread::yield();
    tessel_jni::closeForExit();
    note("exit goes on");
    gl.join();
    const std::vector<std::string> expected = {"frame begins", "frame ends", "exit goes on"};
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(tessel_jni::closedForExit());

    bool ran = false;
    const std::size_t waiting = tessel_jni::handedOverCount();
    std::thread after([&] {
        EXPECT_FALSE(tessel_jni::GlTurn::takeOver()) << "not even a new surface";
        EXPECT_FALSE(tessel_jni::GlTurn::take());
        EXPECT_FALSE(tessel_jni::runOnGlThread("nativeRender", [&] { ran = true; }));
    });
    after.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(tessel_jni::handedOverCount(), waiting)
        << "nothing is queued for a GL thread that will not come";
    tessel_jni::closeForExit(0);  // twice is harmless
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
