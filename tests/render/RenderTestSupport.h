#pragma once
// Small helpers for pixel tests on the offscreen software renderer.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdl/SdlRenderer.h"

namespace rendertest {

// A texture of w x h whose pixel (x, y) (origin top-left) is fill(x, y). Autoreleased.
inline engine::Texture* makeTexture(int w, int h, const std::function<engine::Color4B(int, int)>& fill) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = fill(x, y);
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return engine::Texture::createWithPixels(w, h, std::move(px));
}

inline engine::Texture* solidTexture(int w, int h, engine::Color4B c) {
    return makeTexture(w, h, [c](int, int) { return c; });
}

// One frame buffer read back after drawing; at(x, y) takes engine coordinates (y-up) of the
// pixel whose bottom-left corner is (x, y).
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    engine::Color4B at(int x, int yUp) const {
        int row = height - 1 - yUp;
        const std::uint8_t* p = &rgba[(static_cast<size_t>(row) * width + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
};

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = engine::SdlRenderer::createOffscreen(width, height, &error);
        ASSERT_TRUE(renderer) << error;
    }
    void TearDown() override {
        engine::Director::instance().setRenderer(nullptr);
        engine::resetEngine();
        renderer.reset();
    }

    // Draws `root` (and its children) on black and reads the frame back.
    Picture draw(engine::Node* root, engine::Color4B clear = engine::Color4B(0, 0, 0, 255)) {
        renderer->beginFrame(clear);
        if (root) root->visit(renderer.get(), engine::AffineTransform::identity());
        renderer->endFrame();
        return readBack();
    }
    Picture readBack() {
        Picture p;
        EXPECT_TRUE(renderer->readWindowPixels(p.rgba, p.width, p.height));
        return p;
    }

    int width = 256, height = 256;
    std::unique_ptr<engine::SdlRenderer> renderer;
};

inline ::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return a > b + tolerance || b > a + tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << ") wanted (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace rendertest
