// An image's size is read from its header before any decoding, and an image beyond the texture
// limits is refused there: a 520 KB PNG claiming 65535 x 65535 once crashed the decoder, a 632-byte
// JPEG claiming 28016 x 26473 took gigabytes and tens of seconds.
#include "../screens/TestPng.h"
#include "Harness.h"

#include <engine/ImageDecoder.h>
#include <engine/Texture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

using namespace engine;

namespace {

using Format = ImageHeader::Format;

TEST(ImageHeader, PngAndJpegHeadersGiveTheirClaimedSize) {
    struct Case {
        const char* name;
        std::string bytes;
        bool read;
        Format format;
        int width, height;
    };
    const std::string png = testpng::solid(3, 2, 1, 2, 3);
    const std::string jpeg = testpng::jpegClaiming(28016, 26473);
    std::string filled = jpeg;
    // Offset 2 is just after the two-byte start-of-image marker, so the fill bytes stand before
    // the next marker.
    filled.insert(2, "\xff\xff\xff");  // fill bytes before a marker are allowed
    // Sizes outside 1 to 2^31 - 1 are no valid PNG sizes, so those rows fail as headers and not as
    // images that are too large. The PNG cut at 20 bytes holds the signature (8), chunk length
    // (4), chunk type (4) and width (4), but no height. The scan row is built with an explicit
    // length because its bytes include a zero, which would otherwise end the string.
    const Case cases[] = {
        {"small png", png, true, Format::Png, 3, 2},
        {"png bomb", testpng::claiming(65535, 65535), true, Format::Png, 65535, 65535},
        {"png of 2^31", testpng::claiming(0x80000000u, 1), false, Format::Other, 0, 0},
        {"png of no width", testpng::claiming(0, 5), false, Format::Other, 0, 0},
        {"png cut short", png.substr(0, 20), false, Format::Other, 0, 0},
        {"png without IHDR", png.substr(0, 8) + std::string(30, 'x'), false, Format::Other, 0, 0},
        {"jpeg bomb", jpeg, true, Format::Jpeg, 28016, 26473},
        {"progressive jpeg", testpng::jpegClaiming(640, 480, 0xC2), true, Format::Jpeg, 640, 480},
        {"jpeg with fill bytes", filled, true, Format::Jpeg, 28016, 26473},
        {"jpeg of height 0", testpng::jpegClaiming(100, 0), false, Format::Other, 0, 0},
        {"jpeg cut in its frame header", jpeg.substr(0, 95), false, Format::Other, 0, 0},
        {"jpeg scan before any frame", std::string("\xff\xd8\xff\xda\x00\x02", 6), false, Format::Other, 0,
         0},
        {"gif", "GIF89a\x01\x00\x01\x00", false, Format::Other, 0, 0},
        {"bmp", "BM" + std::string(60, '\0'), false, Format::Other, 0, 0},
        {"empty", "", false, Format::Other, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh header for each row: after a failure it has to read as Other with 0 x 0, so
        // nothing half read reaches the caller.
        ImageHeader header;
        std::string error;
        EXPECT_EQ(readPngOrJpegHeader(c.bytes.data(), c.bytes.size(), header, &error), c.read) << c.name;
        EXPECT_EQ(header.format, c.format) << c.name;
        EXPECT_EQ(header.width, c.width) << c.name;
        EXPECT_EQ(header.height, c.height) << c.name;
        // The error text is set exactly when the call fails.
        EXPECT_EQ(error.empty(), c.read) << c.name;
    }
}

// Each side has its own bound and the product a third. The product needs 64 bits: 65535 * 65535 =
// 4294836225 would wrap to -131071 in a 32-bit int and pass as small. 46341 is the first side
// whose square, 2147488281, exceeds such an int; under a limit of 2^40 it has to be accepted.
TEST(ImageHeader, SizeLimitsHoldWithoutOverflow) {
    struct Case {
        int w, h, maxW, maxH;
        std::int64_t maxPixels;
        bool within;
    };
    const Case cases[] = {
        {640, 960, 800, 1200, 800 * 1200, true},
        {800, 1200, 800, 1200, 800 * 1200, true},
        {801, 10, 800, 1200, 800 * 1200, false},
        {10, 1201, 800, 1200, 800 * 1200, false},
        {8192, 8192, 8192, 8192, kMaxImagePixels, false},  // each side fits, the total does not
        {4096, 4096, 8192, 8192, kMaxImagePixels, true},
        {65535, 65535, 1 << 30, 1 << 30, kMaxImagePixels, false},  // 2^32 pixels: no int overflow
        {46341, 46341, 1 << 30, 1 << 30, std::int64_t(1) << 40, true},
        {0, 10, 800, 1200, 800 * 1200, false},
        {-1, 10, 800, 1200, 800 * 1200, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(imageSizeWithin(c.w, c.h, c.maxW, c.maxH, c.maxPixels, &error), c.within)
            << c.w << "x" << c.h;
        if (!c.within) {
            // The message names the size even when it is zero or negative.
            EXPECT_NE(error.find(std::to_string(c.w) + " x " + std::to_string(c.h)), std::string::npos);
        }
    }
}

// A decoder that reads PNG and JPEG headers and counts the decodes it is asked for.
class CountingDecoder : public ImageDecoder {
public:
    // Mutable because decode() is const in the interface and still has to count.
    mutable std::atomic<int> decodes{0};
    bool readHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error) const override {
        return readPngOrJpegHeader(data, size, out, error);
    }
    bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const override {
        // Counted before the header is read, so an attempt that fails counts as well.
        ++decodes;
        ImageHeader header;
        if (!readHeader(data, size, header, error)) return false;
        out.width = header.width;
        out.height = header.height;
        // Pixels are made up from the header's size, so the tests need no real image data.
        // Widening to size_t first keeps the product out of int arithmetic; four bytes per pixel
        // give exactly the size the header claimed.
        out.rgba.assign(std::size_t(out.width) * out.height * 4, 0xff);
        return true;
    }
};

// Installs a CountingDecoder for one scope. The engine owns it through the unique_ptr; `decoder`
// is a borrowed pointer, good until another decoder is set.
struct Counting {
    CountingDecoder* decoder;
    Counting() {
        auto d = std::make_unique<CountingDecoder>();
        // Taken before the move, after which `d` is empty.
        decoder = d.get();
        setImageDecoder(std::move(d));
    }
    ~Counting() {
        // Runs even when an ASSERT leaves the test early, so neither the decoder nor a side limit
        // set by the test carries over to the next one.
        setImageDecoder(nullptr);
        setMaxTextureSide(0);
    }
};

// The rows sit close to the bounds: 8193 x 1 is one over the side limit with hardly any pixels,
// 5000 x 5000 fits each side but not the total, and 8192 x 16 is exactly at the side limit with
// 131072 pixels.
TEST(ImageHeader, TexturesBeyondTheLimitsAreRefusedBeforeDecoding) {
    harness::Harness h;
    Counting counting;
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"png 65535 x 65535", testpng::claiming(65535, 65535), false},
        {"png 30000 x 30000 rgb", testpng::claiming(30000, 30000, 8, 2), false},
        {"jpeg 28016 x 26473", testpng::jpegClaiming(28016, 26473), false},
        {"png 8193 x 1", testpng::claiming(8193, 1), false},
        {"png 5000 x 5000 (25 million pixels)", testpng::claiming(5000, 5000), false},
        {"png 8192 x 16", testpng::claiming(8192, 16), true},
        {"png 1370 x 552", testpng::claiming(1370, 552), true},
    };
    for (const Case& c : cases) {
        h.clearLog();
        // Set back for each row, because canDecode() at the end of the previous one may have
        // decoded too.
        counting.decoder->decodes = 0;
        const std::string path = h.writableDir() + "/image.png";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        Texture* texture = Texture::createFromFile(path);
        EXPECT_EQ(texture != nullptr, c.loads) << c.name;
        // The central check: a refused image costs no decode at all, an accepted one exactly one.
        EXPECT_EQ(counting.decoder->decodes, c.loads ? 1 : 0) << c.name;
        if (!c.loads) {  // one line, naming the file and the size
            EXPECT_TRUE(h.logContains("pixels, more than")) << c.name;
            int lines = 0;
            // Adds 1 for each line that names the file, so a second layer reporting the same
            // refusal would fail the test.
            for (const std::string& line : h.logLines()) lines += line.find("image.png") != std::string::npos;
            EXPECT_EQ(lines, 1) << c.name;
        }
        std::string error;
        // Has to stay below the check of the counter, since canDecode() runs the decoder on images
        // it accepts.
        EXPECT_EQ(Texture::canDecode(c.bytes.data(), c.bytes.size(), &error), c.loads) << c.name;
    }
}

