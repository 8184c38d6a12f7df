#pragma once
// One frame of a harness scene drawn by the SDL software renderer and read back, for the games'
// pixel tests. With TESSEL_SHOT_DIR set, every grabbed frame is also written there as
// <name>.png for review.
#include "Harness.h"
#include "Screenshot.h"

#include <engine/sdl/SdlRenderer.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace harness {

class FrameGrab {
public:
    // Makes the offscreen renderer (after the harness has set the engine up); false when it fails.
    bool open(int width, int height) {
        renderer_ = engine::SdlRenderer::createOffscreen(width, height);
        return renderer_ != nullptr;
    }

    // Steps the harness one frame with the renderer attached, then reads the window's pixels.
    bool grab(Harness& h, const std::string& name) {
        h.director().setRenderer(renderer_.get());
        h.step();
        h.director().setRenderer(nullptr);
        if (!renderer_->readWindowPixels(rgba_, width_, height_)) return false;
        if (const char* dir = std::getenv("TESSEL_SHOT_DIR"))
            desktop::writePng(std::string(dir) + "/" + name + ".png", rgba_, width_, height_, nullptr);
        return true;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    // The RGBA bytes of the window pixel (x, y), origin top-left.
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba_[(static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 4];
    }
    // r + g + b of the window pixel (x, y).
    int brightness(int x, int y) const {
        const std::uint8_t* p = pixel(x, y);
        return p[0] + p[1] + p[2];
    }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::vector<std::uint8_t> rgba_;
    int width_ = 0, height_ = 0;
};

}  // namespace harness
