// Text label and character-map label nodes: content sizes, stroke, re-rendering, drawn pixels.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/CharMapLabel.h"
#include "engine/TextLabel.h"

namespace {

using namespace engine;
using rendertest::makeTexture;
using rendertest::near;

// Creates labels, reads their content size against the texture they rendered, and draws them
// through the fixture to sample pixels where a glyph or cell must lie. Tests that measure or draw
// text need a font installed at this path, while the character-map test builds its own atlas and
// needs none. Changes made through setters must show in the next size read or draw without any
// further call.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Labels : public rendertest::RenderFixture {};

TEST_F(Labels, ContentSizeIsTheRenderedTextAndStrokeMakesItLarger) {
    TextLabel* plain = TextLabel::create("12345", kFont, 32);
    TextLabel* stroked = TextLabel::create("12345", kFont, 32);
    ASSERT_TRUE(plain && stroked);
    stroked->enableStroke(Color3B(0, 0, 0), 3);
    ASSERT_TRUE(plain->getTexture());
    EXPECT_EQ(plain->getContentSize().width, plain->getTexture()->getPixelsWide());
    EXPECT_EQ(plain->getContentSize().height, plain->getTexture()->getPixelsHigh());
    EXPECT_GT(stroked->getContentSize().width, plain->getContentSize().width);
    EXPECT_GT(stroked->getContentSize().height, plain->getContentSize().height);
    EXPECT_EQ(stroked->getContentSize().width, stroked->getTexture()->getPixelsWide());
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Removing the stroke must give back the exact unstroked size, with no border left over.
    stroked->disableStroke();
    EXPECT_EQ(stroked->getContentSize(), plain->getContentSize());
}

TEST_F(Labels, ChangingTheTextResizesAndABoxFixesTheSize) {
    TextLabel* label = TextLabel::create("1", kFont, 32);
    float one = label->getContentSize().width;
    label->setString("1111");
    // If one digit is 20 wide, four must pass 60; exactly 80 is not required, since a texture's
    // width need not grow by whole multiples.
    EXPECT_GT(label->getContentSize().width, 3 * one);
    EXPECT_EQ(label->getString(), "1111");

    TextLabel* boxed = TextLabel::create("Remain Time", kFont, 22, Size(120, 22));
    EXPECT_EQ(boxed->getContentSize(), Size(120, 22));
    // Without a box this shorter text would shrink the label; with one, the size changes through
    // setDimensions.
    boxed->setString("0:59");
    EXPECT_EQ(boxed->getContentSize(), Size(120, 22));
    boxed->setDimensions(Size(200, 48));
    EXPECT_EQ(boxed->getContentSize(), Size(200, 48));
}

TEST_F(Labels, AMissingFontGivesAnEmptyLabelNotACrash) {
    TextLabel* label = TextLabel::create("x", "Font/no-such-font.ttf", 20);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
    // The box still sets the size when there is no text texture behind it.
    TextLabel* boxed = TextLabel::create("x", "Font/no-such-font.ttf", 20, Size(50, 20));
    EXPECT_EQ(boxed->getContentSize(), Size(50, 20));
    draw(boxed);  // draws nothing
}

TEST_F(Labels, FillColourAndNodeTintBothReachThePixels) {
    // The block fills its cell and the label is anchored at its middle, so the pixel at the
    // label's position is certain to be ink.
    TextLabel* label = TextLabel::create("\u2588", kFont, 64);  // a full block glyph
    ASSERT_TRUE(label);
    label->setFontFillColor(Color3B(255, 211, 8));
    label->setPosition(128, 128);
    auto p = draw(label);
    EXPECT_TRUE(near(p.at(128, 128), Color4B(255, 211, 8, 255), 2));
    // The tint multiplies the fill per channel: 255 * 0 / 255 = 0, while 211 and 8 times 255 / 255
    // stay as they are.
    label->setColor(Color3B(0, 255, 255));
    p = draw(label);
    EXPECT_TRUE(near(p.at(128, 128), Color4B(0, 211, 8, 255), 2));
}

TEST_F(Labels, CharMapDrawsEachCharactersCellAndSkipsUnknownOnes) {
    // Cells 8 x 10 for '0'..'3' in a 2 x 2 grid, each a different colour.
    const Color4B cellColour[4] = {Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255), Color4B(0, 0, 255, 255),
                                   Color4B(255, 255, 0, 255)};
    // Cells run left to right, then down: pixel (12, 14) gives 1 * 2 + 1 = 3, the cell of '3'.
    Texture* atlas = makeTexture(16, 20, [&](int x, int y) { return cellColour[(y / 10) * 2 + x / 8]; });
    auto* label = new CharMapLabel();
    ASSERT_TRUE(label->initWithString("3x10", atlas, 8, 10, '0'));
    label->autorelease();
    // Four characters of 8 make 32, so the unknown 'x' still takes up a cell's width.
    EXPECT_EQ(label->getContentSize(), Size(32, 10));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0, 0));
    label->setPosition(100, 100);
    auto p = draw(label);
    // With the anchor at the corner, character i is centred at x = 104 + 8 * i. '3' is three past
    // the first character '0' and so takes cell 3.
    EXPECT_TRUE(near(p.at(104, 105), cellColour[3]));
    EXPECT_TRUE(near(p.at(112, 105), Color4B(0, 0, 0, 255)));  // 'x' is not in the map
    EXPECT_TRUE(near(p.at(120, 105), cellColour[1]));
    EXPECT_TRUE(near(p.at(128, 105), cellColour[0]));
    label->setString("2");
    EXPECT_EQ(label->getContentSize(), Size(8, 10));

    EXPECT_EQ(CharMapLabel::create("1", "Images/no-such-atlas.png", 8, 10, '0'), nullptr);
    auto* bad = new CharMapLabel();
    // A zero cell width is refused. This label was not autoreleased, so the test deletes it
    // itself.
    EXPECT_FALSE(bad->initWithString("1", atlas, 0, 10, '0'));
    delete bad;
}

}  // namespace
