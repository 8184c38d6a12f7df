#pragma once
// What the widget tests share: a fixture over the headless harness with touches in engine space
// (y-up), and fixture images written as real PNG files.

#include "BridgeRecorder.h"
#include "Harness.h"

#include <engine/Geometry.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace widgets_test {

// A fresh harness per test (boot again to change the window; the harness opens the touch gate
// and resets the shared game state). Links the bridge would open are recorded, never launched.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override { boot(640, 960); }
    void TearDown() override;

    void boot(float width, float height);
    harness::Harness& h() { return *harness_; }

    void runScene(engine::Scene* scene) { harness_->runScene(scene); }
    void stepFrames(int frames) { harness_->step(frames); }
    void advanceClockMs(std::int64_t ms) { harness_->clock().advanceMilliseconds(ms); }

    // Engine-space points (y-up), handed to the host entry as window pixels.
    void touchBegin(int id, engine::Vec2 p);
    void touchMove(int id, engine::Vec2 p);
    void touchEnd(int id, engine::Vec2 p);
    void touchCancel(int id, engine::Vec2 p);
    // Begin at `from`, move through `path`, end at the last point (or at `from`).
    void tap(int id, engine::Vec2 from, const std::vector<engine::Vec2>& path = {});

    // Commands sent to the host, and the links the desktop would have opened (none really is).
    BridgeRecorder& bridge() { return BridgeRecorder::of(*harness_); }
    std::vector<std::string> openedLinks;

private:
    std::unique_ptr<harness::Harness> harness_;
};

// A straight-alpha RGBA image, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
    void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    void fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
};

// Writes an uncompressed (stored-deflate) PNG. False when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
inline bool writePng(const std::string& path, const Image& image) {
    return writePng(path, image.width, image.height, image.rgba);
}
// A fresh directory under the build tree for files a test writes or leaves for review.
std::string scratchDir(const std::string& name);

}  // namespace widgets_test
