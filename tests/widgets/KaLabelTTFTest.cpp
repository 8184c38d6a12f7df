// Outlined label: wrapper geometry, text changes through both labels, the shadow's offset and
// its second call, opacity bytes and the labels' anchor.
#include "KaLabelTTF.h"
#include "WidgetSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace widgets_test;
using engine::Vec2;

namespace {

// The path is absolute, so these tests need this font installed on the machine. An unloadable font
// still gives a non-null label, as the last test shows, so its absence would surface in size
// checks such as width > 0 and not in the null checks.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LabelTest : public WidgetTest {};

}  // namespace

TEST_F(LabelTest, DefaultLabelIsCentredAndSizedLikeItsText) {
    KaLabelTTF* label = KaLabelTTF::create("1234", kFont, 35);
    ASSERT_NE(label, nullptr);
    engine::TextLabel* text = label->getLabel();
    ASSERT_NE(text, nullptr);
    const engine::Size size = text->getContentSize();
    EXPECT_GT(size.width, 0);
    EXPECT_EQ(label->getContentSize(), size);
    EXPECT_EQ(text->getPosition(), Vec2(size.width * 0.5f, size.height * 0.5f));
    // Order 1 leaves 0 free for the shadow, which is created later yet has to be drawn beneath the
    // text.
    EXPECT_EQ(text->getZOrder(), 1);
    EXPECT_EQ(text->getParent(), label);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlign::Center);
    EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlign::Center);
    // The shadow label exists only after the first setShadow call, so code that reads it earlier
    // must expect null.
    EXPECT_EQ(label->getShadowLabel(), nullptr);
    EXPECT_EQ(label->getString(), "1234");
}

TEST_F(LabelTest, WrapperKeepsItsCreationSize) {
    KaLabelTTF* label = KaLabelTTF::create("1", kFont, 35);
    const engine::Size before = label->getContentSize();
    // Only the inner label grows with the longer text. The wrapper's size is fixed at creation, so
    // a layout built on it does not shift when a score gains digits.
    label->setString("1000000");
    EXPECT_EQ(label->getContentSize(), before);
    EXPECT_GT(label->getLabel()->getContentSize().width, before.width);

    // With explicit dimensions the wrapper takes the box, 200 × 40, whatever the text measures.
    KaLabelTTF* boxed =
        KaLabelTTF::create("Best", kFont, 20, engine::Size(200, 40), engine::TextHAlign::Left);
    EXPECT_EQ(boxed->getContentSize(), engine::Size(200, 40));
    EXPECT_EQ(boxed->getLabel()->getHorizontalAlignment(), engine::TextHAlign::Left);
    EXPECT_EQ(boxed->getLabel()->getVerticalAlignment(), engine::TextVAlign::Center);
}

TEST_F(LabelTest, ShadowFollowsTheTextAndKeepsItsFirstOffset) {
    KaLabelTTF* label = KaLabelTTF::create("10", kFont, 35);
    // Yellow is set before the shadow is made, so the white check below proves that the new shadow
    // does not take over the text's fill colour.
    label->setFontFillColor(engine::Color3B(255, 255, 0));
    // After the colour come opacity 200, offset (3, 4) and stroke width 2. The y axis points up,
    // so a dy of 4 lands at −4.
    label->setShadow(engine::Color3B(0, 0, 0), 200, 3, 4, 2);
    engine::TextLabel* shadow = label->getShadowLabel();
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getZOrder(), 0);
    EXPECT_EQ(shadow->getPosition(), label->getLabel()->getPosition() + Vec2(3, -4)) << "positive dy is down";
    EXPECT_EQ(shadow->getString(), "10");
    EXPECT_EQ(shadow->getFontFillColor(), engine::Color3B(255, 255, 255)) << "the shadow keeps white";
    EXPECT_TRUE(shadow->isStrokeEnabled());
    EXPECT_EQ(shadow->getStrokeWidth(), 2);
    EXPECT_EQ(shadow->getOpacity(), 200);

    label->setString("2048");
    EXPECT_EQ(label->getString(), "2048");
    EXPECT_EQ(shadow->getString(), "2048");
    EXPECT_EQ(shadow->getPosition(), label->getLabel()->getPosition() + Vec2(3, -4));

    // A second call restyles the existing shadow: colour, opacity and stroke width change, while
    // the new offset (50, 50) is ignored.
    label->setShadow(engine::Color3B(10, 20, 30), 100, 50, 50, 5);
    EXPECT_EQ(label->getShadowLabel(), shadow) << "no second copy";
    EXPECT_EQ(shadow->getPosition(), label->getLabel()->getPosition() + Vec2(3, -4)) << "offset unchanged";
    EXPECT_EQ(shadow->getStrokeColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(shadow->getStrokeWidth(), 5);
    EXPECT_EQ(shadow->getOpacity(), 100);
    EXPECT_EQ(label->getLabel()->getFontFillColor(), engine::Color3B(255, 255, 0));
}

