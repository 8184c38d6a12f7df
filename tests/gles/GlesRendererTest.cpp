// The GLES2 renderer against the software renderer on small scenes that each exercise one rule:
// placement of rotated, scaled, mirrored and atlas images, tint and opacity, additive blending,
// solid rectangles, nested clips, render targets; then batching and a lost context.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>
#include <iostream>

#include "GlesTestSupport.h"
#include "Screenshot.h"
#include "engine/RenderTexture.h"
#include "engine/TextureCache.h"

namespace {

using namespace engine;
using glestest::compare;
using glestest::Picture;

const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

// Calls fill row by row and stores red, green, blue, alpha for each pixel: 40 x 30 gives 4800
// bytes. The widening to size_t comes before the multiplications, so they are not done in int.
Texture* makeTexture(int w, int h, const std::function<Color4B(int, int)>& fill) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = fill(x, y);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return Texture::createWithPixels(w, h, std::move(px));
}

// A sprite-like image: a gradient with a soft (half-transparent) rim and a clear corner, so that
// sampling across straight-alpha edges shows.
Texture* softImage(int w, int h) {
    return makeTexture(w, h, [w, h](int x, int y) {
        // The corner is tested before the rim, so pixel (1, 1), which is in both, gets alpha 0;
        // (10, 1) gets 110 and (10, 10) gets 255. The clear pixels keep their colour, which is
        // what bleeds into an edge when a renderer filters straight alpha wrongly.
        const bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
        const bool corner = x < 4 && y < 4;
        return Color4B(static_cast<std::uint8_t>(40 + 200 * x / w), static_cast<std::uint8_t>(220 * y / h),
                       180,
                       corner ? 0
                       : rim  ? 110
                              : 255);
    });
}

// A node that draws through a function (raw renderer calls).
class Drawing : public Node {
public:
    // The function is stored and runs at each draw, not here, so whatever it captures must live
    // until the last one. Agreement draws one tree with both renderers, so the function must issue
    // the same calls each time.
    static Drawing* create(std::function<void(Renderer&, const AffineTransform&)> f) {
        auto* d = new Drawing();
        d->init();
        d->draw_ = std::move(f);
        d->autorelease();
        return d;
    }
    void draw(Renderer& r, const AffineTransform& toWorld) override { draw_(r, toWorld); }

private:
    std::function<void(Renderer&, const AffineTransform&)> draw_;
};

// Holds a function rather than a finished node because the table is filled before main() runs,
// while nodes and textures are to be made inside a running test.
struct SceneCase {
    const char* name;
    std::function<Node*()> build;
};

// Makes one sprite for each setup, all on the same texture, and adds them in the order of the
// list.
Node* sprites(std::initializer_list<std::function<void(Sprite*)>> setups, Texture* texture) {
    Node* root = Node::create();
    for (const auto& setup : setups) {
        Sprite* s = Sprite::createWithTexture(texture);
        setup(s);
        root->addChild(s);
    }
    return root;
}

