// The engine's JNI support without a JVM: the offscreen surface a first nativeInit creates and
// what a second one (context lost and re-created) restores.
#include "EngineJni.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

namespace {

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

}  // namespace
