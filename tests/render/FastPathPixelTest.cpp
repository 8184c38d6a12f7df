// The software renderer's shortcuts must not change a pixel beyond rounding: a plain blit for an
// unflipped axis-aligned image, an unblended fill for an opaque colour, the frame clear left out
// under an opaque full-window first draw, and draws wholly outside the clip skipped.
#include "RenderTestSupport.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace rendertest;

namespace {

constexpr float kQuarterTurn = static_cast<float>(M_PI / 2);

// 32 x 32 rings around the centre with soft (half-transparent) and clear rings: the same picture
// turned a half turn or mirrored, so the flipping copy must draw what a plain blit does.
Texture* ringTexture() {
    return makeTexture(32, 32, [](int x, int y) {
        const int d = static_cast<int>(std::max(std::fabs(x - 15.5f), std::fabs(y - 15.5f)));
        const std::uint8_t a = d >= 14 ? 0 : d >= 11 ? 128 : d >= 7 ? 255 : d >= 4 ? 60 : 255;
        return Color4B(static_cast<std::uint8_t>(40 + d * 12), static_cast<std::uint8_t>(200 - d * 9),
                       static_cast<std::uint8_t>(d * 17), a);
    });
}

// A full-window opaque backdrop that differs from pixel to pixel, so blending shows.
Texture* backdrop(int w, int h) {
    return makeTexture(w, h, [](int x, int y) {
        return Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                       static_cast<std::uint8_t>(x ^ y), 255);
    });
}

int largestDifference(const Picture& a, const Picture& b, std::string* where) {
    int worst = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const size_t i = (static_cast<size_t>(y) * a.width + x) * 4 + c;
                const int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
                if (d > worst) {
                    worst = d;
                    *where = "pixel (" + std::to_string(x) + ", row " + std::to_string(y) + ") channel " +
                             std::to_string(c);
                }
            }
    return worst;
}

struct FastPathCase {
    const char* name;
    float scale;
    Color4B tint;
    BlendMode blend;
};

class FastPathMatchesGeneralPath : public RenderFixture, public ::testing::WithParamInterface<FastPathCase> {
protected:
    // One frame: the backdrop, then the ring image at (40, 50) scaled; `turns` quarter turns about
    // its centre or mirrored in x (both through the flipping copy), else a plain blit.
    Picture frame(int turns, bool mirrored) {
        const FastPathCase& c = GetParam();
        Texture* back = backdrop(width, height);
        Texture* rings = ringTexture();
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        renderer->drawTexture(*back, Rect(0, 0, float(width), float(height)), AffineTransform::identity(),
                              Color4B(255, 255, 255, 255), false, false, BlendMode::Alpha);
        const AffineTransform m =
            AffineTransform::translation(40, 50) * AffineTransform::scaling(c.scale, c.scale) *
            AffineTransform::translation(16, 16) * AffineTransform::rotation(turns * kQuarterTurn) *
            AffineTransform::translation(-16, -16);
        renderer->drawTexture(*rings, Rect(0, 0, 32, 32), m, c.tint, mirrored, false, c.blend);
        renderer->endFrame();
        return readBack();
    }
};

