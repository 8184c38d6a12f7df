// The harness itself: design-frame mapping, node search, frame stepping.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The 640 x 960 design frame is scaled by the smaller of width / 640 and height / 960 and centred.
// Design y grows upwards and window y downwards, so design (0, 0) in a 640 x 960 window lands at
// (0, 960). In the 1024 x 1024 window the frame is about 682.7 wide, which puts its left edge near
// 170.7. In the 640 x 1136 window 176 pixels are spare, 88 above and 88 below.
TEST(Harness, DesignPointsMapIntoTheFittedCentredFrame) {
    struct Case {
        Size window;
        Vec2 design, window_px;
    };
    for (const Case& c : {Case{{640, 960}, {320, 480}, {320, 480}}, Case{{640, 960}, {0, 0}, {0, 960}},
                          Case{{320, 480}, {640, 960}, {320, 0}},
                          // wider window: scale 1024/960, frame centred horizontally
                          Case{{1024, 1024}, {0, 960}, {512 - 320 * 1024.f / 960, 0}},
                          // taller window: scale 1, frame centred vertically
                          Case{{640, 1136}, {0, 0}, {0, 1136 - 88}}}) {
        harness::Harness h(c.window);
        Vec2 w = h.designToWindow(c.design);
        // 1024 / 960 has no exact float value, hence the tolerance.
        EXPECT_NEAR(w.x, c.window_px.x, 1e-3) << c.window.width << "x" << c.window.height;
        EXPECT_NEAR(w.y, c.window_px.y, 1e-3) << c.window.width << "x" << c.window.height;
    }
}

// findByTag searches the whole tree, while findPath wants each tag directly below the one before:
// {9991, 100} skips the node tagged 999 and finds nothing. The root's z of 100 equals the button's
// tag, so mixing up the two addChild arguments would show.
TEST(Harness, FindsNodesByTagAtAnyDepth) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* layer = Layer::create();
    auto* root = Node::create();
    auto* button = Node::create();
    scene->addChild(layer, 0, 9991);
    layer->addChild(root, 100, 999);
    root->addChild(button, 0, 100);
    h.runScene(scene);
    EXPECT_EQ(h.findByTag(100), button);
    EXPECT_EQ(h.findPath({9991, 999, 100}), button);
    EXPECT_EQ(h.findPath({9991, 100}), nullptr);
    EXPECT_EQ(h.findByTag(12345), nullptr);
    EXPECT_EQ(harness::Harness::findAllByTag(scene, 100).size(), 1u);
}

// The scale is min(768 / 640, 1024 / 960) = 1.0667 and the side margin about 42.7, so design x 320
// becomes 320 * 1.0667 + 42.7 = 384, and y 480 becomes 512.
TEST(Harness, TapsReachTheNodeUnderTheFinger) {
    harness::Harness h({768, 1024});
    struct Pad : Layer {
        // A point no tap in this test gives, so a pad that was never touched fails the comparison.
        Vec2 at{-1, -1};
        bool onTouchBegan(Touch* t) override {
            at = t->getLocation();
            return true;
        }
    };
    auto* scene = Scene::create();
    // Pad has no create() of its own, so autorelease and init() are done by hand before it joins
    // the scene.
    auto* pad = autoreleased(new Pad());
    pad->init();
    pad->setTouchEnabled(true);
    scene->addChild(pad);
    h.runScene(scene);
    h.tapDesign({320, 480});
    EXPECT_EQ(pad->at, Vec2(384, 512));
    EXPECT_EQ(h.designToWorld({320, 480}), Vec2(384, 512));
}

struct Counter : harness::HarnessExtension {
    int boots = 0, frames = 0;
    void onBoot(harness::Harness&) override { ++boots; }
    void onFrame(harness::Harness&) override { ++frames; }
};

// The extension is added after the harness is built and still gets its one onBoot; each stepped
// frame then calls onFrame once.
TEST(Harness, ExtensionsSeeBootAndEveryFrame) {
    harness::Harness h;
    h.addExtension(std::make_unique<Counter>());
    h.step(5);
    ASSERT_NE(h.extension<Counter>(), nullptr);
    EXPECT_EQ(h.extension<Counter>()->boots, 1);
    EXPECT_EQ(h.extension<Counter>()->frames, 5);
}

// Scene, settings, textures and pause state live in objects shared by the process. The inner block
// dirties each of them and ends its harness before the next one is built, since without a reset
// tests would depend on the order they run in.
TEST(Harness, EachHarnessStartsFromACleanEngine) {
    {
        harness::Harness h;
        h.runScene(Scene::create());
        Settings::instance().setInt("x", 1);
        TextureCache::instance().addTexture("k", Texture::createWithPixels(1, 1, {1, 2, 3, 4}));
        h.director().pause();
    }
    harness::Harness h;
    EXPECT_EQ(h.director().getRunningScene(), nullptr);
    EXPECT_FALSE(h.director().isPaused());
    EXPECT_EQ(Settings::instance().getInt("x", 0), 0);
    EXPECT_EQ(TextureCache::instance().count(), 0u);
    EXPECT_EQ(h.director().getTotalFrames(), 0u);
}

}  // namespace
