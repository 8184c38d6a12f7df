// How the frame the game was laid out for fills outputs of other shapes.
#include <gtest/gtest.h>

#include "WindowFit.h"

namespace {

struct FitCase {
    int frameW, frameH, outW, outH;
    int width, height, left;
};

class WindowFitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitTable, WideOutputsWidenTheAreaAndOthersKeepTheFrame) {
    const FitCase& c = GetParam();
    const desktop::WindowFit fit = desktop::fitFrame(c.frameW, c.frameH, c.outW, c.outH);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.left, c.left);
    // The frame sits in the middle on whole columns.
    EXPECT_EQ(fit.width, c.frameW + 2 * fit.left);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowFitTable,
    ::testing::Values(
        // the frame's own shape, bigger or smaller: nothing to widen
        FitCase{640, 960, 640, 960, 640, 960, 0}, FitCase{640, 960, 1280, 1920, 640, 960, 0},
        FitCase{568, 852, 320, 480, 568, 852, 0},
        // taller than the frame: bars above and below
        FitCase{640, 960, 640, 1400, 640, 960, 0}, FitCase{320, 480, 320, 481, 320, 480, 0},
        // full screen on 16:9 and 16:10 displays: 960 × 1920 / 1080 = 1706.7 → 533 whole columns a side
        FitCase{640, 960, 1920, 1080, 1706, 960, 533}, FitCase{568, 852, 1920, 1080, 1514, 852, 473},
        FitCase{640, 960, 1280, 800, 1536, 960, 448},
        // one column wider is no band yet; two are one a side
        FitCase{640, 960, 641, 960, 640, 960, 0}, FitCase{640, 960, 642, 960, 642, 960, 1},
        // ultra-wide: at most three frame widths, the rest stays black
        FitCase{640, 960, 7680, 1080, 1920, 960, 640}, FitCase{100, 100, 16384, 1, 300, 100, 100},
        // the largest window: no overflow in the products
        FitCase{16384, 16384, 16384, 1, 49152, 16384, 16384},
        // nothing to fit
        FitCase{640, 960, 0, 0, 640, 960, 0}, FitCase{0, 0, 1920, 1080, 0, 0, 0}));

// A window is fitted to the display: `--window 16384x16384` on a 1280 × 1024 display opened a
// 16384² window (2.48 GB, 23 s to the first frame).
TEST(WindowToDisplay, AWindowLargerThanTheDisplayIsScaledDownKeepingItsShape) {
    struct Case {
        int w, h, usableW, usableH;
        int width, height;
    };
    const Case cases[] = {
        {640, 960, 1920, 1080, 640, 960},      // fits: as asked
        {1264, 976, 1280, 1024, 1264, 976},    // exactly the room left by the margins
        {640, 960, 800, 600, 368, 552},        // the design frame on a small display
        {16384, 16384, 1280, 1024, 976, 976},  // the largest window
        {16384, 1, 1280, 1024, 1264, 1},       // a sliver keeps a side of at least 1
        {3000, 1000, 1280, 1024, 1264, 421},  {640, 960, 10, 10, 1, 1},  // a display smaller than the margins
    };
    for (const Case& c : cases) {
        const desktop::WindowSize fitted = desktop::fitWindowToDisplay(c.w, c.h, c.usableW, c.usableH);
        EXPECT_EQ(fitted.width, c.width) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
        EXPECT_EQ(fitted.height, c.height) << c.w << "x" << c.h << " on " << c.usableW << "x" << c.usableH;
        EXPECT_LE(fitted.width, std::max(1, c.usableW - desktop::kWindowMarginWidth));
        EXPECT_LE(fitted.height, std::max(1, c.usableH - desktop::kWindowMarginHeight));
    }
}

}  // namespace