const SceneCase kScenes[] = {
    {"UnscaledImagesOnWholeAndHalfPixels",
     [] {
         Texture* t = softImage(40, 30);
         // The same image at whole, half and other fractional positions. Without scale or
         // rotation, it is the rounding of the placement that can set the two pictures apart.
         return sprites(
             {[](Sprite* s) { s->setPosition(60, 60); }, [](Sprite* s) { s->setPosition(140.5f, 60.5f); },
              [](Sprite* s) { s->setPosition(60.3f, 160.7f); }},
             t);
     }},
    {"ScaledRotatedAndMirroredImages",
     [] {
         Texture* t = softImage(40, 30);
         return sprites({[](Sprite* s) {
                             s->setPosition(70, 70);
                             s->setScale(2.0f);
                         },
                         [](Sprite* s) {
                             s->setPosition(180, 70);
                             s->setRotation(30);
                             s->setScale(1.5f);
                         },
                         [](Sprite* s) {
                             s->setPosition(70, 190);
                             // Two kinds of mirroring on one sprite: the negative scale turns the
                             // quad itself round, which reverses the order of its corners, while
                             // the flip turns the image inside the quad.
                             s->setScaleX(-1.25f);
                             s->setFlipY(true);
                         },
                         [](Sprite* s) {
                             s->setPosition(180, 190);
                             s->setScale(0.6f);
                             s->setRotation(-75);
                         }},
                        t);
     }},
    {"TintFadeAndAdditiveOverColour",
     [] {
         Node* root = Node::create();
         ColorLayer* back = ColorLayer::create(Color4B(30, 60, 120, 255));
         back->setContentSize(Size(256, 256));
         root->addChild(back);
         Texture* t = softImage(48, 48);
         // Opacity goes 255, 195, 135, 75 and green 255, 205, 155, 105, so each sprite has its own
         // tint and fade. The second and fourth add to the blue layer, the others blend over it.
         for (int i = 0; i < 4; ++i) {
             Sprite* s = Sprite::createWithTexture(t);
             s->setPosition(40.0f + i * 58, 128);
             s->setOpacity(static_cast<std::uint8_t>(255 - i * 60));
             s->setColor(Color3B(255, static_cast<std::uint8_t>(255 - i * 50), 200));
             if (i % 2) s->setBlendMode(BlendMode::Additive);
             root->addChild(s);
         }
         return root;
     }},
    {"LargeOpaqueDrawsGoUnblendedAndTheRestBlends",
     [] {
         // Opaque images and fills this large are written with blending off: the same pixels.
         Texture* opaque = makeTexture(160, 160, [](int x, int y) {
             return Color4B(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 255);
         });
         Node* root = Node::create();
         ColorLayer* back = ColorLayer::create(Color4B(90, 20, 30, 255));
         // The fill stops at 200, so the faded image near 170 lies partly over it and partly over
         // the clear colour. A blend that was wrongly left off would show in both areas.
         back->setContentSize(Size(256, 200));
         root->addChild(back);
         Sprite* full = Sprite::createWithTexture(opaque);
         full->setPosition(90, 90);
         root->addChild(full);
         Sprite* faded = Sprite::createWithTexture(opaque);
         faded->setPosition(170, 170);
         // The texture's pixels are opaque but the sprite is not: a renderer that looked at the
         // texture alone would write it unblended and hide what lies below.
         faded->setOpacity(120);
         root->addChild(faded);
         // A soft image over an opaque one: blending has to be on for it, or its clear corner and
         // half-transparent rim would be written as solid colour.
         Sprite* small = Sprite::createWithTexture(softImage(20, 20));
         small->setPosition(90, 90);
         root->addChild(small);
         // A 40 x 40 part scaled to 100 x 100 and turned by 10 degrees, so an opaque image with
         // slanted edges is compared too.
         Sprite* scaledUp = Sprite::createWithTexture(opaque, Rect(0, 0, 40, 40));
         scaledUp->setPosition(200, 60);
         scaledUp->setScale(2.5f);
         scaledUp->setRotation(10);
         root->addChild(scaledUp);
         return root;
     }},
    {"AtlasCellsDoNotSampleTheirNeighbours",
     [] {
         // Four 16 x 16 cells of different colours side by side; each drawn scaled up alone.
         Texture* atlas = makeTexture(64, 16, [](int x, int) {
             const Color4B cells[4] = {kRed, kBlue, kWhite, Color4B(0, 200, 0, 255)};
             // Columns 0 to 15 are red, 16 to 31 blue, 32 to 47 white and 48 to 63 green.
             return cells[x / 16];
         });
         Node* root = Node::create();
         for (int i = 0; i < 4; ++i) {
             Sprite* s = Sprite::createWithTexture(atlas, Rect(16.0f * i, 0, 16, 16));
             s->setPosition(40.0f + i * 58, 128);
             // At three times the size the outermost pixel centre is 1/6 of a texel inside the
             // cell. Linear sampling mixes in the next texel from half a texel on, so without a
             // limit at the cell's edge the neighbour's colour would show there.
             s->setScale(3.0f);
             root->addChild(s);
         }
         return root;
     }},
    {"SolidRectanglesAlphaAdditiveAndRotated",
     [] {
         return Drawing::create([](Renderer& r, const AffineTransform& m) {
             // The edges fall at 10.4 and 110.9 across and at 10.6 and 70.8 upwards, so both
             // renderers have to settle on the same whole pixels.
             r.drawSolidRect(Rect(10.4f, 10.6f, 100.5f, 60.2f), m, Color4B(200, 40, 40, 255));
             r.drawSolidRect(Rect(50, 40, 120, 80), m, Color4B(40, 200, 90, 128));
             r.drawSolidRect(Rect(90, 20, 60, 150), m, Color4B(60, 60, 200, 90), BlendMode::Additive);
             r.drawSolidRect(Rect(0, 0, 40, 10),
                             AffineTransform::translation(180, 180) * AffineTransform::rotation(0.6f) * m,
                             Color4B(250, 250, 0, 200));
             r.drawSolidRect(Rect(200, 100, 0.4f, 0.3f), m, kWhite);  // at least one pixel
         });
     }},
    {"NestedClipsAndAnEmptyOne",
     [] {
         Texture* t = softImage(200, 200);
         return Drawing::create([t](Renderer& r, const AffineTransform& m) {
             const Rect all(0, 0, 200, 200);
             // Clips take no transform, unlike the draws. This one spans 20.4 to 200.4 across and
             // 30.6 to 180.6 upwards.
             r.pushClip(Rect(20.4f, 30.6f, 180, 150));
             r.drawTexture(*t, all, AffineTransform::translation(10, 10) * m, kWhite, false, false,
                           BlendMode::Alpha);
             // A nested clip can only narrow the outer one: the two together leave 100 to 200.4
             // across and 30.6 to 100 upwards, although this rectangle alone reaches further.
             r.pushClip(Rect(100, 0, 200, 100));
             r.drawSolidRect(Rect(0, 0, 256, 256), m, Color4B(255, 255, 255, 100));
             r.pushClip(Rect(0, 150, 10, 10));  // outside the outer ones: empty
             // Nothing red may appear. An empty clip taken for "no clip" would paint the whole
             // frame here.
             r.drawSolidRect(Rect(0, 0, 256, 256), m, kRed);
             r.popClip();
             r.popClip();
             // Two pops bring the first clip back, so of this square the part from 20.4 across and
             // 30.6 upwards shows.
             r.drawSolidRect(Rect(0, 0, 60, 60), m, Color4B(0, 0, 255, 160));
             r.popClip();
             // With the last clip gone this square shows in full; it ends at 20, so the first clip
             // would have hidden it entirely.
             r.drawSolidRect(Rect(0, 0, 20, 20), m, kWhite);
         });
     }},
    {"ParticleQuadsAndFreeTriangles",
     [] {
         Texture* t = softImage(16, 16);
         return Drawing::create([t](Renderer& r, const AffineTransform& m) {
             std::vector<TexturedVertex> quads;
             for (int i = 0; i < 12; ++i) {
                 // Twelve squares in three rows, growing from 10 to 21 units a side, at fractional
                 // places. At i = 11 the green is 232 and the alpha 233, so neither overflows its
                 // byte.
                 const float x = 20.0f + i * 18.3f, y = 40.0f + (i % 3) * 30.7f, s = 10.0f + i;
                 const Color4B c(255, static_cast<std::uint8_t>(100 + i * 12), 80,
                                 static_cast<std::uint8_t>(90 + i * 13));
                 // Positions count upwards and texture rows downwards, so the top corners, at y +
                 // s, take row 0. Texture coordinates are in texels, 0 to 16, not 0 to 1.
                 const TexturedVertex tl{{x, y + s}, {0, 0}, c}, tr{{x + s, y + s}, {16, 0}, c},
                     bl{{x, y}, {0, 16}, c}, br{{x + s, y}, {16, 16}, c};
                 // Six vertices a quad, 72 in all, as two triangles that share the edge from bl to
                 // tr. With additive blending a pixel covered by both would show as a bright
                 // diagonal.
                 quads.insert(quads.end(), {tl, tr, bl, bl, tr, br});
             }
             r.drawTriangles(*t, quads, m, BlendMode::Additive);
             // The software renderer samples free triangles at the nearest texel, GL between texels:
             // a one-colour texture in one colour shows their coverage alone (SDL's software triangles
             // also mix vertex colours a few levels apart from GL's exact mix).
             Texture* plain = makeTexture(16, 16, [](int, int) { return Color4B(200, 220, 255, 230); });
             std::vector<TexturedVertex> free{
                 {{60, 150}, {0, 0}, kWhite}, {{200, 170}, {16, 8}, kWhite}, {{100, 240}, {8, 16}, kWhite}};
             r.drawTriangles(*plain, free, m, BlendMode::Alpha);
         });
     }},
};

