// The SDL renderer on its offscreen software form: where sprites land, tint and opacity, nested
// clips, render targets and their read-back, letterboxing, uploads.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/RenderTexture.h"

namespace {

using namespace engine;
using rendertest::makeTexture;
using rendertest::near;
using rendertest::Picture;
using rendertest::solidTexture;

// Draws small coloured scenes on a 256 x 256 offscreen renderer and samples single pixels of the
// frame read back. Node tests hand their root to draw, which wraps one visit in beginFrame and
// endFrame; tests of clips, targets and triangles make the calls between those two themselves, and
// the last test lets the director drive the renderer. Samples sit off the computed edges and near
// allows 3 steps per channel by default, which leaves room for rounding. Picture counts y upwards,
// whereas the texture fill functions count rows from the top.
const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);
const Color4B kGreen(0, 255, 0, 255);

class RendererPixels : public rendertest::RenderFixture {};

TEST_F(RendererPixels, RotatedScaledAnchoredSpriteInAScaledParentLandsOnItsPixels) {
    // 20 x 10 image: left half red, right half blue.
    Texture* tex = makeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    // The parent turns the sprite's position (10, 0) into 100 + 2 · 10 = 120 across, and its scale
    // multiplies the sprite's own: 2 · 1.5 = 3 pixels for each texel.
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Sprite* sprite = Sprite::createWithTexture(tex);
    // With the anchor in the bottom-left corner the quarter turn swings the image below and to the
    // right of the anchor, so it covers x 120..150 and y 40..100.
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(10, 0);
    sprite->setScale(1.5f);
    sprite->setRotation(90);  // clockwise
    parent->addChild(sprite);

    // Local (u, v) lands at world (120 + 3v, 100 - 3u): red for u < 10 (y 70..100), blue below.
    Picture p = draw(parent);
    EXPECT_TRUE(near(p.at(135, 90), kRed));
    EXPECT_TRUE(near(p.at(122, 72), kRed));
    EXPECT_TRUE(near(p.at(148, 98), kRed));
    EXPECT_TRUE(near(p.at(135, 55), kBlue));
    EXPECT_TRUE(near(p.at(122, 42), kBlue));
    // The four black samples lie 3 or 4 pixels beyond the four edges, so a wrong size or a shift
    // of more than that shows up.
    EXPECT_TRUE(near(p.at(135, 103), kBlack));  // above the sprite's anchor edge
    EXPECT_TRUE(near(p.at(116, 85), kBlack));   // left of it
    EXPECT_TRUE(near(p.at(154, 55), kBlack));   // right of it
    EXPECT_TRUE(near(p.at(135, 36), kBlack));   // below it
}

TEST_F(RendererPixels, ARotatedChildOfAnUnevenlyScaledParentIsSkewed) {
    Node* parent = Node::create();
    parent->setPosition(128, 128);
    // Scaling only x after the child's turn makes a rhombus, which no rotation plus width and
    // height can describe; the full matrix has to reach the renderer. Its half diagonal is 10 ·
    // 1.414 = 14.1 locally, so it reaches 28.3 pixels sideways but 14.1 up and down.
    parent->setScale(2, 1);
    Sprite* diamond = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    diamond->setRotation(45);
    parent->addChild(diamond);
    // Parent-local (x, y) is inside when both rotated coordinates are within 10; world x = 128 + 2x.
    Picture p = draw(parent);
    // Along an axis both rotated coordinates are the distance times 0.707: 12.5 gives 8.8, within
    // 10, and 16 gives 11.3, outside.
    EXPECT_TRUE(near(p.at(153, 128), kRed));    // local (12.5, 0)
    EXPECT_TRUE(near(p.at(128, 140), kRed));    // local (0, 12)
    EXPECT_TRUE(near(p.at(160, 128), kBlack));  // local (16, 0)
    EXPECT_TRUE(near(p.at(128, 144), kBlack));  // local (0, 16)
    EXPECT_TRUE(near(p.at(150, 150), kBlack));  // local (11, 22)
}

