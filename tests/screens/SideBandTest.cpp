// A window wider than the design frame shows the screen's band art (or its background's edges),
// dimmed, in the bands beside the frame; a window of the frame's shape gets no bands; a window
// that widens later (full screen) gets them then, and loses them when it narrows again.
#include "Harness.h"

#include "ChoicePanel.h"
#include "Common.h"
#include "GameStatus.h"
#include "Menu.h"

#include <engine/Texture.h>

#include <engine/sdl/SdlRenderer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isShadow(const engine::Sprite* sprite) {
    return sprite->getTexture() && endsWith(sprite->getTexture()->getPath(), "side_shadow-hd.png");
}

// The band copies (shadows: the frame's two shadows on them instead).
std::vector<engine::Sprite*> bandSprites(const engine::Node* screen, bool shadows = false) {
    std::vector<engine::Sprite*> sprites;
    for (engine::Node* child : screen->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child);
            sprite && child->getTag() == Common::kSideBandTag && isShadow(sprite) == shadows)
            sprites.push_back(sprite);
    return sprites;
}

int bandNodes(harness::Harness& h) {
    auto* menu = h.findByTagAs<Menu>(kSceneMenu);
    if (!menu) return -1;
    int bands = 0;
    for (engine::Node* child : menu->getChildren())
        if (child->getTag() == Common::kSideBandTag) ++bands;
    return bands;
}

// Mean of r+g+b over the columns [x0, x1) of the rows [0, h).
double meanBrightness(const std::vector<std::uint8_t>& rgba, int w, int h, int x0, int x1) {
    double sum = 0;
    for (int y = 0; y < h; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            sum += p[0] + p[1] + p[2];
        }
    return sum / (double(h) * (x1 - x0));
}

TEST(SideBands, AWideWindowShowsTheBackgroundDimmedBesideTheFrame) {
    GameStatus::getInstance()->reset();
    harness::Harness h({1280, 720});
    h.runScene(Menu::scene());
    auto renderer = engine::SdlRenderer::createOffscreen(1280, 720);
    ASSERT_NE(renderer, nullptr);
    h.director().setRenderer(renderer.get());
    ASSERT_TRUE(h.stepUntil([&] { return bandNodes(h) > 0 && !h.director().isInTransition(); }, 240));
    h.step();
    h.director().setRenderer(nullptr);
    std::vector<std::uint8_t> rgba;
    int w = 0, ht = 0;
    ASSERT_TRUE(renderer->readWindowPixels(rgba, w, ht));
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(ht, 720);

    // The frame is 480 px wide at this size (scale 0.75), from x 400 to 880. Next to each edge
    // the band shows the menu's band art (its background's gradient), dimmed; the rows above the
    // bottom banner (0 to 600) hold only the background.
    const int rows = 600;
    const double leftBand = meanBrightness(rgba, w, rows, 384, 400);
    const double leftEdge = meanBrightness(rgba, w, rows, 400, 416);
    const double rightBand = meanBrightness(rgba, w, rows, 880, 896);
    const double rightEdge = meanBrightness(rgba, w, rows, 864, 880);
    EXPECT_GT(leftBand, 8.0) << "the left band is black";
    EXPECT_GT(rightBand, 8.0) << "the right band is black";
    EXPECT_LT(leftBand, 0.7 * leftEdge) << "the left band is not dimmed";
    EXPECT_LT(rightBand, 0.7 * rightEdge) << "the right band is not dimmed";
    EXPECT_GT(leftBand, 0.3 * leftEdge) << "the left band is not the background";
    EXPECT_GT(rightBand, 0.3 * rightEdge) << "the right band is not the background";
    GameStatus::getInstance()->reset();
}

TEST(SideBands, AWindowOfTheFramesShapeGetsNoBands) {
    GameStatus::getInstance()->reset();
    harness::Harness h({640, 960});
    h.runScene(Menu::scene());
    ASSERT_TRUE(h.stepUntil([&] { return bandNodes(h) >= 0 && !h.director().isInTransition(); }, 240));
    h.step();
    EXPECT_EQ(bandNodes(h), 0);
    GameStatus::getInstance()->reset();
}

// A background without band art of its own: the bands repeat its outer edge strips.
class PlainScreen : public CommonScreen<PlainScreen, 4242> {
public:
    bool init() override {
        if (!Common::init()) return false;
        auto* bg = engine::Sprite::create(addImageSuffix("game_pause.jpg"));
        if (!bg) return false;
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
        return true;
    }
};

