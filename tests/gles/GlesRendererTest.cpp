// The GLES2 renderer against the software renderer on small scenes that each exercise one rule:
// placement of rotated, scaled, mirrored and atlas images, tint and opacity, additive blending,
// solid rectangles, nested clips, render targets; then batching and a lost context.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <functional>

#include "GlesTestSupport.h"
#include "engine/RenderTexture.h"

namespace {

using namespace engine;
using glestest::compare;
using glestest::Picture;

const Color4B kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255);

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

struct SceneCase {
    const char* name;
    std::function<Node*()> build;
};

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
    {"AtlasCellsDoNotSampleTheirNeighbours",
     [] {
         // Four 16 x 16 cells of different colours side by side; each drawn scaled up alone.
         Texture* atlas = makeTexture(64, 16, [](int x, int) {
             const Color4B cells[4] = {kRed, kBlue, kWhite, Color4B(0, 200, 0, 255)};
             return cells[x / 16];
         });
         Node* root = Node::create();
         for (int i = 0; i < 4; ++i) {
             Sprite* s = Sprite::createWithTexture(atlas, Rect(16.0f * i, 0, 16, 16));
             s->setPosition(40.0f + i * 58, 128);
             s->setScale(3.0f);
             root->addChild(s);
         }
         return root;
     }},
    {"SolidRectanglesAlphaAdditiveAndRotated",
     [] {
         return Drawing::create([](Renderer& r, const AffineTransform& m) {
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
             r.pushClip(Rect(20.4f, 30.6f, 180, 150));
             r.drawTexture(*t, all, AffineTransform::translation(10, 10) * m, kWhite, false, false,
                           BlendMode::Alpha);
             r.pushClip(Rect(100, 0, 200, 100));
             r.drawSolidRect(Rect(0, 0, 256, 256), m, Color4B(255, 255, 255, 100));
             r.pushClip(Rect(0, 150, 10, 10));  // outside the outer ones: empty
             r.drawSolidRect(Rect(0, 0, 256, 256), m, kRed);
             r.popClip();
             r.popClip();
             r.drawSolidRect(Rect(0, 0, 60, 60), m, Color4B(0, 0, 255, 160));
             r.popClip();
             r.drawSolidRect(Rect(0, 0, 20, 20), m, kWhite);
         });
     }},
    {"ParticleQuadsAndFreeTriangles",
     [] {
         Texture* t = softImage(16, 16);
         return Drawing::create([t](Renderer& r, const AffineTransform& m) {
             std::vector<TexturedVertex> quads;
             for (int i = 0; i < 12; ++i) {
                 const float x = 20.0f + i * 18.3f, y = 40.0f + (i % 3) * 30.7f, s = 10.0f + i;
                 const Color4B c(255, static_cast<std::uint8_t>(100 + i * 12), 80,
                                 static_cast<std::uint8_t>(90 + i * 13));
                 const TexturedVertex tl{{x, y + s}, {0, 0}, c}, tr{{x + s, y + s}, {16, 0}, c},
                     bl{{x, y}, {0, 16}, c}, br{{x + s, y}, {16, 16}, c};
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

class Agreement : public glestest::GlesFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(Agreement, TheGlPictureIsTheSoftwarePicture) {
    Node* root = GetParam().build();
    const Picture reference = drawSoftware(root, Color4B(12, 14, 16, 255));
    const Picture picture = drawGl(root, Color4B(12, 14, 16, 255));
    glestest::keepForReview(reference, std::string("gles-") + GetParam().name + "-software");
    glestest::keepForReview(picture, std::string("gles-") + GetParam().name + "-gl");
    const glestest::Difference d = compare(reference, picture, 4);
    EXPECT_LT(d.meanChannel, 0.5) << d;
    EXPECT_LT(d.shareOver, 0.01) << d;
}

INSTANTIATE_TEST_SUITE_P(Scenes, Agreement, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