TEST_F(RendererPixels, AMirroredRotatedSpriteKeepsBothTurns) {
    Texture* tex = makeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(100, 100);
    s->setScaleX(-1);
    s->setRotation(90);
    // The mirror puts red on the right; a clockwise quarter turn takes the right side down.
    Picture p = draw(s);
    // The turned sprite spans x 95..105 and y 90..110. Without the mirror blue would be at the
    // bottom, and without the turn (108, 100) would be covered.
    EXPECT_TRUE(near(p.at(100, 94), kRed));
    EXPECT_TRUE(near(p.at(100, 105), kBlue));
    EXPECT_TRUE(near(p.at(108, 100), kBlack));
}

// The flip flag and a negative scale are separate ways to mirror and must look the same. Both
// sprites share one texture, so neither may change its pixels.
TEST_F(RendererPixels, FlippedAndNegativelyScaledSpritesMirror) {
    Texture* tex = makeTexture(20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    Sprite* flipped = Sprite::createWithTexture(tex);
    flipped->setPosition(50, 50);
    flipped->setFlipX(true);
    Sprite* negative = Sprite::createWithTexture(tex);
    negative->setPosition(150, 50);
    negative->setScaleX(-1);
    Node* root = Node::create();
    root->addChild(flipped);
    root->addChild(negative);
    Picture p = draw(root);
    // Each sprite reaches 10 pixels to either side of its centre; the image has red on the left,
    // so blue at 43 and 143 proves the mirroring.
    EXPECT_TRUE(near(p.at(43, 50), kBlue));
    EXPECT_TRUE(near(p.at(56, 50), kRed));
    EXPECT_TRUE(near(p.at(143, 50), kBlue));
    EXPECT_TRUE(near(p.at(156, 50), kRed));
}

TEST_F(RendererPixels, TintAndOpacityMultiplyTheTexture) {
    Node* root = Node::create();
    Sprite* tinted = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    tinted->setPosition(30, 30);
    tinted->setColor(Color3B(255, 128, 0));
    root->addChild(tinted);
    Sprite* faded = Sprite::createWithTexture(solidTexture(20, 20, kWhite));
    faded->setPosition(80, 30);
    faded->setOpacity(128);
    root->addChild(faded);
    // A half-opaque parent that cascades: its child shows at half strength too.
    Node* half = Node::create();
    // The parent's opacity reaches the child only through this switch. The child itself is fully
    // opaque, so it shows 255 · 128/255 = 128 red; applying the opacity twice would give about 64.
    half->setCascadeOpacityEnabled(true);
    half->setOpacity(128);
    Sprite* child = Sprite::createWithTexture(solidTexture(20, 20, kRed));
    child->setPosition(130, 30);
    half->addChild(child);
    root->addChild(half);

    Picture p = draw(root);
    EXPECT_TRUE(near(p.at(30, 30), Color4B(255, 128, 0, 255)));
    // White at opacity 128 over black gives 128 in each colour, while the frame's alpha stays
    // full: 128 + 255 · 127/255 = 255.
    EXPECT_TRUE(near(p.at(80, 30), Color4B(128, 128, 128, 255)));
    EXPECT_TRUE(near(p.at(130, 30), Color4B(128, 0, 0, 255)));
}

TEST_F(RendererPixels, AClipInsideAClipDrawsOnlyInTheIntersectionAndPopsRestore) {
    const Rect whole(0, 0, 256, 256);
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(10, 10, 100, 100));
    // The two clips overlap in 60..110 on both axes, so 108 is inside and 111 outside. A push that
    // replaced the clip instead of narrowing it would paint (130, 130).
    renderer->pushClip(Rect(60, 60, 100, 100));
    renderer->drawSolidRect(whole, AffineTransform::identity(), kWhite);
    // This pop must bring back the outer clip, not lift clipping altogether: the blue square
    // starts at 0 but may show only from 10 on.
    renderer->popClip();
    renderer->drawSolidRect(Rect(0, 0, 40, 40), AffineTransform::identity(), kBlue);  // outer clip again
    renderer->popClip();
    renderer->drawSolidRect(Rect(200, 200, 40, 40), AffineTransform::identity(), kGreen);  // unclipped
    renderer->endFrame();
    Picture p = readBack();
    EXPECT_TRUE(near(p.at(61, 61), kWhite));
    EXPECT_TRUE(near(p.at(108, 108), kWhite));
    EXPECT_TRUE(near(p.at(30, 80), kBlack));    // in the outer clip only
    EXPECT_TRUE(near(p.at(130, 130), kBlack));  // in the inner clip only
    EXPECT_TRUE(near(p.at(111, 111), kBlack));  // just past the intersection
    EXPECT_TRUE(near(p.at(20, 20), kBlue));
    EXPECT_TRUE(near(p.at(5, 5), kBlack));  // the blue square was cut by the outer clip
    EXPECT_TRUE(near(p.at(220, 220), kGreen));
}