// The fixture is already a gtest Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Agreement : public glestest::GlesFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(Agreement, TheGlPictureIsTheSoftwarePicture) {
    // Built once and drawn twice, so a difference comes from the renderers and not from two builds
    // of the scene.
    Node* root = GetParam().build();
    const Picture reference = drawSoftware(root, Color4B(12, 14, 16, 255));
    const Picture picture = drawGl(root, Color4B(12, 14, 16, 255));
    // Both pictures are handed over before the checks, so a pair that fails can be looked at too.
    glestest::keepForReview(reference, std::string("gles-") + GetParam().name + "-software");
    glestest::keepForReview(picture, std::string("gles-") + GetParam().name + "-gl");
    const glestest::Difference d = compare(reference, picture, 4);
    std::cout << GetParam().name << ": " << d << "\n";
    // The two limits complete each other: the mean shows a slight shift across the whole picture,
    // the share shows a few pixels that are far off and would vanish in the mean.
    EXPECT_LT(d.meanChannel, 0.5) << d;
    EXPECT_LT(d.shareOver, 0.001) << d;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Agreement, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Inside this namespace the fixture hides the engine class of the same name, so the tests write
// engine::GlesRenderer to reach that class's static functions.
class GlesRenderer : public glestest::GlesFixture {
protected:
    // `count` sprites of `texture` in a row, each with `setup`.
    static void addSprites(Node* root, Texture* texture, int count,
                           const std::function<void(Sprite*, int)>& setup = {}) {
        for (int i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithTexture(texture);
            // The x values repeat after 10 sprites (10 * 23 = 230) but the y values only after
            // 230, so the 200 sprites of the largest case all have places of their own.
            s->setPosition(10.0f + (i * 23) % 230, 10.0f + (i * 37) % 230);
            // Runs after the position is set, so a setup may move the sprite. The test is needed
            // because calling an empty std::function throws.
            if (setup) setup(s, i);
            root->addChild(s);
        }
    }
};

