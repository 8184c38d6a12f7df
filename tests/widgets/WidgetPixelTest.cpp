// Pixels on the offscreen software renderer: the letter-box bands of the design frame, the scroll
// view's clip (alone and nested) and the label's offset shadow. Each test leaves its frame as a
// PNG under build/test-output/widgets/ for review.
#include "Common.h"
#include "KaLabelTTF.h"
#include "KaRankingList.h"
#include "KaScrollView.h"
#include "WidgetSupport.h"

#include <engine/Director.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/Texture.h>
#include <engine/sdl/SdlRenderer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace widgets_test;
using engine::Color4B;
using engine::Vec2;

namespace {

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Screen : public CommonScreen<Screen, 4444> {};

engine::Sprite* solid(int w, int h, Color4B c) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return engine::Sprite::createWithTexture(engine::Texture::createWithPixels(w, h, std::move(px)));
}

struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Engine coordinates (y-up) of the pixel whose bottom-left corner is (x, y).
    Color4B at(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(height - 1 - y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    bool is(int x, int y, Color4B c, int tolerance = 3) const {
        const Color4B a = at(x, y);
        auto close = [&](int u, int v) { return u >= v - tolerance && u <= v + tolerance; };
        return close(a.r, c.r) && close(a.g, c.g) && close(a.b, c.b);
    }
};

const Color4B kBlack(0, 0, 0, 255), kWhite(255, 255, 255, 255), kRed(230, 30, 30, 255),
    kGreen(30, 200, 60, 255);

class PixelTest : public WidgetTest {
protected:
    void start(int width, int height) {
        boot(float(width), float(height));
        std::string error;
        renderer = engine::SdlRenderer::createOffscreen(width, height, &error);
        ASSERT_TRUE(renderer) << error;
        engine::Director::instance().setRenderer(renderer.get());
    }
    void TearDown() override {
        engine::Director::instance().setRenderer(nullptr);
        WidgetTest::TearDown();
        renderer.reset();
    }
    // Steps one frame (which draws it) and reads it back; also saved as `name`.png.
    Frame shoot(const std::string& name) {
        stepFrames(1);
        Frame f;
        EXPECT_TRUE(renderer->readWindowPixels(f.rgba, f.width, f.height));
        EXPECT_TRUE(writePng(scratchDir("pixels-" + name) + name + ".png", f.width, f.height, f.rgba));
        return f;
    }

    std::unique_ptr<engine::SdlRenderer> renderer;
};

}  // namespace

// 720 × 1280: the design frame is 720 × 1080 with black bands of 100 points above and below.
TEST_F(PixelTest, TallWindowShowsBandsAboveAndBelowTheDesignFrame) {
    start(720, 1280);
    engine::Scene* scene = Screen::scene();
    auto* layer = static_cast<Screen*>(scene->getChildByTag(4444));
    engine::Sprite* art = solid(640, 960, kWhite);
    art->setPosition(Common::designPoint(160, 240));
    layer->designRoot->addChild(art);
    runScene(scene);
    const Frame f = shoot("frames-720x1280");
    for (int x : {0, 360, 719}) {
        EXPECT_TRUE(f.is(x, 0, kBlack)) << x;
        EXPECT_TRUE(f.is(x, 99, kBlack)) << x;
        EXPECT_TRUE(f.is(x, 100, kWhite)) << x;
        EXPECT_TRUE(f.is(x, 640, kWhite)) << x;
        EXPECT_TRUE(f.is(x, 1179, kWhite)) << x;
        EXPECT_TRUE(f.is(x, 1180, kBlack)) << x;
        EXPECT_TRUE(f.is(x, 1279, kBlack)) << x;
    }
}

TEST_F(PixelTest, DesignWindowIsCoveredExactly) {
    start(640, 960);
    engine::Scene* scene = Screen::scene();
    auto* layer = static_cast<Screen*>(scene->getChildByTag(4444));
    engine::Sprite* art = solid(640, 960, kWhite);
    art->setPosition(320, 480);
    layer->designRoot->addChild(art);
    runScene(scene);
    const Frame f = shoot("frames-640x960");
    for (Vec2 p : {Vec2(0, 0), Vec2(639, 0), Vec2(0, 959), Vec2(639, 959), Vec2(320, 480)})
        EXPECT_TRUE(f.is(int(p.x), int(p.y), kWhite)) << p.x << "," << p.y;
}