TEST_F(RendererPixels, DisjointClipsDrawNothingUntilPopped) {
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(0, 0, 50, 50));
    // The clips share no pixel, and that empty area must still count as a clip; taken as no clip
    // at all, it would let the whole frame turn white.
    renderer->pushClip(Rect(100, 100, 50, 50));
    renderer->drawSolidRect(Rect(0, 0, 256, 256), AffineTransform::identity(), kWhite);
    // A sprite is tried as well as a rectangle, since textured and solid drawing are separate
    // renderer calls.
    Sprite* s = Sprite::createWithTexture(solidTexture(256, 256, kWhite));
    s->setPosition(128, 128);
    s->visit(renderer.get(), AffineTransform::identity());
    renderer->popClip();
    renderer->drawSolidRect(Rect(0, 0, 256, 256), AffineTransform::identity(), kRed);
    renderer->popClip();
    renderer->endFrame();
    Picture p = readBack();
    // Red shows that one pop makes the outer clip usable again. The other two points lie outside
    // it, one within the inner clip and one in neither.
    EXPECT_TRUE(near(p.at(25, 25), kRed));
    EXPECT_TRUE(near(p.at(120, 120), kBlack));
    EXPECT_TRUE(near(p.at(60, 25), kBlack));
}

TEST_F(RendererPixels, AClipSurvivesARenderTargetDrawnInsideIt) {
    Texture* target = solidTexture(8, 8, Color4B(0, 0, 0, 0));
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(0, 0, 64, 64));
    // Switching to the target comes in the middle of a clipped frame. The target has its own 8 x 8
    // surface, and endRenderTarget must return both the frame and its clip to the state before
    // this call.
    ASSERT_TRUE(renderer->beginRenderTarget(*target, Color4B(0, 0, 0, 0)));
    renderer->drawSolidRect(Rect(0, 0, 8, 8), AffineTransform::identity(), kGreen);
    renderer->endRenderTarget();
    renderer->drawSolidRect(Rect(0, 0, 256, 256), AffineTransform::identity(), kWhite);
    renderer->popClip();
    renderer->endFrame();
    Picture p = readBack();
    EXPECT_TRUE(near(p.at(30, 30), kWhite));
    EXPECT_TRUE(near(p.at(100, 100), kBlack));  // the frame's clip was set again after the target
    // The drawing is read through the texture itself, so the target's result must be visible to
    // pixelAt and not only on the renderer.
    EXPECT_TRUE(near(target->pixelAt(4, 4), kGreen));
}

struct ReadBackCase {
    const char* name;
    bool directorRenderer;  // through the director's renderer, or the private fallback one
};

