// TrueType rasterisation through SDL_ttf: sizes, stroke, alignment, wrapping, Korean, failures.
#include <gtest/gtest.h>

#include "FifoGuard.h"
#include "engine/sdl/TextRaster.h"

#include <SDL_ttf.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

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

// SDL_ttf's own coverage of `text` (white on clear), 32-bit pixels, or null.
SDL_Surface* coverage(const char* text, int size, int outline) {
    TTF_Font* font = TTF_OpenFont(kLatinFont, size);
    if (!font) return nullptr;
    TTF_SetFontOutline(font, outline);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // as the text of labels is hinted
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s) SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return argb;
}

// Straight-alpha "over" of `c` at coverage `cover` (0..255) onto `d`, in double precision.
void over(double d[4], const std::uint8_t c[4], int cover) {
    const double sa = cover / 255.0 * (c[3] / 255.0), da = d[3];
    const double oa = sa + da * (1 - sa);
    if (oa <= 0) return;
    for (int k = 0; k < 3; ++k) d[k] = (c[k] * sa + d[k] * da * (1 - sa)) / oa;
    d[3] = oa;
}

TEST(TextRaster, StrokedTextIsTheFillOverTheStrokeOfTheCoverage) {
    // Half-transparent colours, so that every case of the composition shows: fill over nothing,
    // over the stroke, partial coverage at the edges.
    TextStyle s = style(45);
    const std::uint8_t fill[4] = {255, 211, 8, 200}, stroke[4] = {60, 20, 140, 230};
    std::copy(fill, fill + 4, s.color);
    s.stroke = true;
    s.strokeWidth = 2;
    std::copy(stroke, stroke + 4, s.strokeColor);
    TextImage img;
    ASSERT_TRUE(engine::sdl::rasterizeText("+30 Wg", s, img));
    ASSERT_EQ(TTF_Init(), 0);
    SDL_Surface* outer = coverage("+30 Wg", 45, 2);
    SDL_Surface* inner = coverage("+30 Wg", 45, 0);
    ASSERT_TRUE(outer && inner);
    std::vector<double> expected(img.rgba.size(), 0.0);
    auto paint = [&](SDL_Surface* cover, int at, const std::uint8_t colour[4]) {
        for (int y = 0; y < cover->h && y + at < img.height; ++y)
            for (int x = 0; x < cover->w && x + at < img.width; ++x) {
                const auto* row = static_cast<const std::uint8_t*>(cover->pixels) + y * cover->pitch;
                const int a = static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
                if (a > 0) over(&expected[(static_cast<size_t>(y + at) * img.width + x + at) * 4], colour, a);
            }
    };
    paint(outer, 0, stroke);
    paint(inner, 2, fill);
    SDL_FreeSurface(outer);
    SDL_FreeSurface(inner);
    TTF_Quit();
    int worst = 0, inked = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        inked += img.rgba[i + 3] > 0;
        const double alpha = expected[i + 3] * 255;
        worst = std::max(worst, std::abs(img.rgba[i + 3] - static_cast<int>(std::lround(alpha))));
        if (img.rgba[i + 3] == 0) continue;  // no colour to compare
        for (int k = 0; k < 3; ++k)
            worst =
                std::max(worst, std::abs(img.rgba[i + k] - static_cast<int>(std::lround(expected[i + k]))));
    }
    EXPECT_LE(worst, 1);
    EXPECT_GT(inked, 500);
}

// Recently rasterised texts are kept: a repeat must be the same picture, and a text that differs
// in any part of its style must not be taken for a kept one.
TEST(TextRaster, ARepeatedTextIsTheSamePictureAndEveryStyleChangeIsANewOne) {
    TextStyle base = style(30);
    base.stroke = true;
    base.strokeWidth = 2;
    const std::vector<std::pair<const char*, std::function<void(TextStyle&)>>> changes = {
        {"font", [](TextStyle& s) { s.fontPath = kKoreanFont; }},
        {"size", [](TextStyle& s) { s.fontSize = 31; }},
        {"box width", [](TextStyle& s) { s.boxWidth = 200; }},
        {"box height", [](TextStyle& s) { s.boxHeight = 80; }},
        {"alignment", [](TextStyle& s) { s.boxWidth = 200, s.hAlign = TextHAlign::Left; }},
        {"vertical alignment", [](TextStyle& s) { s.boxHeight = 80, s.vAlign = TextVAlign::Top; }},
        {"colour", [](TextStyle& s) { s.color[1] = 10; }},
        {"opacity", [](TextStyle& s) { s.color[3] = 100; }},
        {"stroke off", [](TextStyle& s) { s.stroke = false; }},
        {"stroke colour", [](TextStyle& s) { s.strokeColor[2] = 200; }},
        {"stroke width", [](TextStyle& s) { s.strokeWidth = 4; }},
    };
    TextImage first, again;
    ASSERT_TRUE(engine::sdl::rasterizeText("+30", base, first));
    ASSERT_TRUE(engine::sdl::rasterizeText("+30", base, again));
    EXPECT_EQ(again.width, first.width);
    EXPECT_EQ(again.rgba, first.rgba);
    TextImage other;
    ASSERT_TRUE(engine::sdl::rasterizeText("+50", base, other));
    EXPECT_NE(other.rgba, first.rgba);
    for (const auto& [name, change] : changes) {
        TextStyle changed = base;
        change(changed);
        TextImage kept, fresh;
        ASSERT_TRUE(engine::sdl::rasterizeText("+30", base, kept));  // the base is the latest one kept
        ASSERT_TRUE(engine::sdl::rasterizeText("+30", changed, kept));
        EXPECT_NE(kept.rgba, first.rgba) << name;
        engine::sdl::closeCachedFonts();  // forgets the kept texts too
        ASSERT_TRUE(engine::sdl::rasterizeText("+30", changed, fresh));
        EXPECT_EQ(kept.width, fresh.width) << name;
        EXPECT_EQ(kept.rgba, fresh.rgba) << name;
    }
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