// Expected counts follow the drawing order: a run ends where the texture or the blend mode
// changes. Textures in the order a a b b a a make three runs, and one additive sprite among five
// makes two alpha, one additive and two alpha, again three.
TEST_F(GlesRenderer, OneDrawCallPerRunOfOneTextureAndBlend) {
    Texture* a = softImage(16, 16);
    Texture* b = softImage(8, 8);
    struct Case {
        const char* what;
        std::function<void(Node*)> build;
        int drawCalls;
    };
    const Case cases[] = {
        {"200 sprites of one texture", [&](Node* root) { addSprites(root, a, 200); }, 1},
        {"solid rectangles between them join the run",
         [&](Node* root) {
             // The rectangle must not split the run: three sprites, the shade and three more
             // sprites are one call, not three.
             addSprites(root, a, 3);
             ColorLayer* shade = ColorLayer::create(Color4B(0, 0, 0, 100));
             shade->setContentSize(Size(50, 50));
             root->addChild(shade);
             addSprites(root, a, 3);
         },
         1},
        {"two textures taking turns",
         [&](Node* root) {
             addSprites(root, a, 2);
             addSprites(root, b, 2);
             addSprites(root, a, 2);
         },
         3},
        {"an additive sprite in a run of alpha ones",
         [&](Node* root) {
             addSprites(root, a, 5, [](Sprite* s, int i) {
                 if (i == 2) s->setBlendMode(BlendMode::Additive);
             });
         },
         3},
    };
    for (const Case& c : cases) {
        Node* root = Node::create();
        c.build(root);
        // The statistics cover the last frame, so each case draws a frame of its own and is read
        // before the next one.
        drawGl(root);
        EXPECT_EQ(gl->lastFrameStats().drawCalls, c.drawCalls) << c.what;
    }
    // The blend function is set when it changes, not per draw.
    Node* root = Node::create();
    addSprites(root, a, 5, [](Sprite* s, int i) {
        if (i == 2) s->setBlendMode(BlendMode::Additive);
    });
    drawGl(root);
    // Alpha, additive, alpha again: the frame's first setting counts as a change. Setting it per
    // sprite would give 5.
    EXPECT_EQ(gl->lastFrameStats().blendChanges, 3);
}

