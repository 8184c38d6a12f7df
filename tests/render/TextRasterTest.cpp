// TrueType rasterisation through SDL_ttf: sizes, stroke, alignment, wrapping, Korean, failures.
#include <gtest/gtest.h>

#include "FifoGuard.h"
#include "engine/sdl/TextRaster.h"

#include <sys/stat.h>

#include <filesystem>

namespace {

using engine::TextHAlign;
using engine::TextVAlign;
using engine::sdl::TextImage;
using engine::sdl::TextStyle;

const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kKoreanFont = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

TextStyle style(float size = 32) {
    TextStyle s;
    s.fontPath = kLatinFont;
    s.fontSize = size;
    return s;
}

// Columns (or rows) that hold at least one pixel with alpha above zero.
struct InkBounds {
    int left = -1, right = -1, top = -1, bottom = -1;
};
InkBounds inkBounds(const TextImage& img) {
    InkBounds b;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] > 0) {
                if (b.left < 0 || x < b.left) b.left = x;
                if (x > b.right) b.right = x;
                if (b.top < 0) b.top = y;
                b.bottom = y;
            }
    return b;
}

TEST(TextRaster, StrokeMakesTheImageWiderAndTallerByTwiceItsWidth) {
    TextImage plain, stroked;
    ASSERT_TRUE(engine::sdl::rasterizeText("Score 1234", style(), plain));
    TextStyle s = style();
    s.stroke = true;
    s.strokeWidth = 3;
    ASSERT_TRUE(engine::sdl::rasterizeText("Score 1234", s, stroked));
    EXPECT_GT(plain.width, 100);
    EXPECT_EQ(stroked.width, plain.width + 6);
    EXPECT_EQ(stroked.height, plain.height + 6);
    EXPECT_EQ(plain.rgba.size(), static_cast<size_t>(plain.width) * plain.height * 4);
}

TEST(TextRaster, FillAndStrokeColoursLandWhereExpected) {
    TextStyle s = style(64);
    s.color[0] = 255;
    s.color[1] = 0;
    s.color[2] = 0;
    s.color[3] = 255;
    s.stroke = true;
    s.strokeWidth = 4;
    s.strokeColor[0] = 0;
    s.strokeColor[1] = 0;
    s.strokeColor[2] = 255;
    s.strokeColor[3] = 255;
    TextImage img;
    ASSERT_TRUE(engine::sdl::rasterizeText("I", s, img));
    // The middle of the stem is fill colour; the first inked column on the middle row is stroke.
    int y = img.height / 2;
    int firstInk = -1;
    for (int x = 0; x < img.width; ++x)
        if (img.rgba[(static_cast<size_t>(y) * img.width + x) * 4 + 3] == 255) {
            firstInk = x;
            break;
        }
    ASSERT_GE(firstInk, 0);
    const uint8_t* edge = &img.rgba[(static_cast<size_t>(y) * img.width + firstInk) * 4];
    EXPECT_EQ(edge[2], 255);
    EXPECT_EQ(edge[0], 0);
    const uint8_t* middle = &img.rgba[(static_cast<size_t>(y) * img.width + img.width / 2) * 4];
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[2], 0);
    EXPECT_EQ(middle[3], 255);
}

struct AlignCase {
    TextHAlign h;
    TextVAlign v;
    const char* name;
};

class TextAlignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(TextAlignment, TextSitsOnTheRequestedSideOfTheBox) {
    TextStyle s = style(20);
    s.boxWidth = 300;
    s.boxHeight = 120;
    s.hAlign = GetParam().h;
    s.vAlign = GetParam().v;
    TextImage img;
    ASSERT_TRUE(engine::sdl::rasterizeText("88", s, img));
    ASSERT_EQ(img.width, 300);
    ASSERT_EQ(img.height, 120);
    InkBounds b = inkBounds(img);
    ASSERT_GE(b.left, 0);
    int leftGap = b.left, rightGap = img.width - 1 - b.right;
    int topGap = b.top, bottomGap = img.height - 1 - b.bottom;
    switch (GetParam().h) {
        case TextHAlign::Left:
            EXPECT_LT(leftGap, 5);
            EXPECT_GT(rightGap, 200);
            break;
        case TextHAlign::Right:
            EXPECT_LT(rightGap, 5);
            EXPECT_GT(leftGap, 200);
            break;
        case TextHAlign::Center: EXPECT_NEAR(leftGap, rightGap, 4); break;
    }
    switch (GetParam().v) {
        case TextVAlign::Top:
            EXPECT_LT(topGap, 12);
            EXPECT_GT(bottomGap, 80);
            break;
        case TextVAlign::Bottom:
            EXPECT_LT(bottomGap, 12);
            EXPECT_GT(topGap, 80);
            break;
        case TextVAlign::Center: EXPECT_NEAR(topGap, bottomGap, 8); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Box, TextAlignment,
                         ::testing::Values(AlignCase{TextHAlign::Left, TextVAlign::Top, "LeftTop"},
                                           AlignCase{TextHAlign::Center, TextVAlign::Center, "CenterCenter"},
                                           AlignCase{TextHAlign::Right, TextVAlign::Bottom, "RightBottom"},
                                           AlignCase{TextHAlign::Right, TextVAlign::Top, "RightTop"},
                                           AlignCase{TextHAlign::Left, TextVAlign::Bottom, "LeftBottom"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextRaster, BoxWidthWrapsAtSpacesAndBreaksLongWords) {
    TextStyle s = style(20);
    s.boxWidth = 120;
    auto lines = engine::sdl::wrapTextLines("one two three four", s);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
    EXPECT_EQ(joined, "one two three four");
    auto broken = engine::sdl::wrapTextLines("WWWWWWWWWWWWWWWWWWWW", s);
    EXPECT_GE(broken.size(), 3u);
    std::string glued;
    for (auto& l : broken) glued += l;
    EXPECT_EQ(glued, "WWWWWWWWWWWWWWWWWWWW");
    TextImage img;
    ASSERT_TRUE(engine::sdl::rasterizeText("one two three four", s, img));
    EXPECT_EQ(img.width, 120);
    TextImage single;
    ASSERT_TRUE(engine::sdl::rasterizeText("one", style(20), single));
    EXPECT_GE(img.height, 2 * single.height);
}

TEST(TextRaster, NewlinesMakeLinesAndHangulRendersWithAKoreanFace) {
    TextImage one, two;
    ASSERT_TRUE(engine::sdl::rasterizeText("12", style(), one));
    ASSERT_TRUE(engine::sdl::rasterizeText("12\n34", style(), two));
    EXPECT_GT(two.height, one.height * 3 / 2);

    TextStyle k = style(32);
    k.fontPath = kKoreanFont;
    TextImage korean;
    ASSERT_TRUE(engine::sdl::rasterizeText("최고 점수", k, korean));
    InkBounds b = inkBounds(korean);
    EXPECT_GE(b.left, 0);
    EXPECT_GT(b.right - b.left, 80);
}

TEST(TextRaster, EmptyTextAndMissingFont) {
    TextImage img;
    ASSERT_TRUE(engine::sdl::rasterizeText("", style(), img));
    EXPECT_EQ(img.width, 0);
    EXPECT_EQ(img.height, 0);
    TextStyle boxed = style();
    boxed.boxWidth = 40;
    boxed.boxHeight = 20;
    ASSERT_TRUE(engine::sdl::rasterizeText("", boxed, img));
    EXPECT_EQ(img.width, 40);
    EXPECT_EQ(inkBounds(img).left, -1);

    TextStyle missing = style();
    missing.fontPath = "/nonexistent/font.ttf";
    std::string error;
    EXPECT_FALSE(engine::sdl::rasterizeText("x", missing, img, &error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_EQ(img.width, 0);
}

TEST(TextRaster, AFifoInPlaceOfAFontIsRefusedWithoutBlocking) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "tessel-font-fifo";
    std::filesystem::create_directories(dir);
    const std::string fifo = (dir / "font.ttf").string();
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    TextStyle s = style();
    s.fontPath = fifo;
    bool drawn = true;
    std::string error;
    TextImage img;
    ASSERT_TRUE(harness::returnsWithoutAWriter(
        fifo, [&] { drawn = engine::sdl::rasterizeText("x", s, img, &error); }));
    EXPECT_FALSE(drawn);
    EXPECT_NE(error.find("font.ttf"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