TEST_P(FastPathMatchesGeneralPath, WithinOnePerChannel) {
    const Picture plain = frame(0, false);
    std::string where;
    // A half turn and a mirror image go through the general (flipping) copy. (A quarter turn is
    // resampled by SDL's rotation, a different picture by a few levels: not compared.)
    EXPECT_LE(largestDifference(plain, frame(2, false), &where), 1) << "half turn, worst at " << where;
    EXPECT_LE(largestDifference(plain, frame(0, true), &where), 1) << "mirrored, worst at " << where;
    // The image really is there: the centre shows the ring's colour over the backdrop.
    const int centre = static_cast<int>(16 * GetParam().scale);
    EXPECT_FALSE(near(plain.at(40 + centre, 50 + centre),
                      Color4B(40 + centre, 50 + centre, (40 + centre) ^ (50 + centre), 255), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Copies, FastPathMatchesGeneralPath,
    ::testing::Values(FastPathCase{"Plain", 1, Color4B(255, 255, 255, 255), BlendMode::Alpha},
                      FastPathCase{"TintedHalfFaded", 1, Color4B(200, 120, 60, 128), BlendMode::Alpha},
                      FastPathCase{"Additive", 1, Color4B(255, 255, 255, 200), BlendMode::Additive},
                      FastPathCase{"DoubleSize", 2, Color4B(255, 255, 255, 255), BlendMode::Alpha},
                      FastPathCase{"DoubleSizeFaded", 2, Color4B(255, 255, 255, 100), BlendMode::Alpha}),
    [](const ::testing::TestParamInfo<FastPathCase>& info) { return std::string(info.param.name); });

using RendererShortcuts = RenderFixture;

TEST_F(RendererShortcuts, TheClearIsLeftOutOnlyUnderAnOpaqueFullWindowFirstDraw) {
    const Color4B clear(10, 200, 30, 255);
    const Color4B opaque(90, 60, 250, 255);
    // Opaque and covering: the image everywhere.
    {
        Texture* t = solidTexture(width, height, opaque);
        renderer->beginFrame(clear);
        renderer->drawTexture(*t, Rect(0, 0, float(width), float(height)), AffineTransform::identity(),
                              Color4B(255, 255, 255, 255), false, false, BlendMode::Alpha);
        renderer->endFrame();
        Picture p = readBack();
        EXPECT_TRUE(near(p.at(0, 0), opaque, 0));
        EXPECT_TRUE(near(p.at(width - 1, height - 1), opaque, 0));
    }
    // One clear pixel in an otherwise opaque image: the clear colour shows through it.
    {
        Texture* t = makeTexture(
            width, height, [&](int x, int y) { return x == 5 && y == 7 ? Color4B(0, 0, 0, 0) : opaque; });
        renderer->beginFrame(clear);
        renderer->drawTexture(*t, Rect(0, 0, float(width), float(height)), AffineTransform::identity(),
                              Color4B(255, 255, 255, 255), false, false, BlendMode::Alpha);
        renderer->endFrame();
        Picture p = readBack();
        EXPECT_TRUE(near(p.at(5, height - 1 - 7), clear, 0));
        EXPECT_TRUE(near(p.at(6, height - 1 - 7), opaque, 0));
    }
    // Opaque but one pixel short of the left edge, or slightly faded: the clear shows or blends.
    {
        Texture* t = solidTexture(width, height, opaque);
        renderer->beginFrame(clear);
        renderer->drawTexture(*t, Rect(0, 0, float(width), float(height)), AffineTransform::translation(1, 0),
                              Color4B(255, 255, 255, 255), false, false, BlendMode::Alpha);
        renderer->endFrame();
        Picture p = readBack();
        EXPECT_TRUE(near(p.at(0, 100), clear, 0));
        EXPECT_TRUE(near(p.at(1, 100), opaque, 0));

        renderer->beginFrame(clear);
        renderer->drawTexture(*t, Rect(0, 0, float(width), float(height)), AffineTransform::identity(),
                              Color4B(255, 255, 255, 128), false, false, BlendMode::Alpha);
        renderer->endFrame();
        EXPECT_TRUE(near(readBack().at(100, 100), Color4B(50, 130, 140, 255), 2));
    }
    // An opaque full-window fill clears nothing outside an active clip.
    {
        renderer->beginFrame(clear);
        renderer->pushClip(Rect(10, 10, 20, 20));
        renderer->drawSolidRect(Rect(0, 0, float(width), float(height)), AffineTransform::identity(), opaque);
        renderer->popClip();
        renderer->endFrame();
        Picture p = readBack();
        EXPECT_TRUE(near(p.at(15, 15), opaque, 0));
        EXPECT_TRUE(near(p.at(5, 5), clear, 0));
        EXPECT_TRUE(near(p.at(200, 200), clear, 0));
    }
    // Nothing drawn at all: the clear colour.
    {
        renderer->beginFrame(clear);
        renderer->endFrame();
        EXPECT_TRUE(near(readBack().at(128, 128), clear, 0));
    }
}

TEST_F(RendererShortcuts, AnOpaqueFillOverwritesLikeABlendedOneAndAFadedFillStillBlends) {
    // Into a transparent render target, where the blend decides the alpha too.
    Texture* target = solidTexture(8, 8, Color4B(0, 0, 0, 0));
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    ASSERT_TRUE(renderer->beginRenderTarget(*target, Color4B(0, 0, 0, 0)));
    renderer->drawSolidRect(Rect(0, 0, 8, 4), AffineTransform::identity(), Color4B(200, 100, 50, 255));
    renderer->drawSolidRect(Rect(0, 2, 8, 6), AffineTransform::identity(), Color4B(0, 0, 250, 128));
    renderer->endRenderTarget();
    renderer->endFrame();
    auto at = [&](int x, int yTop) {
        const std::uint8_t* p = &target->getPixels()[(static_cast<size_t>(yTop) * 8 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(near(at(3, 7), Color4B(200, 100, 50, 255), 0));  // opaque only
    EXPECT_TRUE(near(at(3, 4), Color4B(100, 50, 150, 255), 2));  // half blue over it
    EXPECT_TRUE(near(at(3, 0), Color4B(0, 0, 250, 128), 2));     // half blue alone
}

// Opaque fills, drawn by the renderer's own loops on the frame and by SDL into a render target of
// the frame's size: the same pixels. Each draws a backdrop and a faded square first, so that a fill
// that is taken for the frame's clear must still cover what came before it.
struct OpaqueFillCase {
    const char* name;
    Rect fill;
    Rect clip;        // empty: none
    bool imageAfter;  // an opaque full-window image after the fill
};

class OpaqueFillMatchesSdl : public RenderFixture, public ::testing::WithParamInterface<OpaqueFillCase> {
protected:
    void scene(Texture& back, Texture& square) {
        const OpaqueFillCase& c = GetParam();
        const Color4B white(255, 255, 255, 255);
        renderer->drawTexture(back, Rect(0, 0, float(width), float(height)), AffineTransform::identity(),
                              white, false, false, BlendMode::Alpha);
        renderer->drawTexture(square, Rect(0, 0, 40, 40), AffineTransform::translation(30, 30),
                              Color4B(255, 255, 255, 120), false, false, BlendMode::Alpha);
        const bool clipped = c.clip.size.width > 0;
        if (clipped) renderer->pushClip(c.clip);
        renderer->drawSolidRect(c.fill, AffineTransform::identity(), Color4B(20, 140, 220, 255));
        if (clipped) renderer->popClip();
        if (c.imageAfter)
            renderer->drawTexture(square, Rect(0, 0, 40, 40),
                                  AffineTransform::scaling(float(width) / 40, float(height) / 40), white,
                                  false, false, BlendMode::Alpha);
        renderer->drawSolidRect(Rect(150, 30, 30, 30), AffineTransform::identity(), Color4B(250, 0, 0, 100));
    }
};

TEST_P(OpaqueFillMatchesSdl, SamePixelsAsSdlsOwnFill) {
    Texture* back = backdrop(width, height);
    Texture* square = makeTexture(40, 40, [](int x, int y) { return Color4B(x * 6, 250 - y * 6, 90, 255); });
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    scene(*back, *square);
    renderer->endFrame();
    const Picture ours = readBack();

    Texture* target = solidTexture(width, height, Color4B(0, 0, 0, 0));
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    ASSERT_TRUE(renderer->beginRenderTarget(*target, Color4B(0, 0, 0, 255)));
    scene(*back, *square);
    renderer->endRenderTarget();
    renderer->endFrame();
    Picture sdls{target->getPixels(), width, height};

    std::string where;
    // Opaque pixels agree exactly; the faded draws' blends may round a level or two apart.
    EXPECT_LE(largestDifference(ours, sdls, &where), 2) << "worst at " << where;
    // The fill is there (or, under the full-window image, nothing of it is).
    const Rect& f = GetParam().clip.size.width > 0 ? GetParam().clip : GetParam().fill;
    const Color4B inside = ours.at(static_cast<int>(f.getMidX()), static_cast<int>(f.getMidY()));
    EXPECT_EQ(near(inside, Color4B(20, 140, 220, 255), 0), !GetParam().imageAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, OpaqueFillMatchesSdl,
    ::testing::Values(OpaqueFillCase{"WholeFrame", Rect(0, 0, 256, 256), Rect(), false},
                      OpaqueFillCase{"BeyondTheFrame", Rect(-10, -5, 300, 280), Rect(), false},
                      OpaqueFillCase{"WholeFrameThenAnImage", Rect(0, 0, 256, 256), Rect(), true},
                      OpaqueFillCase{"WholeFrameInAClip", Rect(0, 0, 256, 256), Rect(20, 40, 90, 70), false},
                      OpaqueFillCase{"OnePixelShort", Rect(1, 0, 255, 256), Rect(), false},
                      OpaqueFillCase{"FractionalCorners", Rect(10.6f, 20.3f, 50.7f, 33.5f), Rect(), false},
                      OpaqueFillCase{"ThinnerThanAPixel", Rect(60.5f, 70, 0.4f, 20.2f), Rect(), false}),
    [](const ::testing::TestParamInfo<OpaqueFillCase>& info) { return std::string(info.param.name); });

TEST_F(RendererShortcuts, DrawsOutsideTheClipAreSkippedButEdgeStraddlersDrawTheirPart) {
    Texture* t = solidTexture(20, 20, Color4B(255, 0, 0, 255));
    const Color4B white(255, 255, 255, 255);
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    renderer->pushClip(Rect(50, 50, 100, 100));
    // Wholly outside the clip (plain and turned): nothing.
    renderer->drawTexture(*t, Rect(0, 0, 20, 20), AffineTransform::translation(10, 10), white, false, false,
                          BlendMode::Alpha);
    renderer->drawTexture(*t, Rect(0, 0, 20, 20),
                          AffineTransform::translation(200, 10) * AffineTransform::rotation(0.5f), white,
                          false, false, BlendMode::Alpha);
    // Straddling the clip's left edge, and the window's right edge outside any clip.
    renderer->drawTexture(*t, Rect(0, 0, 20, 20), AffineTransform::translation(40, 60), white, false, false,
                          BlendMode::Alpha);
    renderer->popClip();
    renderer->drawTexture(*t, Rect(0, 0, 20, 20), AffineTransform::translation(float(width) - 5, 200), white,
                          false, false, BlendMode::Alpha);
    renderer->drawTexture(*t, Rect(0, 0, 20, 20),
                          AffineTransform::translation(100, -15) * AffineTransform::rotation(0.3f), white,
                          false, false, BlendMode::Alpha);
    renderer->endFrame();
    Picture p = readBack();
    EXPECT_TRUE(near(p.at(15, 15), Color4B(0, 0, 0, 255), 0));
    EXPECT_TRUE(near(p.at(205, 15), Color4B(0, 0, 0, 255), 0));
    EXPECT_TRUE(near(p.at(45, 65), Color4B(0, 0, 0, 255), 0));    // left of the clip
    EXPECT_TRUE(near(p.at(55, 65), Color4B(255, 0, 0, 255), 0));  // inside it
    EXPECT_TRUE(near(p.at(width - 2, 205), Color4B(255, 0, 0, 255), 0));
    EXPECT_TRUE(near(p.at(108, 1), Color4B(255, 0, 0, 255), 3));  // the turned square's visible tip
}

}  // namespace
