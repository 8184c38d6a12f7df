// Progress bars: percentage clamping, the part shown for midpoint and rate, and its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderTestSupport.h"
#include "engine/ProgressBar.h"

namespace {

using namespace engine;
using rendertest::makeTexture;
using rendertest::near;
using rendertest::solidTexture;

// Checks a progress bar at three depths: the percentage it stores, the rectangle it works out from
// that, and the pixels it finally draws. The first two only ask the bar for values, while the last
// draws one bar three times on the fixture's black frame, changing just the percentage in between.
class Bars : public rendertest::RenderFixture {};

TEST_F(Bars, PercentageIsClampedToZeroToHundred) {
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(solidTexture(10, 10, Color4B())));
    ASSERT_TRUE(bar);
    struct Case {
        // NaN has its own row because it compares false with both limits, so a clamp built only
        // from comparisons can let it through.
        float in, out;
    } cases[] = {{-5, 0},
                 {0, 0},
                 {42.5f, 42.5f},
                 {100, 100},
                 {250, 100},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {std::numeric_limits<float>::infinity(), 100}};
    for (const auto& c : cases) {
        bar->setPercentage(c.in);
        EXPECT_EQ(bar->getPercentage(), c.out) << c.in;
    }
    EXPECT_EQ(ProgressBar::create(nullptr), nullptr);
}

struct PartCase {
    const char* name;
    // Where rate is 1 an axis follows the percentage, and where it is 0 it stays full. The shown
    // part starts at midpoint times the hidden length: RightToLeftQuarter gives 1 · (100 - 25) =
    // 75, FromTheMiddleOut gives 0.5 · (100 - 50) = 25 and 0.5 · (40 - 20) = 10.
    Vec2 midpoint, rate;
    float percentage;
    Rect expected;  // in the bar's space, for a 100 x 40 sprite
};

class BarPart : public Bars, public ::testing::WithParamInterface<PartCase> {};

TEST_P(BarPart, VisibleRectFollowsMidpointAndRate) {
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(solidTexture(100, 40, Color4B())));
    bar->setMidpoint(GetParam().midpoint);
    bar->setBarChangeRate(GetParam().rate);
    bar->setPercentage(GetParam().percentage);
    Rect r = bar->visibleRect();
    const Rect& e = GetParam().expected;
    EXPECT_NEAR(r.origin.x, e.origin.x, 1e-3);
    EXPECT_NEAR(r.origin.y, e.origin.y, 1e-3);
    EXPECT_NEAR(r.size.width, e.size.width, 1e-3);
    EXPECT_NEAR(r.size.height, e.size.height, 1e-3);
}

// At 0 % the whole rectangle is zero, not 100 wide with no height. The names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, BarPart,
    ::testing::Values(PartCase{"TimeBarFull", {0.5f, 0}, {0, 1}, 100, Rect(0, 0, 100, 40)},
                      PartCase{"TimeBarHalfKeepsTheBottom", {0.5f, 0}, {0, 1}, 50, Rect(0, 0, 100, 20)},
                      PartCase{"TimeBarEmpty", {0.5f, 0}, {0, 1}, 0, Rect(0, 0, 0, 0)},
                      PartCase{"LeftToRightQuarter", {0, 0.5f}, {1, 0}, 25, Rect(0, 0, 25, 40)},
                      PartCase{"RightToLeftQuarter", {1, 0.5f}, {1, 0}, 25, Rect(75, 0, 25, 40)},
                      PartCase{"FromTheMiddleOut", {0.5f, 0.5f}, {1, 1}, 50, Rect(25, 10, 50, 20)},
                      PartCase{"ShrinksTowardsTheTop", {0, 1}, {0, 1}, 25, Rect(0, 30, 100, 10)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bars, DrawsTheMatchingPartOfItsSprite) {
    // 40 x 40: top half red, bottom half blue. At 50 % shrinking downwards only blue shows.
    Texture* tex = makeTexture(
        40, 40, [](int, int y) { return y < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); });
    ProgressBar* bar = ProgressBar::create(Sprite::createWithTexture(tex));
    bar->setMidpoint(Vec2(0.5f, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(50);
    bar->setPosition(100, 100);  // anchor (0.5, 0.5): spans 80..120
    auto p = draw(bar);
    // Half of 40 is 20, so blue fills y 80..100; 98 and 102 test either side of that edge.
    EXPECT_TRUE(near(p.at(100, 85), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(p.at(100, 98), Color4B(0, 0, 255, 255)));
    EXPECT_TRUE(near(p.at(100, 102), Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(near(p.at(100, 115), Color4B(0, 0, 0, 255)));

    bar->setPercentage(100);
    p = draw(bar);
    EXPECT_TRUE(near(p.at(100, 115), Color4B(255, 0, 0, 255)));

    // This point was blue at 50 %, and draw clears the frame first, so black means the bar drew
    // nothing there.
    bar->setPercentage(0);
    p = draw(bar);
    EXPECT_TRUE(near(p.at(100, 85), Color4B(0, 0, 0, 255)));
}

}  // namespace
