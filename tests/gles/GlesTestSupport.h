#pragma once
// Both renderers side by side: the same draws through the software renderer (the reference) and
// the GLES2 renderer on an EGL pbuffer of the same size, and the difference of their pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EglContext.h"
#include "Screenshot.h"
#include "engine/Engine.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/sdl/SdlRenderer.h"

namespace glestest {

struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    // Engine coordinates (y-up) of the pixel whose bottom-left corner is (x, y).
    engine::Color4B at(int x, int yUp) const {
        const int row = height - 1 - yUp;
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * width + x) * 4];
        return engine::Color4B(p[0], p[1], p[2], p[3]);
    }
};

// How far two pictures of the same size are apart (colour channels only: windows are opaque).
struct Difference {
    double meanChannel = 0;  // mean absolute difference per colour channel, in levels
    double shareOver = 0;    // share of pixels with a channel off by more than `levels`
    int worst = 0;           // largest channel difference
    long pixelsOver = 0;
};

inline Difference compare(const Picture& a, const Picture& b, int levels) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        d.meanChannel = d.shareOver = 1e9;
        return d;
    }
    double sum = 0;
    const std::size_t pixels = a.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        int pixelWorst = 0;
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += diff;
            pixelWorst = std::max(pixelWorst, diff);
        }
        d.worst = std::max(d.worst, pixelWorst);
        if (pixelWorst > levels) ++d.pixelsOver;
    }
    d.meanChannel = pixels ? sum / (3.0 * pixels) : 0;
    d.shareOver = pixels ? double(d.pixelsOver) / pixels : 0;
    return d;
}

// With TESSEL_SHOT_DIR set, writes the picture there as <name>.png for review.
inline void keepForReview(const Picture& p, const std::string& name) {
    if (const char* dir = std::getenv("TESSEL_SHOT_DIR"))
        desktop::writePng(std::string(dir) + "/" + name + ".png", p.rgba, p.width, p.height, nullptr);
}

inline std::ostream& operator<<(std::ostream& out, const Difference& d) {
    return out << "mean channel difference " << d.meanChannel << " levels, " << d.shareOver * 100
               << " % of pixels off by more (" << d.pixelsOver << "), worst " << d.worst;
}

// Opens the EGL context and the GLES2 renderer, or skips the test when this machine's EGL gives
// no GLES2 context at all.
class GlesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!context.open(width, height, &error))
            GTEST_SKIP() << "EGL cannot make a GLES2 context here: " << error;
        gl = engine::GlesRenderer::create(width, height, &error);
        ASSERT_TRUE(gl) << error;
        software = engine::SdlRenderer::createOffscreen(width, height, &error);
        ASSERT_TRUE(software) << error;
    }
    void TearDown() override {
        engine::Director::instance().setRenderer(nullptr);
        gl.reset();
        software.reset();
        engine::resetEngine();
        context.close();
    }

    static Picture drawWith(engine::Renderer& r, engine::Node* root, engine::Color4B clear) {
        r.beginFrame(clear);
        if (root) root->visit(&r, engine::AffineTransform::identity());
        r.endFrame();
        Picture p;
        EXPECT_TRUE(r.readWindowPixels(p.rgba, p.width, p.height));
        return p;
    }
    Picture drawGl(engine::Node* root, engine::Color4B clear = engine::Color4B(0, 0, 0, 255)) {
        return drawWith(*gl, root, clear);
    }
    Picture drawSoftware(engine::Node* root, engine::Color4B clear = engine::Color4B(0, 0, 0, 255)) {
        return drawWith(*software, root, clear);
    }

    int width = 256, height = 256;
    EglContext context;
    std::unique_ptr<engine::GlesRenderer> gl;
    std::unique_ptr<engine::SdlRenderer> software;
};

}  // namespace glestest
