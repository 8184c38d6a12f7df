// An image decoded from a file keeps no decoded copy once the software renderer holds its pixels,
// unless it is read back; the copy comes back, the same bytes, when something needs it again.
#include <gtest/gtest.h>

#include "Harness.h"
#include "RenderTestSupport.h"
#include "engine/Engine.h"

namespace {

using namespace engine;

// Draws a texture through a one-sprite scene on an offscreen renderer and then asks the texture
// what it still holds in memory. What a test does before drawOnce decides the outcome: pixelAt,
// keepDecodedCopy and keepAlpha change what survives the draw, while an earlier getPixels does
// not. The harness supplies the director, which is given a plain pointer to the renderer for the
// length of the test.
class DecodedCopies : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = SdlRenderer::createOffscreen(640, 960);
        ASSERT_TRUE(renderer);
        h.director().setRenderer(renderer.get());
    }
    // The renderer is declared after the harness and so is destroyed first. Clearing the
    // director's pointer here keeps it from outliving the renderer it points to.
    void TearDown() override { h.director().setRenderer(nullptr); }
    // A scene of one sprite of `texture`, drawn once.
    void drawOnce(Texture* texture) {
        Scene* scene = Scene::create();
        Sprite* s = Sprite::createWithTexture(texture);
        s->setPosition(320, 480);
        scene->addChild(s);
        h.runScene(scene);
        h.step();
    }
    harness::Harness h;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(DecodedCopies, AFileImageLetsGoOfItsCopyOnceDrawnAndDecodesItAgainOnDemand) {
    Texture* t = TextureCache::instance().addImage("CI/title-hd.png");
    ASSERT_TRUE(t);
    // A copy of the bytes, not a reference, so that the comparison still has them after the
    // texture drops its own.
    const std::vector<std::uint8_t> decoded = t->getPixels();
    ASSERT_EQ(decoded.size(), static_cast<size_t>(t->getPixelsWide()) * t->getPixelsHigh() * 4);
    drawOnce(t);
    EXPECT_FALSE(t->holdsDecodedCopy());
    // Taken after the draw and before the getPixels call that decodes again, so a revision raised
    // by the decoding would show.
    const std::uint64_t revision = t->revision();
    EXPECT_TRUE(t->getPixels() == decoded) << "decoded again, byte for byte";
    EXPECT_TRUE(t->holdsDecodedCopy());
    EXPECT_EQ(t->revision(), revision) << "the same pixels: nothing uploads again";
}

// The frame of one draw of the whole of `t` at `scale`, read back.
std::vector<std::uint8_t> frameOf(SdlRenderer& renderer, Texture& t, float scale) {
    const float w = static_cast<float>(t.getPixelsWide()), h = static_cast<float>(t.getPixelsHigh());
    renderer.beginFrame(Color4B(0, 0, 0, 255));
    renderer.drawTexture(t, Rect(0, 0, w, h), AffineTransform(scale, 0, 0, scale, 20, 30),
                         Color4B(255, 255, 255, 255), false, false, BlendMode::Alpha);
    renderer.endFrame();
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    EXPECT_TRUE(renderer.readWindowPixels(rgba, width, height));
    return rgba;
}

TEST_F(DecodedCopies, APictureDrawnThroughItsScaledCopyMakesItsPixelsAgainForEveryOtherDraw) {
    // In a window of another size a picture drawn again through the same scaled copy lets its own
    // pixels go; another scale, or the window back at its own size, needs them again.
    Texture* t = TextureCache::instance().addImage("CI/title-hd.png");
    ASSERT_TRUE(t);
    auto scaledWindow = [] {
        auto r = SdlRenderer::createOffscreen(960, 1440);
        r->setLogicalSize(640, 960);
        return r;
    };
    // The expected frames, each from a renderer of its own that draws the picture once.
    const auto halfSize = frameOf(*scaledWindow(), *t, 0.5f);
    const auto ownSize = frameOf(*SdlRenderer::createOffscreen(960, 1440), *t, 1);
    const auto first = frameOf(*scaledWindow(), *t, 1);

    auto window = scaledWindow();
    EXPECT_TRUE(frameOf(*window, *t, 1) == first);
    EXPECT_TRUE(frameOf(*window, *t, 1) == first) << "through the scaled copy kept";
    EXPECT_TRUE(frameOf(*window, *t, 0.5f) == halfSize) << "another scaled copy, from pixels made again";
    window->setLogicalSize(0, 0);
    EXPECT_TRUE(frameOf(*window, *t, 1) == ownSize) << "unscaled";
    window->setLogicalSize(640, 960);
    EXPECT_TRUE(frameOf(*window, *t, 1) == first);
    EXPECT_FALSE(t->holdsDecodedCopy()) << "the file's decoded copy let go again";
}

TEST_F(DecodedCopies, ImagesThatAreReadBackOrHaveNoFileKeepTheirs) {
    Texture* read = TextureCache::instance().addImage("CI/lantern_bg-hd.png");
    ASSERT_TRUE(read);
    // This read comes before the draw, and it is what makes the texture count as read back.
    const Color4B centre = read->pixelAt(read->getPixelsWide() / 2, read->getPixelsHigh() / 2);
    drawOnce(read);
    EXPECT_TRUE(read->holdsDecodedCopy());
    EXPECT_EQ(read->pixelAt(read->getPixelsWide() / 2, read->getPixelsHigh() / 2), centre);

    // Built in memory, so there is no file to decode again and the copy is the sole source of its
    // pixels.
    Texture* made = rendertest::solidTexture(8, 8, Color4B(1, 2, 3, 255));
    drawOnce(made);
    EXPECT_TRUE(made->holdsDecodedCopy());
    EXPECT_EQ(made->pixelAt(3, 3), Color4B(1, 2, 3, 255));

    Texture* marked = TextureCache::instance().addImage("CI/bg-hd.jpg");
    ASSERT_TRUE(marked);
    marked->keepDecodedCopy();
    drawOnce(marked);
    EXPECT_TRUE(marked->holdsDecodedCopy());
}

TEST_F(DecodedCopies, AHitTestImageKeepsOnlyItsAlphaAndReadsTheSameValues) {
    Texture* t = TextureCache::instance().addImage("CI/ani_ci-hd.png");
    ASSERT_TRUE(t);
    const std::vector<std::uint8_t> decoded = t->getPixels();
    t->keepAlpha();
    drawOnce(t);
    EXPECT_FALSE(t->holdsDecodedCopy()) << "the colours are gone";
    int transparent = 0, opaque = 0;
    for (int y = 0; y < t->getPixelsHigh(); y += 3)
        for (int x = 0; x < t->getPixelsWide(); x += 3) {
            // Four bytes a pixel with alpha last: in row 0, x = 3 gives (0 + 3) * 4 + 3 = byte 15.
            const std::uint8_t a = decoded[(static_cast<size_t>(y) * t->getPixelsWide() + x) * 4 + 3];
            ASSERT_EQ(t->alphaAt(x, y), a) << x << ", " << y;
            transparent += a == 0;
            opaque += a == 255;
        }
    EXPECT_FALSE(t->holdsDecodedCopy()) << "read from the alpha alone";
    // Both extremes must occur in the sample, or an image of one flat alpha would prove little.
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    // Coordinates outside the image read as transparent; the height itself is already one row past
    // the end.
    EXPECT_EQ(t->alphaAt(-1, 0), 0);
    EXPECT_EQ(t->alphaAt(0, t->getPixelsHigh()), 0);
}

}  // namespace