TEST_F(GlesRenderer, TexturesUploadOnceAndAgainOnlyWhenTheirPixelsChange) {
    Texture* t = softImage(16, 16);
    Node* root = Node::create();
    addSprites(root, t, 10);
    drawGl(root);
    // Ten sprites share the texture, so the upload goes with the texture and not with the sprite.
    EXPECT_EQ(gl->lastFrameStats().uploads, 1);
    drawGl(root);
    EXPECT_EQ(gl->lastFrameStats().uploads, 0);
    std::vector<std::uint8_t> red(16 * 16 * 4, 255);
    // The buffer starts as 255 throughout. Clearing bytes 1 and 2 of each group of four leaves
    // opaque red; the last step is i = 1021, so i + 1 stays inside the 1024 bytes.
    for (std::size_t i = 1; i < red.size(); i += 4) red[i] = red[i + 1] = 0;
    ASSERT_TRUE(t->setPixels(16, 16, red));
    const Picture p = drawGl(root);
    EXPECT_EQ(gl->lastFrameStats().uploads, 1);
    EXPECT_EQ(p.at(10, 10), kRed) << "the new pixels show";
}

TEST_F(GlesRenderer, ATextureGoesWhenNoOneElseHoldsItAndItsGlCopyAtTheNextFrame) {
    // Drawn once and held by the texture cache alone: the cache's purge frees it (the renderer
    // holds no reference), and the next frame deletes its GL copy.
    const std::string path = ::testing::TempDir() + "gles_unused.png";
    ASSERT_TRUE(desktop::writePng(path, std::vector<std::uint8_t>(16 * 16 * 4, 200), 16, 16, nullptr));
    Texture* t = TextureCache::instance().addImage(path);
    ASSERT_NE(t, nullptr);
    Sprite* s = Sprite::createWithTexture(t);
    // The test's own reference, given back below by release(), so that the moment the sprite lets
    // go of the texture is known.
    s->retain();
    s->setPosition(50, 50);
    drawGl(s);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);  // the frame's only texture
    ASSERT_TRUE(glIsTexture(static_cast<GLuint>(name)));
    EXPECT_EQ(gl->textureCount(), 1u);
    s->release();
    // References still waiting in the pool would keep the texture in use. The drain also has to
    // come before the count is taken, or objects freed by it would blur the difference of one that
    // is expected.
    AutoreleasePool::instance().drain();
    const long alive = Ref::liveObjects();
    TextureCache::instance().removeUnusedTextures();
    EXPECT_EQ(Ref::liveObjects(), alive - 1) << "the cache's purge freed the texture";
    // The renderer's count drops at once, while the GL name waits for the next frame.
    EXPECT_EQ(gl->textureCount(), 0u);
    // A frame with nothing in it is enough to delete the name.
    drawGl(nullptr);
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(name))) << "its GL copy was deleted";
}