// Runs the same body for both ways a render texture can get its renderer. Without setRenderer the
// director has none, because TearDown takes it away after each test.
class RenderTextureReadBack : public rendertest::RenderFixture,
                              public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(RenderTextureReadBack, TransparentCornerTopRowFirstAndStraightAlpha) {
    if (GetParam().directorRenderer) Director::instance().setRenderer(renderer.get());
    // 16 x 16: top half red, bottom half blue, top-left 4 x 4 transparent, one half-transparent pixel.
    Texture* tex = makeTexture(16, 16, [](int x, int y) {
        if (x < 4 && y < 4) return Color4B(0, 0, 0, 0);
        // This pixel tells straight from premultiplied alpha: premultiplied, it would read back as
        // (100, 50, 25, 128).
        if (x == 12 && y == 12) return Color4B(200, 100, 50, 128);
        return y < 8 ? kRed : kBlue;
    });
    Sprite* sprite = Sprite::createWithTexture(tex);
    // The centre at (8, 8) lays the 16 x 16 sprite exactly over the target, so image and read-back
    // pixels match one to one.
    sprite->setPosition(8, 8);
    RenderTexture* rt = RenderTexture::create(16, 16);
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->begin());
    rt->drawNode(sprite);
    rt->end();
    const auto& px = rt->readPixels();
    ASSERT_EQ(px.size(), 16u * 16 * 4);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &px[(y * 16 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // Only alpha is compared here, as a fully transparent pixel has no visible colour.
    EXPECT_EQ(pixel(0, 0).a, 0);
    EXPECT_EQ(pixel(3, 3).a, 0);
    EXPECT_TRUE(near(pixel(8, 8), kBlue));
    EXPECT_TRUE(near(pixel(8, 2), kRed));  // the first rows are the top of the picture
    EXPECT_TRUE(near(pixel(8, 15), kBlue));
    // The wider tolerance allows for rounding on the way through premultiplied values: 200 becomes
    // 100 at alpha 128, and 100 · 255/128 comes back as 199.
    EXPECT_TRUE(near(pixel(12, 12), Color4B(200, 100, 50, 128), 4));
    // Drawing the render texture as a node shows the same picture.
    rt->setPosition(100, 100);
    Picture p = draw(rt);
    // Centred on (100, 100), the picture spans 92..108. Sample (93, 106) is column 1 and row 108 -
    // 1 - 106 = 1 from the top, inside the 4 x 4 clear corner.
    EXPECT_TRUE(near(p.at(100, 105), kRed));
    EXPECT_TRUE(near(p.at(100, 95), kBlue));
    EXPECT_TRUE(near(p.at(93, 106), kBlack));  // the transparent corner
}

INSTANTIATE_TEST_SUITE_P(Renderers, RenderTextureReadBack,
                         ::testing::Values(ReadBackCase{"DirectorRenderer", true},
                                           ReadBackCase{"Fallback", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererPixels, ChangedPixelsUploadAgainAndEachRendererHasItsOwnUpload) {
    Texture* tex = solidTexture(10, 10, kRed);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(20, 20);
    // This first draw makes the renderer take up the red pixels, so the later change has an older
    // upload to replace.
    EXPECT_TRUE(near(draw(s).at(20, 20), kRed));
    std::vector<std::uint8_t> blue(10 * 10 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) {
        blue[i + 2] = 255;
        blue[i + 3] = 255;
    }
    // The sprite is not told about the change; the next draw has to notice it from the texture
    // alone.
    ASSERT_TRUE(tex->setPixels(10, 10, blue));
    EXPECT_TRUE(near(draw(s).at(20, 20), kBlue));

    auto other = SdlRenderer::createOffscreen(64, 64);
    other->beginFrame(kBlack);
    s->visit(other.get(), AffineTransform::identity());
    other->endFrame();
    // The second renderer must be gone before the next draw, which then shows that the first one
    // still has a usable upload of the same texture.
    other.reset();  // its upload dies with it
    EXPECT_TRUE(near(draw(s).at(20, 20), kBlue));
}

TEST_F(RendererPixels, ALogicalFrameIsScaledToFitAndCentredWithBars) {
    // The scale is the smaller of 256/128 = 2 and 256/64 = 4, so the picture is 256 x 128 and 256
    // - 128 = 128 rows are left over. The clear colour fills only the logical area; the bars stay
    // black.
    renderer->setLogicalSize(128, 64);  // 256 x 256 output: scale 2, 64-pixel bars above and below
    renderer->beginFrame(kWhite);
    renderer->drawSolidRect(Rect(0, 0, 32, 32), AffineTransform::identity(), kRed);
    // The clip is given in logical units too: x from 64 is output x from 128, which keeps blue
    // away from the red and white samples.
    renderer->pushClip(Rect(64, 0, 64, 64));
    renderer->drawSolidRect(Rect(0, 0, 128, 64), AffineTransform::identity(), kBlue);
    renderer->popClip();
    renderer->endFrame();
    Picture p = readBack();
    EXPECT_TRUE(near(p.at(128, 250), kBlack));  // bar
    EXPECT_TRUE(near(p.at(128, 10), kBlack));   // bar
    EXPECT_TRUE(near(p.at(10, 70), kRed));      // logical (5, 3)
    EXPECT_TRUE(near(p.at(100, 100), kWhite));  // logical (50, 18)
    EXPECT_TRUE(near(p.at(200, 100), kBlue));   // logical (100, 18), inside the clip
    // The way back removes the bar before dividing: (128 - 64) / 2 = 32.
    Vec2 l = renderer->outputToLogical(Vec2(128, 128));
    EXPECT_FLOAT_EQ(l.x, 64);
    EXPECT_FLOAT_EQ(l.y, 32);
}

TEST_F(RendererPixels, TrianglesUseClampedCoordinatesAndAdditiveBlending) {
    Texture* tex = solidTexture(4, 4, kRed);
    renderer->beginFrame(kBlue);
    // Two triangles share the diagonal from (60, 10) to (10, 60). Their texture coordinates run
    // from -4 to 8, past the texture on both sides.
    std::vector<TexturedVertex> quad = {{{10, 10}, {-4, -4}, kWhite}, {{60, 10}, {8, -4}, kWhite},
                                        {{10, 60}, {-4, 8}, kWhite},  {{10, 60}, {-4, 8}, kWhite},
                                        {{60, 10}, {8, -4}, kWhite},  {{60, 60}, {8, 8}, kWhite}};
    renderer->drawTriangles(*tex, quad, AffineTransform::identity(), BlendMode::Additive);
    renderer->endFrame();
    Picture p = readBack();
    // Additive red on blue keeps both channels, where plain alpha blending would leave only red.
    // The sample lies at the shared diagonal, so a gap between the triangles would show as blue.
    EXPECT_TRUE(near(p.at(35, 35), Color4B(255, 0, 255, 255)));
    EXPECT_TRUE(near(p.at(80, 80), kBlue));
}

TEST_F(RendererPixels, ScenesThroughTheDirectorAndColourLayers) {
    Director::instance().setWindowSize(Size(256, 256));
    Director::instance().setRenderer(renderer.get());
    Scene* scene = Scene::create();
    scene->addChild(ColorLayer::create(Color4B(0, 128, 0, 255), 100, 50));
    Director::instance().runWithScene(scene);
    // No beginFrame is called here: one step of the director must draw the running scene and
    // finish the frame before it is read. The scene and renderer have to be set first.
    Director::instance().stepFrame();
    Picture p = readBack();
    EXPECT_TRUE(near(p.at(50, 25), Color4B(0, 128, 0, 255)));
    EXPECT_TRUE(near(p.at(150, 25), kBlack));
}

}  // namespace