TEST(SideBands, AFrameThatWidensLaterGetsBandsOverTheWholeAreaAndLosesThemWhenItNarrows) {
    GameStatus::getInstance()->reset();
    harness::Harness h({320, 480});
    h.runScene(Menu::scene());
    auto renderer = engine::SdlRenderer::createOffscreen(320, 480);
    ASSERT_NE(renderer, nullptr);
    h.director().setRenderer(renderer.get());
    ASSERT_TRUE(h.stepUntil([&] { return bandNodes(h) >= 0 && !h.director().isInTransition(); }, 240));
    h.step();
    EXPECT_EQ(bandNodes(h), 0);

    // Full screen on a display three frames wide: the frame stays, 320 columns show on each side.
    h.director().setVisibleArea(engine::Rect(-320, 0, 960, 480));
    ASSERT_TRUE(renderer->resizeOffscreen(960, 480));
    h.step();
    auto* menu = h.findByTagAs<Menu>(kSceneMenu);
    ASSERT_NE(menu, nullptr);
    const std::vector<engine::Sprite*> sprites = bandSprites(menu);
    ASSERT_FALSE(sprites.empty());
    for (engine::Sprite* band : sprites)
        EXPECT_TRUE(endsWith(band->getTexture()->getPath(), "home_side-hd.jpg"))
            << band->getTexture()->getPath();
    // The frame casts a shadow on each band, from its edge outward, as tall as the window.
    const std::vector<engine::Sprite*> shadows = bandSprites(menu, true);
    ASSERT_EQ(shadows.size(), 2u);
    for (engine::Sprite* shadow : shadows) {
        const engine::Rect box = shadow->boundingBox();
        EXPECT_TRUE(box.getMaxX() == 0 || box.getMinX() == 320) << box.getMinX() << " to " << box.getMaxX();
        EXPECT_FLOAT_EQ(box.size.height, 480);
    }

    std::vector<std::uint8_t> rgba;
    int w = 0, ht = 0;
    ASSERT_TRUE(renderer->readWindowPixels(rgba, w, ht));
    ASSERT_EQ(w, 960);
    // Every column of both bands is covered, out to the output's edges; the frame is undimmed.
    for (int x : {0, 1, 160, 318, 641, 800, 958, 959}) {
        const double band = meanBrightness(rgba, w, 400, x, x + 1);
        EXPECT_GT(band, 8.0) << "column " << x << " is black";
        EXPECT_LT(band, 0.7 * meanBrightness(rgba, w, 400, 330, 340)) << "column " << x << " is not dimmed";
    }

    h.director().setVisibleArea(engine::Rect());
    ASSERT_TRUE(renderer->resizeOffscreen(320, 480));
    h.step();
    EXPECT_EQ(bandNodes(h), 0);
    h.director().setRenderer(nullptr);
    GameStatus::getInstance()->reset();
}

TEST(SideBands, ABackgroundWithoutBandArtRepeatsItsEdgeStripsMirrored) {
    harness::Harness h({640, 960});
    h.director().setVisibleArea(engine::Rect(-80, 0, 800, 960));
    h.runScene(PlainScreen::scene());
    h.step();
    auto* screen = h.findByTagAs<PlainScreen>(4242);
    ASSERT_NE(screen, nullptr);
    const std::vector<engine::Sprite*> sprites = bandSprites(screen);
    // 80 columns a side (and the two past the area) in strips of 16: six a side.
    ASSERT_EQ(sprites.size(), 12u);
    for (engine::Sprite* band : sprites) {
        EXPECT_TRUE(endsWith(band->getTexture()->getPath(), "game_pause-hd.jpg"))
            << band->getTexture()->getPath();
        EXPECT_FLOAT_EQ(band->getTextureRect().size.width, Common::kSideBandStrip);
        // Dimmed by its tint, as dark as band art.
        EXPECT_EQ(band->getColor(),
                  engine::Color3B(Common::kSideBandTint, Common::kSideBandTint, Common::kSideBandTint));
        const bool left = band->getPositionX() < 0;
        // A strip of the nearer edge, the first copy out mirrored.
        EXPECT_FLOAT_EQ(band->getTextureRect().origin.x, left ? 0 : 640 - Common::kSideBandStrip);
        const int step = left ? int(-band->getPositionX() / Common::kSideBandStrip)
                              : int((band->getPositionX() - 640) / Common::kSideBandStrip) + 1;
        EXPECT_EQ(band->isFlipX(), step % 2 == 1) << band->getPositionX();
    }
}

TEST(SideBands, APanelsDimFollowsTheAreaAndItsFrameStaysCentred) {
    GameStatus::getInstance()->reset();
    harness::Harness h({320, 480});
    h.runScene(Menu::scene());
    ASSERT_TRUE(h.stepUntil([&] { return bandNodes(h) >= 0 && !h.director().isInTransition(); }, 240));
    auto* menu = h.findByTagAs<Menu>(kSceneMenu);
    ASSERT_NE(menu, nullptr);
    ChoicePanel* panel = ChoicePanel::show(menu, "?", {{"A", [] {}}, {"B", [] {}}}, 1);
    ASSERT_NE(panel, nullptr);
    h.step();
    const engine::Vec2 frameCentre = panel->content()->convertToWorldSpace(engine::Vec2(320, 480));
    EXPECT_EQ(panel->getContentSize(), engine::Size(320, 480));

    h.director().setVisibleArea(engine::Rect(-100, 0, 520, 480));
    h.step();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(-100, 0));
    EXPECT_EQ(panel->getContentSize(), engine::Size(520, 480));
    EXPECT_EQ(panel->content()->convertToWorldSpace(engine::Vec2(320, 480)), frameCentre);
    panel->choose(1);
    h.step();
    GameStatus::getInstance()->reset();
}

}  // namespace