TEST_F(GlesRenderer, TheSoftwareRendererAndTheGlRendererDrawTheSameTexturesTurnAbout) {
    // Render targets may go through SDL's offscreen renderer while GL draws the frame: each keeps
    // its own upload in the texture.
    Node* root = Node::create();
    addSprites(root, softImage(24, 24), 6, [](Sprite* s, int i) { s->setRotation(i * 15.0f); });
    for (int round = 0; round < 3; ++round) {
        // The software picture is made first in each round, so GL always draws after the other
        // renderer has used the same texture.
        const Picture reference = drawSoftware(root), picture = drawGl(root);
        EXPECT_LT(compare(reference, picture, 4).shareOver, 0.001) << "round " << round;
        // If one renderer's upload pushed out the other's, GL would have to upload in rounds 1 and
        // 2 as well.
        EXPECT_EQ(gl->lastFrameStats().uploads, round == 0 ? 1 : 0) << "round " << round;
    }
}

TEST_F(GlesRenderer, RenderTargetsReadBackWhatTheSoftwareRendererReadsBack) {
    Texture* t = softImage(40, 30);
    // Renders a target with the given renderer and returns its pixels. RenderTexture takes no
    // renderer as an argument, so the director is given one for the time of the drawing and loses
    // it again afterwards.
    auto targetPixels = [&](Renderer* r) {
        Director::instance().setRenderer(r);
        RenderTexture* rt = RenderTexture::create(100, 80);
        // Cleared to nothing at all, so the alpha read back comes from the two draws alone.
        EXPECT_TRUE(rt->begin(Color4B(0, 0, 0, 0)));
        Sprite* s = Sprite::createWithTexture(t);
        // (SDL draws into targets itself, not with the software canvas: unrotated, on whole pixels.)
        s->setPosition(40, 40);
        s->setOpacity(200);
        rt->drawNode(s);
        ColorLayer* half = ColorLayer::create(Color4B(255, 255, 255, 128));
        half->setContentSize(Size(30, 20));
        rt->drawNode(half);
        rt->end();
        Director::instance().setRenderer(nullptr);
        Picture p;
        p.rgba = rt->readPixels();
        p.width = 100;
        p.height = 80;
        return p;
    };
    // Made in the middle of a clipped frame: the frame's clip holds again after the target.
    auto frameAround = [&](Renderer& r) {
        // Opens a frame and a clip, renders the target in between, then fills far beyond the clip.
        // If the target left its own clip or viewport behind, the fill would end up in the wrong
        // place.
        r.beginFrame(kBlack);
        r.pushClip(Rect(20, 30, 100, 60));
        Picture p = targetPixels(&r);
        r.drawSolidRect(Rect(0, 0, 256, 256), AffineTransform::identity(), Color4B(0, 200, 100, 255));
        r.popClip();
        r.endFrame();
        return p;
    };
    const Picture reference = frameAround(*software);
    Picture softwareFrame, glFrame;
    // Read before the other renderer takes its turn; the picture of the target and the picture of
    // the frame are kept apart.
    ASSERT_TRUE(software->readWindowPixels(softwareFrame.rgba, softwareFrame.width, softwareFrame.height));
    const Picture picture = frameAround(*gl);
    ASSERT_TRUE(gl->readWindowPixels(glFrame.rgba, glFrame.width, glFrame.height));
    // The clip runs from 20 to 120 across and 30 to 90 upwards, so column 19 is the last one
    // outside it.
    EXPECT_EQ(glFrame.at(19, 50), kBlack) << "left of the clip";
    EXPECT_EQ(glFrame.at(60, 60), Color4B(0, 200, 100, 255)) << "inside the clip";
    // The frame holds flat opaque colour, with nothing to blend or filter, so no deviation is
    // allowed here.
    EXPECT_EQ(compare(softwareFrame, glFrame, 0).pixelsOver, 0);
    // Straight alpha compared on every channel: half-covered pixels carry their colour back.
    int worstAlpha = 0;
    // Alpha is byte 3 of each pixel. The subtraction is done in int, so 10 - 12 is -2 and not 254.
    for (std::size_t i = 3; i < reference.rgba.size(); i += 4)
        worstAlpha = std::max(worstAlpha, std::abs(reference.rgba[i] - picture.rgba[i]));
    EXPECT_LE(worstAlpha, 3);
    const glestest::Difference d = compare(reference, picture, 4);
    EXPECT_LT(d.shareOver, 0.001) << d;

    // Drawn into the frame afterwards, the target's picture is a texture like any other.
    Sprite* shown = Sprite::createWithTexture(Texture::createWithPixels(100, 80, picture.rgba));
    shown->setPosition(128, 128);
    const glestest::Difference frame = compare(drawSoftware(shown), drawGl(shown), 4);
    EXPECT_LT(frame.shareOver, 0.001) << frame;
}

