// The 1010 screen drawn by the software renderer. The pixels checked here are behaviour: placed
// and dragged pieces show, a cleared line goes dark, and a piece that was picked up (and so sits
// at its drag depth) never shows through the pause or result panel.
// With TESSEL_SHOT_DIR set, every frame checked is also written there as a PNG for review.
#include "TenTenFlowFixture.h"

#include "FrameGrab.h"

#include <engine/sdl/SdlRenderer.h>

#include <cstdlib>
#include <memory>

using namespace tentest;

namespace {

class TenTenRender : public TenTenFlow {
protected:
    void SetUp() override {
        TenTenFlow::SetUp();
        ASSERT_TRUE(frame_.open(640, 960));
    }
    void TearDown() override {
        h.director().setRenderer(nullptr);
        TenTenFlow::TearDown();
    }
    void grab(const std::string& name) { ASSERT_TRUE(frame_.grab(h, name)); }
    // Brightness (r + g + b) at a design point.
    int brightness(engine::Vec2 design) const {
        const engine::Vec2 p = h.designToWindow(design);
        return frame_.brightness(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    harness::FrameGrab frame_;
};

}  // namespace

TEST_F(TenTenRender, PlacedCellsShowAndACellOfAClearedLineGoesDark) {
    enter({0, 0, 0});
    fillGrid({"", "", "", "", "", "", "", "", "", "#########."});
    const engine::Vec2 filled = board().slotCentre(3, 0), empty = board().slotCentre(3, 5);
    grab("tenten_play");
    const int slot = brightness(empty);
    EXPECT_GT(brightness(filled), slot + 150) << "a cell is brighter than an empty slot";
    EXPECT_GT(brightness(board().trayPosition(1)), slot + 150) << "the tray shows its pieces";

    drag(0, 9, 0);
    h.step(6);
    grab("tenten_clearing");
    h.step(kClearFrames);
    grab("tenten_cleared");
    EXPECT_LT(std::abs(brightness(filled) - slot), 40) << "the cleared slot looks empty";
}

TEST_F(TenTenRender, AnOutlineAndADraggedPieceShow) {
    enter({3, 0, 0});
    fillGrid({"", "", "", "", "", "", "", "", "", "#"});
    key("1");
    grab("tenten_outline");
    EXPECT_GT(brightness(board().slotCentre(4, 4)), brightness(board().slotCentre(4, 6)) + 150);
    key("escape");
    h.touchDownDesign(board().trayPosition(1));
    h.step();
    h.touchMoveDesign(board().slotCentre(6, 7) - engine::Vec2{0, 100});
    h.step();
    grab("tenten_drag");
    EXPECT_GT(brightness(board().slotCentre(6, 7)), brightness(board().slotCentre(6, 5)) + 150)
        << "the piece floats above the finger";
}

// A piece that was picked up keeps its drag depth when it goes back; the panels still cover it.
TEST_F(TenTenRender, APanelCoversEveryPiece) {
    enter({0, 0, 0});
    drag(1, 12, 12);  // off the grid: the piece returns to the tray at its drag depth
    ASSERT_EQ(game()->trayPiece(1)->getZOrder(), Tblock::kDragDepth);
    const engine::Vec2 piece = board().trayPosition(1);
    grab("tenten_returned");
    const int shown = brightness(piece);
    openPause();
    grab("tenten_pause");
    EXPECT_LT(brightness(piece), shown - 150) << "the pause panel hides the tray";
    tapPanel(_1010::kTagQuit);
    h.step(kResultFrames);
    grab("tenten_result");
    EXPECT_LT(brightness(piece), shown - 150) << "the result hides the tray";
}
