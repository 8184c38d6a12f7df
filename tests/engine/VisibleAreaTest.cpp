// The visible area: the part of the scene a widened window shows. Drawing is shifted by its
// origin, touch points are read in its pixels, and an area that would hide part of the frame is
// never taken.
#include "Harness.h"
#include "RecordingRenderer.h"

#include <engine/ColorLayer.h>
#include <engine/Scene.h>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// The area asked for, and the one the director must report afterwards.
struct AreaCase {
    const char* what;
    Rect asked, shown;
};

class VisibleAreaTable : public ::testing::TestWithParam<AreaCase> {};

// An area is taken only if it reaches all four edges of the frame; otherwise the whole frame is
// shown, not a clipped or shifted version of the request. For example, x -400 with width 640 ends
// at 240, short of 320, so it is refused although it is wider than the frame.
TEST_P(VisibleAreaTable, OnlyAnAreaHoldingTheWholeFrameIsTaken) {
    const AreaCase& c = GetParam();
    harness::Harness h({320, 480});
    h.director().setVisibleArea(c.asked);
    EXPECT_EQ(h.director().getVisibleArea(), c.shown) << c.what;
    EXPECT_EQ(h.director().getVisibleOrigin(), c.shown.origin) << c.what;
    EXPECT_EQ(h.director().getVisibleSize(), c.shown.size) << c.what;
}

// Must match the size the table test gives its harness.
const Rect kFrame(0, 0, 320, 480);

INSTANTIATE_TEST_SUITE_P(
    Table, VisibleAreaTable,
    ::testing::Values(AreaCase{"none set", Rect(), kFrame}, AreaCase{"the frame itself", kFrame, kFrame},
                      AreaCase{"widened both sides", Rect(-160, 0, 640, 480), Rect(-160, 0, 640, 480)},
                      AreaCase{"taller too", Rect(-10, -20, 340, 520), Rect(-10, -20, 340, 520)},
                      AreaCase{"narrower than the frame", Rect(10, 0, 300, 480), kFrame},
                      AreaCase{"wide but shifted off the frame's left", Rect(10, 0, 640, 480), kFrame},
                      AreaCase{"wide but ending before the frame's right", Rect(-400, 0, 640, 480), kFrame},
                      AreaCase{"lower than the frame", Rect(-160, 0, 640, 400), kFrame},
                      AreaCase{"raised off the frame's bottom", Rect(-160, 5, 640, 480), kFrame}));

struct Grab : TouchDelegate {
    bool onTouchBegan(Touch* t) override {
        began = t->getLocation();
        return true;
    }
    Vec2 began;
};

// Scene x is the area's left edge plus window x; scene y is the area's top edge minus window y.
// For the area (-160, 0, 640, 480), window point (639, 0) gives -160 + 639 = 479 and 480 - 0 =
// 480. For the area (0, -40, 320, 560), the top edge is -40 + 560 = 520.
TEST(VisibleArea, TouchPointsAreReadInTheAreasPixels) {
    harness::Harness h({320, 480});
    Grab grab;
    h.director().getTouchDispatcher().addDelegate(&grab, 0, true);
    struct Case {
        Rect area;
        Vec2 window, scene;
    };
    for (const Case& c :
         {Case{Rect(), {30, 100}, {30, 380}}, Case{Rect(-160, 0, 640, 480), {0, 100}, {-160, 380}},
          Case{Rect(-160, 0, 640, 480), {320, 240}, {160, 240}},
          Case{Rect(-160, 0, 640, 480), {639, 0}, {479, 480}},
          Case{Rect(0, -40, 320, 560), {160, 0}, {160, 520}}}) {
        h.director().setVisibleArea(c.area);
        h.touchDown(c.window);
        EXPECT_EQ(grab.began, c.scene) << c.window.x << "," << c.window.y;
        // The way back must give exactly the window point that was touched.
        EXPECT_EQ(h.director().convertToUI(grab.began), c.window);
        // Lifted before the next round changes the area, so each case begins with a new touch.
        h.touchUp(c.window);
    }
    h.director().getTouchDispatcher().removeAllDelegates();
}

TEST(VisibleArea, TheSceneIsDrawnShiftedByTheAreasOriginAndAChangedAreaIsDrawnAtOnce) {
    harness::Harness h({320, 480});
    harness::RecordingRenderer recorder;
    h.director().setRenderer(&recorder);
    // With this on, a step draws only when something changed, which lets the test show that a new
    // area counts as a change.
    h.director().setSkipUnchangedFrames(true);
    auto* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(200, 10, 10, 255), 320, 480));
    h.runScene(scene);
    h.step();
    // Centre of the last draw in the latest frame. (-1, -1) stands for no draws and matches no
    // expected centre.
    auto centre = [&] {
        const auto draws = recorder.lastFrameDraws();
        return draws.empty() ? Vec2(-1, -1) : draws.back().centre();
    };
    EXPECT_EQ(centre(), Vec2(160, 240));
    const std::size_t before = recorder.calls().size();
    h.step();
    EXPECT_EQ(recorder.calls().size(), before) << "an unchanged frame was drawn again";

    // Nothing in the scene moved, only the area: the frame lands 160 pixels in.
    h.director().setVisibleArea(Rect(-160, 0, 640, 480));
    h.step();
    // The layer's centre at 160, less the origin of -160, lands at 320.
    EXPECT_EQ(centre(), Vec2(320, 240));
    h.director().setSkipUnchangedFrames(false);
    // The recorder is destroyed before the harness, so the director must let go of it first.
    h.director().setRenderer(nullptr);
}

TEST(VisibleArea, ResetGoesBackToTheFrame) {
    harness::Harness h({320, 480});
    h.director().setVisibleArea(Rect(-160, 0, 640, 480));
    h.director().reset();
    // Compared with the size reported after the reset, so no particular frame size is assumed.
    EXPECT_EQ(h.director().getVisibleArea(),
              Rect(0, 0, h.director().getWinSize().width, h.director().getWinSize().height));
}

}  // namespace