TEST_F(LabelTest, SettersReachBothLabels) {
    KaLabelTTF* label = KaLabelTTF::create("7", kFont, 30);
    label->setShadow(engine::Color3B(0, 0, 0), 255, 2, 2, 1);
    label->setAnchorPoint(Vec2(0, 0.5f));
    EXPECT_EQ(label->getLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(label->getShadowLabel()->getAnchorPoint(), Vec2(0, 0.5f));
    // The qualified call reads the wrapper's own anchor from the base class, since setAnchorPoint
    // on the label is passed on to the inner labels.
    EXPECT_EQ(label->engine::Node::getAnchorPoint(), Vec2(0.5f, 0.5f)) << "the wrapper keeps its anchor";

    // The fraction is cut off, not rounded: 128.9 gives 128. The same byte replaces the shadow's
    // own 255.
    label->setOpacity(KaLabelTTF::opacityByte(128.9f));
    EXPECT_EQ(label->getLabel()->getOpacity(), 128);
    EXPECT_EQ(label->getShadowLabel()->getOpacity(), 128);

    label->setHorizontalAlignment(engine::TextHAlign::Right);
    label->setVerticalAlign(engine::TextVAlign::Bottom);
    label->setDimensions(engine::Size(120, 50));
    for (engine::TextLabel* t : {label->getLabel(), label->getShadowLabel()}) {
        EXPECT_EQ(t->getHorizontalAlignment(), engine::TextHAlign::Right);
        EXPECT_EQ(t->getVerticalAlignment(), engine::TextVAlign::Bottom);
        EXPECT_EQ(t->getDimensions(), engine::Size(120, 50));
    }

    // Unlike the setters above, setStroke touches only the text; the shadow's width of 1 still
    // comes from setShadow.
    label->setStroke(engine::Color3B(0, 0, 255), 3);
    EXPECT_TRUE(label->getLabel()->isStrokeEnabled());
    EXPECT_EQ(label->getLabel()->getStrokeColor(), engine::Color3B(0, 0, 255));
    EXPECT_EQ(label->getShadowLabel()->getStrokeWidth(), 1) << "the shadow keeps its own stroke";
}

TEST_F(LabelTest, OpacityNumbersKeepTheirLowEightBits) {
    struct Case {
        float value;
        int byte;
    };
    // Values past 255 wrap: 256 gives 0, fully transparent, and 300 gives 300 − 256 = 44. Negative
    // input does not wrap; −5 gives 0, not 251.
    const std::vector<Case> cases = {{0, 0},    {255, 255}, {255.9f, 255}, {256, 0},
                                     {300, 44}, {-5, 0},    {77.5f, 77}};
    for (const Case& c : cases) EXPECT_EQ(KaLabelTTF::opacityByte(c.value), c.byte) << c.value;
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabel) {
    KaLabelTTF* label = KaLabelTTF::create("x", "Font/no-such-font.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
}
