// A window wider than the design frame shows the screen's background, dimmed, in the bands
// beside the frame; a window of the frame's shape gets no bands.
#include "Harness.h"

#include "Common.h"
#include "GameStatus.h"
#include "Menu.h"

#include <engine/sdl/SdlRenderer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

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
    // the band shows the mirror image of the frame's own edge strip, which holds only the
    // background above the bottom banner (rows 0 to 600).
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

}  // namespace