TEST_F(GlesRenderer, LetterboxedFramesMatchTheSoftwareRenderersBars) {
    // Both get the same logical size. At 128 to 160 it is narrower in shape than the frame, which
    // puts the bars at the left and right.
    software->setLogicalSize(128, 160);
    gl->setLogicalSize(128, 160);
    Node* root = Node::create();
    ColorLayer* back = ColorLayer::create(Color4B(200, 100, 50, 255));
    back->setContentSize(Size(128, 160));
    root->addChild(back);
    // The seventh to tenth sprites stand at x = 148 to 217, past the logical width of 128, so the
    // comparison also covers what is drawn beyond the frame's edge.
    addSprites(root, softImage(20, 20), 12);
    root->addChild(Drawing::create([](Renderer& r, const AffineTransform& m) {
        // Given in logical units, so it has to be scaled and moved by the width of the bar before
        // it fits the output.
        r.pushClip(Rect(10, 10, 50, 50));
        r.drawSolidRect(Rect(0, 0, 128, 160), m, Color4B(0, 0, 255, 128));
        r.popClip();
    }));
    const Picture reference = drawSoftware(root), picture = drawGl(root);
    const glestest::Difference d = compare(reference, picture, 4);
    EXPECT_LT(d.shareOver, 0.001) << d;
    EXPECT_EQ(picture.at(2, 128), kBlack) << "a bar beside the scaled frame";
    // Points in output pixels, as a touch would give them. One of them, (0, 0), lies in a bar, and
    // there too both renderers must agree.
    for (const Vec2 point : {Vec2(128, 128), Vec2(30, 250), Vec2(0, 0)}) {
        const Vec2 expected = software->outputToLogical(point), logical = gl->outputToLogical(point);
        EXPECT_FLOAT_EQ(logical.x, expected.x);
        EXPECT_FLOAT_EQ(logical.y, expected.y);
    }
}

TEST_F(GlesRenderer, DrawsIntoTheFramebufferTheHostHadBound) {
    // A GL view may draw into a framebuffer of its own rather than 0.
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);  // the default framebuffer: green, and it must stay so
    GLuint colour = 0, fbo = 0;
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // The null pointer reserves storage without filling it, so what is read later was put there by
    // the renderer.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    Sprite* s = Sprite::createWithTexture(makeTexture(10, 10, [](int, int) { return kRed; }));
    s->setPosition(50, 50);
    const Picture p = drawGl(s, kBlue);
    EXPECT_EQ(p.at(50, 50), kRed);
    EXPECT_EQ(p.at(5, 5), kBlue);
    GLint bound = 0;
    // The framebuffer must be bound again after the frame, since the host goes on drawing into it.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(fbo));
    std::uint8_t pixel[4] = {};
    // Reads from the framebuffer that is bound now, the host's, and finds the red sprite there.
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    // Switches the read to the default framebuffer. Green there means red 0 and green 255; the red
    // sprite would have given 255 and 0.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadPixels(50, 50, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0) << "the default framebuffer was not drawn";
    EXPECT_EQ(pixel[1], 255) << "the default framebuffer was not drawn";
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &colour);
}

