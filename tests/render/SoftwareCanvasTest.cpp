// The software renderer's pixel loops: the unscaled blit (four pixels at a time, with a tail) and
// the cached pictures of rotated and scaled images draw exactly what the general per-pixel path
// draws, over a backdrop that differs from pixel to pixel, for every blend, tint and clip; and the
// general path itself gives the hand-computed blends and bilinear samples.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/sdl/SoftwareCanvas.h"

namespace {

using namespace engine;
using namespace engine::sdl;

// Draws the same picture by a fast route and by drawGeneral onto two equal frames and demands
// identical pixels, with no tolerance. The fast routes are blitUnscaled, pictures from
// TransformCache and fillBlended. Since drawGeneral is the yardstick, a separate test holds it to
// values worked out by hand; the last test covers the cache's memory budget and its revisions.
// Pixels are 32-bit words with alpha in the top byte, and source images hold straight, not
// premultiplied, colour.
std::uint32_t argb(int a, int r, int g, int b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | std::uint32_t(b);
}

// w x h with soft, clear and opaque rings and colours that change with x and y.
PixelImage sprite(int w, int h) {
    PixelImage img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The distance to the nearest edge picks the alpha: in a 23 x 17 image, pixel (1, 5)
            // gives min(1, 5, 21, 11) = 1 and so alpha 90. Every blend therefore meets clear,
            // partial and full pixels in one row.
            const int ring = std::min({x, y, w - 1 - x, h - 1 - y});
            const int a = ring == 0 ? 0 : ring == 1 ? 90 : ring == 2 ? 200 : 255;
            img.pixels.push_back(argb(a, (x * 37) & 255, (y * 53) & 255, (x * y) & 255));
        }
    return img;
}

// A new Frame always has the same contents, so two of them start equal and a fresh one serves as
// the untouched backdrop to compare with.
struct Frame {
    int width = 70, height = 50;
    std::vector<std::uint32_t> pixels;
    // Alpha varies as well as colour. Red and green need no mask at this size, as 69 · 3 = 207 and
    // 49 · 5 = 245; a larger frame would spill them into the neighbouring channel.
    Frame() {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(argb((x * 7 + y) & 255, x * 3, y * 5, (x ^ y) & 255));
    }
    // The canvas points into this frame's pixels, so it must not outlive the frame. Rows follow
    // each other without gaps, which is why width is given twice.
    Canvas canvas() { return Canvas{pixels.data(), width, height, width}; }
};

// An empty result means equal, so callers use it both ways: to demand sameness and to prove that
// something was drawn. Both frames must have the same size. Index 143 is reported as (143 % 70,
// 143 / 70) = (3, 2).
std::string firstDifference(const Frame& a, const Frame& b) {
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (a.pixels[i] != b.pixels[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "pixel (%zu, %zu): %08x against %08x", i % a.width, i / a.width,
                          a.pixels[i], b.pixels[i]);
            return text;
        }
    return "";
}

// The right and bottom bounds are exclusive. They repeat Frame's size and must change with it.
const PixelBox kWhole{0, 0, 70, 50};

struct BlitCase {
    const char* name;
    int x, y;  // where the source rectangle's top-left lands
    SourceRect rect;
    Color4B tint;
    CanvasBlend blend;
    PixelBox clip;
    bool opaque;  // the whole image opaque: the plain copy
};

class UnscaledBlit : public ::testing::TestWithParam<BlitCase> {};

TEST_P(UnscaledBlit, DrawsWhatTheGeneralPathDraws) {
    const BlitCase& c = GetParam();
    // The width of 23 is five groups of four and a tail of three, so one row runs both loops.
    PixelImage img = sprite(23, 17);
    if (c.opaque) {
        // The flag promises that every alpha is 255, so the pixels are made opaque before it is
        // set; otherwise the two routes would work from different facts.
        for (auto& p : img.pixels) p |= 0xFF000000u;
        img.opaque = true;
    }
    Frame fast, general;
    blitUnscaled(fast.canvas(), c.clip, img, c.rect, c.x, c.y, c.tint, c.blend);
    // The unit matrix with the blit's position as its shift asks the general path for the same
    // placement.
    drawGeneral(general.canvas(), c.clip, img, c.rect, PixelTransform{1, 0, 0, 1, c.x, c.y}, c.tint, c.blend);
    EXPECT_EQ(firstDifference(fast, general), "");
    // Two routes that both draw nothing would also agree, so the result must differ from the bare
    // backdrop.
    EXPECT_NE(firstDifference(fast, Frame()), "") << "nothing was drawn";
}

