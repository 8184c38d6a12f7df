/*
 * Sets up an engine harness of a given window size for a test, feeds it touches, and writes RGBA
 * pixels as PNG files. boot() has to run before the touch methods, which go through the harness it
 * creates; TearDown() destroys it again. The PNG writer builds the whole file in memory and stores
 * the pixels uncompressed, so it needs no image library.
 */
#include "WidgetSupport.h"

#include "DesktopBridge.h"

#include <engine/Director.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

namespace widgets_test {

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Inverting on entry and exit lets the result of one call be passed as crc to the next, to
    // continue over split data.
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The length counts the body alone, while the checksum covers type and body. type must have at
// least four characters.
void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
    put32(out, std::uint32_t(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, crc32(typed.data(), typed.size()));
}

}  // namespace

void WidgetTest::boot(float width, float height) {
    // The old harness is destroyed first; with the assignment alone, the new one would be built
    // while the old one still exists.
    harness_.reset();
    harness_ = std::make_unique<harness::Harness>(engine::Size(width, height));
    openedLinks.clear();
    DesktopBridge::setLauncher([this](const std::string& address) {
        openedLinks.push_back(address);
        return true;
    });
}

void WidgetTest::TearDown() {
    // The launcher set in boot() captures this fixture and must not outlive it.
    DesktopBridge::setLauncher({});
    harness_.reset();
}

namespace {
engine::Vec2 toWindow(engine::Vec2 p) { return engine::Director::instance().convertToUI(p); }
}  // namespace

void WidgetTest::touchBegin(int id, engine::Vec2 p) { harness_->touchDown(toWindow(p), id); }
void WidgetTest::touchMove(int id, engine::Vec2 p) { harness_->touchMove(toWindow(p), id); }
void WidgetTest::touchEnd(int id, engine::Vec2 p) { harness_->touchUp(toWindow(p), id); }
void WidgetTest::touchCancel(int id, engine::Vec2 p) { harness_->touchCancel(toWindow(p), id); }

void WidgetTest::tap(int id, engine::Vec2 from, const std::vector<engine::Vec2>& path) {
    touchBegin(id, from);
    for (const engine::Vec2& p : path) touchMove(id, p);
    touchEnd(id, path.empty() ? from : path.back());
}

// x and y must lie inside the image, and rgba must already have its full size.
void Image::set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

void Image::fill(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) set(x, y, r, g, b, a);
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) return false;
    // Raw scanlines, each led by filter byte 0.
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const auto* row = &rgba[std::size_t(y) * width * 4];
        raw.insert(raw.end(), row, row + std::size_t(width) * 4);
    }
    // zlib stream of stored blocks.
    std::vector<std::uint8_t> z{0x78, 0x01};
    std::size_t pos = 0;
    do {
        // A stored block holds at most 65535 bytes. The flag, 1 just for the last block, is
        // followed by the length and its complement, low byte first. A 2 × 1 image has 1 + 8 = 9
        // raw bytes, giving 01 09 00 F6 FF.
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
    } while (pos < raw.size());
    // The Adler-32 checksum covers the raw bytes, not the block headers, and is stored high byte
    // first, unlike the block lengths.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    return bool(out);
}

// The directory is emptied at each call, so two callers with the same name would delete each
// other's output. The result ends in a slash, ready for a file name.
std::string scratchDir(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::path(TESSEL_BINARY_DIR) / "test-output" / "widgets" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

}  // namespace widgets_test