// A 200 × 100 view at (100, 100) scrolled by half a page: the red first page shows only its right
// half, the green second page only its left half; nothing is drawn outside the view.
TEST_F(PixelTest, ScrollViewClipsAPageScrolledHalfOut) {
    start(400, 300);
    engine::Scene* scene = engine::Scene::create();
    KaScrollView* view = KaScrollView::create(1.0f, engine::Size(200, 100));
    view->setPosition(100, 100);
    view->setScrollType(1);
    view->setScrollMoveType(1);
    view->addChildNode(solid(200, 100, kRed));
    view->addChildNode(solid(200, 100, kGreen));
    scene->addChild(view);
    view->getPanel()->getList()->setPositionX(-100);
    runScene(scene);
    const Frame f = shoot("scroll-clip");
    struct Probe {
        int x, y;
        Color4B colour;
    };
    const std::vector<Probe> probes = {
        {50, 150, kBlack},  {99, 150, kBlack},  {100, 150, kRed},   {199, 150, kRed},
        {200, 150, kGreen}, {299, 150, kGreen}, {300, 150, kBlack}, {350, 150, kBlack},
        {150, 99, kBlack},  {150, 100, kRed},   {250, 199, kGreen}, {250, 200, kBlack},
    };
    for (const Probe& p : probes) EXPECT_TRUE(f.is(p.x, p.y, p.colour)) << p.x << "," << p.y;
}

// A view inside a page of another view is cut by both rectangles.
TEST_F(PixelTest, NestedViewIsClippedByBothViews) {
    start(500, 300);
    engine::Scene* scene = engine::Scene::create();
    KaScrollView* outer = KaScrollView::create(1.0f, engine::Size(200, 100));
    outer->setPosition(100, 100);  // 100..300
    outer->setScrollType(1);
    engine::Node* page = engine::Node::create();
    page->setContentSize(engine::Size(400, 100));
    outer->addChildNode(page);
    KaScrollView* inner = KaScrollView::create(1.0f, engine::Size(200, 100));
    inner->setPosition(150, 0);  // world 250..450
    inner->setScrollType(1);
    inner->addChildNode(solid(200, 100, kRed));
    page->addChild(inner);
    scene->addChild(outer);
    runScene(scene);
    const Frame f = shoot("scroll-nested");
    EXPECT_TRUE(f.is(240, 150, kBlack));
    EXPECT_TRUE(f.is(260, 150, kRed));
    EXPECT_TRUE(f.is(299, 150, kRed));
    EXPECT_TRUE(f.is(300, 150, kBlack)) << "cut by the outer view";
    EXPECT_TRUE(f.is(400, 150, kBlack));

    // Scrolling the outer view moves the inner one with it, still cut by the outer edge.
    outer->getPanel()->getList()->setPositionX(-100);  // inner now at world 150..350
    const Frame g = shoot("scroll-nested-moved");
    EXPECT_TRUE(g.is(140, 150, kBlack));
    EXPECT_TRUE(g.is(160, 150, kRed));
    EXPECT_TRUE(g.is(299, 150, kRed));
    EXPECT_TRUE(g.is(310, 150, kBlack));
}

// The shadow copy sits (dx, −dy) from the text: right and down.
TEST_F(PixelTest, LabelShadowIsOffsetRightAndDown) {
    start(300, 200);
    engine::Scene* scene = engine::Scene::create();
    KaLabelTTF* label = KaLabelTTF::create("8", kFont, 40);
    ASSERT_NE(label, nullptr);
    label->setFontFillColor(engine::Color3B(255, 0, 0));
    label->setShadow(engine::Color3B(0, 0, 255), 255, 60, 40, 2);
    label->setPosition(100, 120);
    scene->addChild(label);
    runScene(scene);
    const Frame f = shoot("label-shadow");
    // Centroids of the red text and of the white-filled shadow.
    double rx = 0, ry = 0, rn = 0, wx = 0, wy = 0, wn = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Color4B c = f.at(x, y);
            if (c.r > 200 && c.g < 60 && c.b < 60) rx += x, ry += y, ++rn;
            if (c.r > 200 && c.g > 200 && c.b > 200) wx += x, wy += y, ++wn;
        }
    ASSERT_GT(rn, 20);
    ASSERT_GT(wn, 20);
    EXPECT_NEAR(wx / wn - rx / rn, 60, 1.5);
    EXPECT_NEAR(wy / wn - ry / rn, -40, 1.5);
}