// 4096 x 8 fits the default side limit and fails once the limit is 2048. The `counting` guard
// undoes the setting when the test ends.
TEST(ImageHeader, TheRenderersLimitTightensTheBound) {
    harness::Harness h;
    Counting counting;
    const std::string image = testpng::claiming(4096, 8);
    EXPECT_TRUE(Texture::canDecode(image.data(), image.size()));
    setMaxTextureSide(2048);
    EXPECT_EQ(maxTextureSide(), 2048);
    EXPECT_FALSE(Texture::canDecode(image.data(), image.size()));
    // 1048576 is asked for and the default is what results: a renderer can lower the bound but not
    // raise it.
    setMaxTextureSide(1 << 20);  // never above the default
    EXPECT_EQ(maxTextureSide(), kDefaultMaxTextureSide);
}

// A decoder that gives another size than its header claimed is not believed.
TEST(ImageHeader, PixelsOfAnotherSizeThanTheHeaderSaidAreRefused) {
    harness::Harness h;
    // readHeader() is inherited and reports the true 2 x 2; decode() alone gives another size.
    class Liar : public CountingDecoder {
        bool decode(const void*, std::size_t, DecodedImage& out, std::string*) const override {
            // The buffer fits its own 20000 x 1, so the result contradicts nothing but the header.
            // That width is over the side limit too, which is why the error text is checked as
            // well.
            out.width = 20000;
            out.height = 1;
            out.rgba.assign(20000 * 4, 0);
            return true;
        }
    };
    setImageDecoder(std::make_unique<Liar>());
    const std::string image = testpng::claiming(2, 2);
    std::string error;
    EXPECT_FALSE(Texture::canDecode(image.data(), image.size(), &error));
    EXPECT_NE(error.find("differs from the header"), std::string::npos);
    // There is no guard object here, so the decoder is taken out by hand. The checks above are
    // EXPECTs, which do not return early and skip this.
    setImageDecoder(nullptr);
}

}  // namespace