TEST_F(GlesRenderer, ALostContextIsForgottenAndItsTexturesComeBackFromTheEngine) {
    // One texture from a file (its decoded copy released once GL holds it) and one made in memory.
    const std::string path = ::testing::TempDir() + "gles_lost_context.png";
    Texture* generated = softImage(30, 30);
    std::vector<std::uint8_t> fromDisk = generated->getPixels();
    // Red and blue change places, so the two textures differ and a mix-up after the context
    // returns would show in the picture.
    for (std::size_t i = 0; i < fromDisk.size(); i += 4) std::swap(fromDisk[i], fromDisk[i + 2]);
    ASSERT_TRUE(desktop::writePng(path, fromDisk, 30, 30, nullptr));
    // The file has to stay on disk: once the decoded copy is dropped, it is the source the pixels
    // can be read from again.
    Texture* file = Texture::createFromFile(path);
    ASSERT_NE(file, nullptr);
    Node* root = Node::create();
    addSprites(root, generated, 5, [](Sprite* s, int i) { s->setRotation(i * 20.0f); });
    // The setup replaces the place given by addSprites, so these five form a line of their own.
    addSprites(root, file, 5, [](Sprite* s, int i) { s->setPosition(120.0f + i * 20, 200.0f - i * 30); });
    const Picture before = drawGl(root);
    EXPECT_FALSE(file->holdsDecodedCopy()) << "GL holds the file's pixels";
    EXPECT_EQ(gl->textureCount(), 2u);

    EXPECT_TRUE(gl->holdsCurrentContext());
    context.close();  // every GL object is gone with the context
    EXPECT_FALSE(engine::GlesRenderer::hasCurrentContext());
    EXPECT_FALSE(gl->holdsCurrentContext());
    std::string error;
    ASSERT_TRUE(context.open(width, height, &error)) << error;
    // The new context's own first objects take the old names (programs of the host's): still not
    // the renderer's.
    std::vector<GLuint> hosts;
    // Object names start afresh in a new context, so these programs may carry the numbers the
    // renderer remembers. Asking GL whether such a name exists would wrongly say yes.
    for (int i = 0; i < 4; ++i) hosts.push_back(glCreateProgram());
    EXPECT_TRUE(engine::GlesRenderer::hasCurrentContext());
    EXPECT_FALSE(gl->holdsCurrentContext()) << "a new context: restore, do not resize";
    for (GLuint p : hosts) glDeleteProgram(p);
    // As a host does on its new context: through the director, which also forgets SDL's uploads.
    Director::instance().setRenderer(gl.get());
    Director::instance().reloadGraphics();
    Director::instance().setRenderer(nullptr);
    // Two textures again before anything was drawn: the reload itself brought them back.
    EXPECT_EQ(gl->textureCount(), 2u);
    EXPECT_TRUE(gl->holdsCurrentContext());
    const Picture after = drawGl(root);
    EXPECT_EQ(gl->lastFrameStats().uploads, 0) << "uploaded again when the context came back, not later";
    // Same renderer, same scene, same pixels, so not one pixel may differ. The comparison with the
    // software picture below keeps the usual tolerance.
    EXPECT_EQ(compare(before, after, 0).pixelsOver, 0) << compare(before, after, 0);
    EXPECT_EQ(compare(drawSoftware(root), after, 4).pixelsOver, 0);
}

TEST_F(GlesRenderer, CapturedFramesStayReadableAfterTheFramebufferChanges) {
    // Has to be set before the frame, as the copy is taken while that frame is made.
    gl->setCaptureFrames(true);
    Sprite* s = Sprite::createWithTexture(makeTexture(10, 10, [](int, int) { return kRed; }));
    s->setPosition(50, 50);
    // The frame is driven by hand because drawGl() returns the picture at once, which would leave
    // no time to overwrite the framebuffer first.
    gl->beginFrame(kBlue);
    s->visit(gl.get(), AffineTransform::identity());
    gl->endFrame();
    glClearColor(0, 1, 0, 1);  // the host draws something else (or swaps) after the frame
    // A picture read from the framebuffer after this would be green all over, so red and blue
    // below show that it came from the captured copy.
    glClear(GL_COLOR_BUFFER_BIT);
    Picture p;
    ASSERT_TRUE(gl->readWindowPixels(p.rgba, p.width, p.height));
    EXPECT_EQ(p.at(50, 50), kRed);
    EXPECT_EQ(p.at(5, 5), kBlue);
}

}  // namespace