const Color4B kWhite(255, 255, 255, 255);
// The rows vary where a line starts and how many pixels remain after the groups of four.
// OffTheTopLeft leaves 23 - 7 = 16 columns and no tail, OffTheBottomRight 70 - 60 = 10 with a tail
// of two, PartOfTheImage 13 with a tail of one. Clipped starts 3 pixels into the image and keeps
// 14. OpaqueFaded must not take the plain copy, since its tint lets the backdrop through.
INSTANTIATE_TEST_SUITE_P(
    Table, UnscaledBlit,
    ::testing::Values(
        BlitCase{"Plain", 5, 4, {0, 0, 23, 17}, kWhite, CanvasBlend::Alpha, kWhole, false},
        BlitCase{"OpaqueCopy", 5, 4, {0, 0, 23, 17}, kWhite, CanvasBlend::Alpha, kWhole, true},
        BlitCase{"OpaqueFaded",
                 5,
                 4,
                 {0, 0, 23, 17},
                 Color4B(255, 255, 255, 128),
                 CanvasBlend::Alpha,
                 kWhole,
                 true},
        BlitCase{
            "Faded", 9, 3, {0, 0, 23, 17}, Color4B(255, 255, 255, 128), CanvasBlend::Alpha, kWhole, false},
        BlitCase{
            "Tinted", 9, 3, {0, 0, 23, 17}, Color4B(250, 120, 30, 200), CanvasBlend::Alpha, kWhole, false},
        BlitCase{"Additive", 2, 20, {0, 0, 23, 17}, kWhite, CanvasBlend::Additive, kWhole, false},
        BlitCase{"AdditiveTinted",
                 2,
                 20,
                 {0, 0, 23, 17},
                 Color4B(90, 255, 40, 160),
                 CanvasBlend::Additive,
                 kWhole,
                 false},
        BlitCase{"PartOfTheImage", 30, 10, {4, 3, 13, 9}, kWhite, CanvasBlend::Alpha, kWhole, false},
        BlitCase{"OffTheTopLeft", -7, -5, {0, 0, 23, 17}, kWhite, CanvasBlend::Alpha, kWhole, false},
        BlitCase{"OffTheBottomRight", 60, 41, {0, 0, 23, 17}, kWhite, CanvasBlend::Alpha, kWhole, false},
        BlitCase{"Clipped",
                 10,
                 10,
                 {0, 0, 23, 17},
                 Color4B(255, 255, 255, 77),
                 CanvasBlend::Alpha,
                 {13, 12, 27, 21},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

struct TransformCase {
    const char* name;
    float degrees, scaleX, scaleY;
    bool mirrored;
    int tx, ty;
    Color4B tint;
    CanvasBlend blend;
    PixelBox clip;
};

// The first pair is where the image's x axis goes, the second where its y axis goes; scale comes
// before the turn. For 90 degrees at scale 1 that is (0, 1) and (-1, 0). Mirroring only negates
// the x scale, so it also happens before the turn.
PixelTransform transformOf(const TransformCase& c) {
    const float r = c.degrees * static_cast<float>(M_PI) / 180;
    const float sx = c.mirrored ? -c.scaleX : c.scaleX;
    return PixelTransform{
        std::cos(r) * sx, std::sin(r) * sx, -std::sin(r) * c.scaleY, std::cos(r) * c.scaleY, c.tx, c.ty};
}

class CachedTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(CachedTransform, DrawsWhatTheGeneralPathDrawsFromTheFirstCallOn) {
    const TransformCase& c = GetParam();
    const PixelImage img = sprite(19, 13);
    const SourceRect rect{0, 0, 19, 13};
    const PixelTransform m = transformOf(c);
    Frame general;
    drawGeneral(general.canvas(), c.clip, img, rect, m, c.tint, c.blend);
    ASSERT_NE(firstDifference(general, Frame()), "") << "nothing was drawn";

    // One megabyte holds a single small picture easily, so the second call can find what the first
    // one stored.
    TransformCache cache(1 << 20);
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "drawn into the cache" : "from the cache");
        // The image's address and the revision number 1 identify the source. Tint and blend are
        // not passed, so one stored picture can serve them all; they are applied in the blit
        // below.
        const TransformCache::Picture& p = cache.picture(&img, 1, img, rect, m);
        Frame fast;
        // The origin is the offset of the picture's top-left corner from the transform's shift. It
        // is negative when the image reaches left of or above that point: mirrored at scale 1, 19
        // columns extend to the left of tx.
        blitUnscaled(fast.canvas(), c.clip, p.image, SourceRect{0, 0, p.image.width, p.image.height},
                     m.tx + p.originX, m.ty + p.originY, c.tint, c.blend);
        EXPECT_EQ(firstDifference(fast, general), "");
        // Still one entry after the second call: it reused the first picture and did not add
        // another.
        EXPECT_EQ(cache.entries(), 1u);
    }
}

// The shifts keep the turned image on the frame where a row is not about clipping. Turned180
// extends left and up from its shift, so it uses ty 30; with 10 its 13 rows would cross the top
// edge. PartlyOffTheFrame crosses the right and bottom edges on purpose.
INSTANTIATE_TEST_SUITE_P(
    Table, CachedTransform,
    ::testing::Values(
        TransformCase{"Scaled2", 0, 2, 2, false, 10, 8, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"ScaledHalf", 0, 0.5f, 0.5f, false, 30, 20, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"ScaledUnevenly", 0, 1.5f, 2.5f, false, 3, 2, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"Turned30", 30, 1, 1, false, 35, 10, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"Turned90", 90, 1, 1, false, 35, 10, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"Turned180", 180, 1, 1, false, 35, 30, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"TurnedAndScaled", 217, 1.7f, 1.7f, false, 35, 25, Color4B(255, 255, 255, 140),
                      CanvasBlend::Alpha, kWhole},
        TransformCase{"Mirrored", 0, 1, 1, true, 40, 5, kWhite, CanvasBlend::Alpha, kWhole},
        TransformCase{"MirroredTurned", 45, 1.2f, 1.2f, true, 40, 20, Color4B(200, 255, 90, 255),
                      CanvasBlend::Additive, kWhole},
        TransformCase{
            "TurnedAndClipped", 60, 2, 2, false, 30, 5, kWhite, CanvasBlend::Alpha, {20, 10, 45, 33}},
        TransformCase{"PartlyOffTheFrame", 10, 3, 3, false, 50, 30, kWhite, CanvasBlend::Alpha, kWhole}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoftwareCanvas, ABlendedFillDrawsWhatAnImageOfItsColourDraws) {
    struct Row {
        Color4B color;
        CanvasBlend blend;
        PixelBox box, clip;
    };
    // Alpha 1 changes the backdrop by the least possible amount, so a difference in rounding shows
    // there first. The last box is larger than the frame on all sides and is cut by its clip.
    const Row rows[] = {
        {Color4B(20, 200, 90, 128), CanvasBlend::Alpha, {3, 4, 40, 30}, kWhole},
        {Color4B(255, 0, 0, 1), CanvasBlend::Alpha, {0, 0, 70, 50}, kWhole},
        {Color4B(90, 90, 250, 200), CanvasBlend::Additive, {10, 5, 23, 17}, kWhole},
        {Color4B(0, 0, 0, 77), CanvasBlend::Alpha, {-5, -5, 90, 90}, {11, 12, 40, 33}},
    };
    for (const Row& r : rows) {
        const int w = r.box.x1 - r.box.x0, h = r.box.y1 - r.box.y0;
        PixelImage solid;
        solid.width = w;
        solid.height = h;
        solid.pixels.assign(static_cast<size_t>(w) * h, argb(r.color.a, r.color.r, r.color.g, r.color.b));
        Frame fill, image;
        fillBlended(fill.canvas(), r.clip, r.box, r.color, r.blend);
        // The white tint leaves the solid image's pixels as they are, so colour and alpha come
        // from the image alone.
        drawGeneral(image.canvas(), r.clip, solid, {0, 0, w, h},
                    PixelTransform{1, 0, 0, 1, r.box.x0, r.box.y0}, kWhite, r.blend);
        EXPECT_EQ(firstDifference(fill, image), "");
        EXPECT_NE(firstDifference(fill, Frame()), "");
    }
}

TEST(SoftwareCanvas, TheGeneralPathBlendsAndSamplesAsComputedByHand) {
    Frame f;
    // Over opaque black the backdrop adds no colour, so the result is just the source colour times
    // its alpha.
    std::fill(f.pixels.begin(), f.pixels.end(), argb(255, 0, 0, 0));
    PixelImage half;
    half.width = 1;
    half.height = 1;
    half.pixels = {argb(128, 200, 100, 50)};
    drawGeneral(f.canvas(), kWhole, half, {0, 0, 1, 1}, PixelTransform{1, 0, 0, 1, 3, 2}, kWhite,
                CanvasBlend::Alpha);
    // 200·128/255 = 100.4, 100·128/255 = 50.2, 50·128/255 = 25.1; alpha 128 + 255·127/255.
    EXPECT_EQ(f.pixels[2 * 70 + 3], argb(255, 100, 50, 25));
    EXPECT_EQ(f.pixels[2 * 70 + 4], argb(255, 0, 0, 0)) << "outside the image";
    // Drawn at column 5, away from the first pixel at column 3, so the two results do not add up.
    drawGeneral(f.canvas(), kWhole, half, {0, 0, 1, 1}, PixelTransform{1, 0, 0, 1, 5, 2},
                Color4B(255, 255, 255, 255), CanvasBlend::Additive);
    EXPECT_EQ(f.pixels[2 * 70 + 5], argb(255, 100, 50, 25)) << "additive over black";

    // Black and white opaque texels doubled: the pixel centres at 0.25 and 0.75 of the way between
    // the texel centres take a quarter and three quarters of white.
    PixelImage pair;
    pair.width = 2;
    pair.height = 1;
    pair.pixels = {argb(255, 0, 0, 0), argb(255, 255, 255, 255)};
    pair.opaque = true;
    drawGeneral(f.canvas(), kWhole, pair, {0, 0, 2, 1}, PixelTransform{2, 0, 0, 2, 10, 10}, kWhite,
                CanvasBlend::Alpha);
    // Pixel i has its centre at (i + 0.5) / 2 in the image, and texel centres lie at 0.5 and 1.5.
    // Pixel 1 falls at 0.75, a quarter of the way, giving 63.75 or 64; pixel 2 at 1.25 gives
    // 191.25 or 191. Pixels 0 and 3 lie beyond the outer centres and take the edge texel.
    const std::uint32_t* row = &f.pixels[10 * 70 + 10];
    EXPECT_EQ(row[0], argb(255, 0, 0, 0)) << "clamped at the edge";
    EXPECT_EQ(row[1], argb(255, 64, 64, 64));
    EXPECT_EQ(row[2], argb(255, 191, 191, 191));
    EXPECT_EQ(row[3], argb(255, 255, 255, 255));
    EXPECT_EQ(f.pixels[11 * 70 + 12], row[2]) << "the second row of the doubled image";
    EXPECT_EQ(f.pixels[12 * 70 + 12], argb(255, 0, 0, 0)) << "below it";

    // A transparent texel beside an opaque one lends no colour of its own (premultiplied).
    PixelImage edge;
    edge.width = 2;
    edge.height = 1;
    // The clear texel carries red on purpose. Averaging straight colours would let it in: a
    // quarter of 255 is 64, and at alpha 191 about 48 would remain visible.
    edge.pixels = {argb(0, 255, 0, 0), argb(255, 0, 0, 255)};
    Frame g;
    std::fill(g.pixels.begin(), g.pixels.end(), argb(255, 0, 0, 0));
    drawGeneral(g.canvas(), kWhole, edge, {0, 0, 2, 1}, PixelTransform{2, 0, 0, 2, 0, 0}, kWhite,
                CanvasBlend::Alpha);
    EXPECT_EQ(g.pixels[2], argb(255, 0, 0, 191)) << "three quarters of blue, no red";
}

TEST(SoftwareCanvas, TheCacheKeepsToItsBudgetAndTellsPixelRevisionsApart) {
    const PixelImage img = sprite(19, 13);
    const SourceRect rect{0, 0, 19, 13};
    TransformCache cache(64 * 1024);
    // The 72 turns would need far more than 64 KiB together: even unturned, a doubled picture is
    // 38 · 26 · 4 = 3952 bytes. The cache must therefore drop pictures as it goes, and the limit
    // is checked after each call.
    for (int degrees = 0; degrees < 360; degrees += 5) {
        cache.picture(&img, 1, img, rect,
                      transformOf({"", float(degrees), 2, 2, false, 0, 0, kWhite, {}, {}}));
        EXPECT_LE(cache.bytes(), 64u * 1024);
    }
    // An almost empty cache would also keep to its budget, so several pictures must still be held.
    EXPECT_GT(cache.entries(), 2u);
    const PixelTransform doubled{2, 0, 0, 2, 0, 0};
    // The pixel is copied out at once, because the next picture call may change what the cache
    // holds.
    const int before = cache.picture(&img, 1, img, rect, doubled).image.pixels[40];
    PixelImage changed = img;
    // Flipping the colour bits leaves alpha alone. The lookup below keeps the address of img, so
    // only the revision number tells the two apart.
    for (auto& p : changed.pixels) p ^= 0x00FFFFFFu;
    const int after = cache.picture(&img, 2, changed, rect, doubled).image.pixels[40];
    EXPECT_NE(before, after) << "a new revision is drawn anew";
    // Lowering the budget must free pictures immediately, without waiting for the next lookup.
    cache.setBudget(0);
    EXPECT_EQ(cache.entries(), 0u);
}

}  // namespace
