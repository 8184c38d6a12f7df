// The Classic and Action screens drawn by the software renderer. The pixels checked here are
// behaviour: the board shows the cells it holds, the pause and result panels hide the board.
// With TESSEL_SHOT_DIR set, every frame checked is also written there as a PNG for review.
#include "FlowFixture.h"

#include "Action.h"
#include "Screenshot.h"

#include <engine/sdl/SdlRenderer.h>

#include <cstdlib>
#include <memory>

namespace flow {
namespace {

class RenderTest : public ClassicFlow {
protected:
    explicit RenderTest(engine::Size window = {600, 1000}) : ClassicFlow(window), window_(window) {}
    void SetUp() override {
        ClassicFlow::SetUp();
        renderer_ = engine::SdlRenderer::createOffscreen(static_cast<int>(window_.width),
                                                         static_cast<int>(window_.height));
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        h.director().setRenderer(nullptr);
        ClassicFlow::TearDown();
    }
    // One more frame, drawn (only these frames are drawn, to keep the test quick); written to
    // $TESSEL_SHOT_DIR/<name>.png when that is set.
    void grab(const std::string& name) {
        h.director().setRenderer(renderer_.get());
        h.step();
        h.director().setRenderer(nullptr);
        ASSERT_TRUE(renderer_->readWindowPixels(rgba_, w_, h_));
        if (const char* dir = std::getenv("TESSEL_SHOT_DIR"))
            desktop::writePng(std::string(dir) + "/" + name + ".png", rgba_, w_, h_, nullptr);
    }
    // RGB at window pixel (x, y), origin top-left.
    std::array<int, 3> pixel(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * w_ + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }
    static bool black(const std::array<int, 3>& p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
    // The dimmed background the side bands show; a page's buttons are far brighter.
    static bool dim(const std::array<int, 3>& p) { return p[0] < 64 && p[1] < 64 && p[2] < 96; }

    engine::Size window_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<std::uint8_t> rgba_;
    int w_ = 0, h_ = 0;
};

TEST_F(RenderTest, PlayShowsTheBoardAndPauseHidesIt) {
    dealLinesOfThree();
    startClassic(3);
    for (int r = 0; r < 6; ++r) fillRowExcept(r, {3, 4, 5, r % 3});
    grab("classic_play");
    const engine::Vec2 filled = h.designToWindow({182 + 38 * 9 + 44, 226 + 48});
    const engine::Vec2 empty = h.designToWindow({182 + 38 * 9 + 44, 226 + 38 * 10 + 48});
    const auto cell = pixel(static_cast<int>(filled.x), static_cast<int>(filled.y));
    const auto slot = pixel(static_cast<int>(empty.x), static_cast<int>(empty.y));
    EXPECT_GT(cell[0] + cell[1] + cell[2], slot[0] + slot[1] + slot[2] + 120) << "a filled cell is bright";

    game()->displayPauseMenu();
    grab("classic_pause");
    EXPECT_NE(pixel(static_cast<int>(filled.x), static_cast<int>(filled.y)), cell);
    EXPECT_TRUE(black(pixel(1, 1)));  // the band above the design frame stays black
}

TEST_F(RenderTest, ComboPictureAndLevelClearStrips) {
    dealLinesOfThree();
    startClassic();
    clearLinesByDrops(3);  // the third clearing landing in a row: combo 2
    grab("classic_combo");
    EXPECT_EQ(game()->board().comboCount(), 2);
    clearLinesByDrops(2);
    ASSERT_TRUE(status().isGameEnded);
    h.step(50);
    grab("classic_level_clear");
    const engine::Vec2 top = h.designToWindow({182 + 215, 226 + 38 * 17 + 48});
    EXPECT_FALSE(black(pixel(static_cast<int>(top.x), static_cast<int>(top.y))))
        << "a strip over the top row";
}

TEST_F(RenderTest, ResultPanelsAndStageSelect) {
    dealLinesOfThree();
    status().score = 1280;
    enterClassic(12);
    grab("classic_intro");
    for (int c = 3; c <= 5; ++c) board().placeCell(c, 17, 9);
    game()->syncBoard();
    h.step(kClassicStartFrames + 10);
    grab("classic_gameover");
    h.step(130);
    grab("classic_result");
    EXPECT_TRUE(black(pixel(1, 1)));
    // 1280 beat the stored best: the red new-best plate under the title.
    const engine::Vec2 mark = h.designToWindow({232, BlockGameScreen::kResultNewBestY});
    const auto plate = pixel(static_cast<int>(mark.x), static_cast<int>(mark.y));
    EXPECT_GT(plate[0], plate[1] + 60);
    EXPECT_GT(plate[0], plate[2] + 60);

    h.runScene(engine::Scene::create());
    startAction(5);
    h.step(60 * 8);
    grab("action_play");
    clearLinesByDrops(10);
    h.step(200);
    grab("action_result");

    h.runScene(Action::scene());
    grab("stage_select");
}

class WideRenderTest : public RenderTest {
protected:
    WideRenderTest() : RenderTest(engine::Size{1280, 720}) {}
};

// Full screen on a wide monitor: the design frame is 480 wide in the middle; the stage select's
// next page, 640 design units to the right, must not show in the band beside it (which holds
// only the dimmed background).
TEST_F(WideRenderTest, StageSelectShowsOnlyItsPage) {
    h.runScene(Action::scene());
    grab("stage_select_wide");
    const int rows[] = {150, 300, 450};
    for (int y : rows) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(black(pixel(640, y))) << "the page itself is drawn";
        for (int x : {950, 1050, 1150, 1270}) EXPECT_TRUE(dim(pixel(x, y))) << "the band at x " << x;
    }
}

}  // namespace
}  // namespace flow
