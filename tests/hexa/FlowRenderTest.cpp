// The Hexa screen drawn by the software renderer. The pixels checked here are behaviour: the
// board shows the cells it holds and the ghost fainter, the pause and result panels hide the
// board, the end strips cover it. With TESSEL_SHOT_DIR set, every frame checked is also written
// there as a PNG for review.
#include "HexaFlowFixture.h"

#include "FrameGrab.h"

#include <engine/sdl/SdlRenderer.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace hexaflow {
namespace {

class RenderTest : public HexaFlow {
protected:
    RenderTest() : HexaFlow(engine::Size{600, 1000}) {}
    void SetUp() override {
        HexaFlow::SetUp();
        ASSERT_TRUE(frame_.open(600, 1000));
    }
    void TearDown() override {
        h.director().setRenderer(nullptr);
        HexaFlow::TearDown();
    }
    void grab(const std::string& name) { ASSERT_TRUE(frame_.grab(h, name)); }
    // The brightness (r + g + b) at the centre of board slot (col, row).
    int slotBrightness(int col, int row) {
        const engine::Vec2 design = game()->boardBox()->getPosition() + Hexa::cellPosition(col, row);
        const engine::Vec2 p = h.designToWindow(design);
        return frame_.brightness(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The mean brightness of a design-frame rectangle of the board box (centre, half sizes).
    double meanBrightness(engine::Vec2 centre, float halfW, float halfH) {
        const engine::Vec2 origin = game()->boardBox()->getPosition();
        const engine::Vec2 a = h.designToWindow(origin + centre + engine::Vec2{-halfW, halfH});
        const engine::Vec2 b = h.designToWindow(origin + centre + engine::Vec2{halfW, -halfH});
        double sum = 0;
        int n = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
                sum += frame_.brightness(x, y);
                ++n;
            }
        return n ? sum / n : 0;
    }
    bool black(int x, int y) {
        const std::uint8_t* p = frame_.pixel(x, y);
        return p[0] < 8 && p[1] < 8 && p[2] < 8;
    }

    harness::FrameGrab frame_;
};

TEST_F(RenderTest, TheBoardShowsItsCellsAndTheGhostFainter) {
    enterHexa();
    deal({2, 3, 4});
    place({"5.3.6..", "1246415", "3612534"});
    h.step(kStartFrames);
    grab("hexa_play");
    const int filled = slotBrightness(0, 0);
    const int empty = slotBrightness(0, 5);
    const int piece = slotBrightness(3, 11);
    const int ghost = slotBrightness(3, 3);
    EXPECT_GT(filled, empty + 120) << "a cell is bright";
    EXPECT_GT(piece, empty + 120) << "the falling piece is drawn";
    EXPECT_GT(ghost, empty + 10) << "the ghost shows";
    EXPECT_LT(ghost, piece - 60) << "the ghost is faint";
    EXPECT_TRUE(black(1, 1));  // the band above the design frame
}

TEST_F(RenderTest, AChainDrawsItsExplosionsAndTheComboPicture) {
    startHexaWith({1, 2, 3});
    place({"...33..", "11.22..", "4564564"});
    keys().keyDown("left");
    keys().keyUp("left");
    keys().keyDown("space");
    h.step(kChainStepFrames + 4);
    grab("hexa_chain_step1");
    const engine::Vec2 combo{214, 500};
    const double without = meanBrightness(combo, 60, 40);
    h.step(kChainStepFrames - 4);  // the second step's check: the combo picture
    grab("hexa_chain_combo");
    EXPECT_EQ(board().comboCount(), 2);
    EXPECT_GT(meanBrightness(combo, 60, 40), without + 20) << "the combo picture shows";
    h.step(kChainStepFrames + 4);
    grab("hexa_chain_step2");
}

TEST_F(RenderTest, PauseHidesTheBoard) {
    startHexaWith({2, 3, 4});
    place({"1246415"});
    grab("hexa_before_pause");
    const int cell = slotBrightness(0, 0);
    keys().keyDown("escape");
    grab("hexa_pause");
    EXPECT_NE(slotBrightness(0, 0), cell);
}

TEST_F(RenderTest, GameOverStripsAndTheResult) {
    status().score = 4321;
    enterHexa();
    grab("hexa_start");
    blockTheSpawn();
    place({"1234123", "2341234", "3412341"});
    h.step(kStartFrames + 60);
    grab("hexa_gameover");
    h.step(kGameOverFrames);
    grab("hexa_result");
    EXPECT_TRUE(resultShown());
    EXPECT_TRUE(black(1, 1));
    // The new-best mark (a red plate) under the title, as on the Classic result.
    h.step(40);  // its bounce-in done
    grab("hexa_result_new_best");
    const engine::Vec2 mark = h.designToWindow({232, BlockGameScreen::kResultNewBestY});
    const std::uint8_t* p = frame_.pixel(static_cast<int>(mark.x), static_cast<int>(mark.y));
    EXPECT_GT(p[0], p[1] + 60);
    EXPECT_GT(p[0], p[2] + 60);
}

}  // namespace
}  // namespace hexaflow
