// Particles reach the software renderer as one-colour quads of the whole texture; it draws them
// as images of whole-pixel sizes, exactly as a sprite of that size, colour and blend is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestSupport.h"

namespace {

using namespace engine;
using namespace rendertest;

// A soft disc, as particles use.
Texture* disc() {
    // Alpha drops by 32 for each pixel of distance: about 232 at the four middle pixels and 0 from
    // a distance of about 8. Red stays at 255, while green varies with x and blue with y, so a
    // flipped or shifted image would differ.
    return makeTexture(16, 16, [](int x, int y) {
        const float d = std::hypot(x - 7.5f, y - 7.5f);
        // In the corners the distance is about 10.6, giving roughly -84. The clamp is needed
        // because converting a negative float to an unsigned byte is undefined.
        const auto a = static_cast<std::uint8_t>(std::clamp(255.0f - d * 32, 0.0f, 255.0f));
        return Color4B(255, static_cast<std::uint8_t>(120 + x * 8), static_cast<std::uint8_t>(y * 15), a);
    });
}

struct Particle {
    Vec2 centre;
    float size;
    Color4B color;
};

// The list mixes fractional centres and sizes with whole ones, a quad that runs past the 256-pixel
// frame, one barely over a pixel wide and one with zero alpha.
const Particle kParticles[] = {
    {{40.3f, 50.8f}, 16, Color4B(255, 255, 255, 255)}, {{100, 120}, 33.4f, Color4B(255, 80, 20, 200)},
    {{180.5f, 60.5f}, 7, Color4B(40, 200, 255, 90)},   {{120, 200}, 64, Color4B(255, 255, 0, 140)},
    {{250, 250}, 20, Color4B(255, 255, 255, 255)},     {{10, 240}, 1.2f, Color4B(255, 0, 255, 255)},
    {{130, 130}, 24.6f, Color4B(255, 255, 255, 0)},
};

// Draws the particles as the particle system hands them over: six vertices a quad.
class QuadNode : public Node {
public:
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    void draw(Renderer& r, const AffineTransform& toWorld) override {
        const float tw = 16, th = 16;
        std::vector<TexturedVertex> v;
        for (const Particle& p : kParticles) {
            const float h = p.size / 2;
            // Texture coordinates are in texels with y downwards, while positions have y upwards,
            // so the top corners take texture row 0.
            TexturedVertex tl{{p.centre.x - h, p.centre.y + h}, {0, 0}, p.color};
            TexturedVertex tr{{p.centre.x + h, p.centre.y + h}, {tw, 0}, p.color};
            TexturedVertex bl{{p.centre.x - h, p.centre.y - h}, {0, th}, p.color};
            TexturedVertex br{{p.centre.x + h, p.centre.y - h}, {tw, th}, p.color};
            // Two triangles that share the diagonal from top right to bottom left.
            v.insert(v.end(), {tl, tr, bl, bl, tr, br});
        }
        r.drawTriangles(*texture, v, toWorld, blend);
    }
};

// The same particles as sprites: the corner and the size on whole pixels, the colour as the tint.
class SpriteNode : public Node {
public:
    Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    // Applied by hand in draw, while the node itself stays unscaled. The rounding therefore works
    // on final pixel sizes, and toWorld does not scale a second time.
    float scale = 1;
    void draw(Renderer& r, const AffineTransform& toWorld) override {
        for (const Particle& p : kParticles) {
            // 33.4 becomes 33 and 24.6 becomes 25. At half scale 7 becomes 3.5 and then 4. A size
            // that rounds to 0 is raised to one pixel.
            const float size = std::max(1.0f, std::round(p.size * scale));
            // For the first particle, 40.3 - 8 = 32.3 snaps to 32.
            const float left = std::floor((p.centre.x - p.size / 2) * scale + 0.5f);
            // The top edge is snapped in rows counted down from the top of the 256-pixel frame,
            // which decides how halves fall: an edge at 10.5 is row 245.5, snaps to 246 and gives
            // 10, where rounding upwards in y would give 11. The first particle's 58.8 becomes row
            // 197, so 59.
            const float top = 256 - std::floor(256 - (p.centre.y + p.size / 2) * scale + 0.5f);
            // The image hangs from the snapped top edge, so any rounding of the size moves the
            // bottom edge.
            const AffineTransform m = AffineTransform::translation(left, top - size) *
                                      AffineTransform::scaling(size / 16, size / 16);
            r.drawTexture(*texture, Rect(0, 0, 16, 16), toWorld * m, p.color, false, false, blend);
        }
    }
};

class ParticleQuads : public RenderFixture, public ::testing::WithParamInterface<BlendMode> {};

TEST_P(ParticleQuads, AreDrawnAsSpritesOfTheirWholePixelSize) {
    Texture* t = disc();
    auto* quads = new QuadNode();
    quads->autorelease();
    quads->texture = t;
    quads->blend = GetParam();
    auto* sprites = new SpriteNode();
    sprites->autorelease();
    sprites->texture = t;
    sprites->blend = GetParam();
    const Color4B backdrop(30, 60, 90, 255);
    const Picture a = draw(quads, backdrop), b = draw(sprites, backdrop);
    int differing = 0, drawn = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        differing += a.rgba[i] != b.rgba[i];
        // Counts red bytes alone, one per pixel, so the total is a number of pixels. Without it,
        // two empty pictures would also match.
        drawn += a.rgba[i] != backdrop.r && (i % 4) == 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 1000) << "the particles were drawn";
}

INSTANTIATE_TEST_SUITE_P(Blends, ParticleQuads, ::testing::Values(BlendMode::Alpha, BlendMode::Additive));

class ScaledParticleQuads : public RenderFixture {};

TEST_F(ScaledParticleQuads, UnderAHalfSizeParentAreDrawnAtHalfSize) {
    Texture* t = disc();
    auto* quads = new QuadNode();
    quads->autorelease();
    quads->texture = t;
    // The vertices stay full size and the half scale reaches the renderer through toWorld, so it
    // has to round after applying the transform.
    quads->setScale(0.5f);
    auto* sprites = new SpriteNode();
    sprites->autorelease();
    sprites->texture = t;
    sprites->scale = 0.5f;
    const Picture a = draw(quads), b = draw(sprites);
    EXPECT_TRUE(a.rgba == b.rgba);
}

}  // namespace
