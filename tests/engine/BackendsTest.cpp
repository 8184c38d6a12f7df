// The core decodes and rasterises only through what a backend installs, and takes its names and
// default sizes from the program; resetEngine() keeps both.
#include "Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace engine;

namespace {

// "WxH:" followed by one byte per pixel (its grey level): enough of an image format for the core.
class GreyDecoder : public ImageDecoder {
public:
    // Reads the size only and does not look at the pixels. The bytes come without a terminating
    // zero, so they are copied into a string before sscanf sees them.
    bool readHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error) const override {
        std::string text(static_cast<const char*>(data), size);
        if (std::sscanf(text.c_str(), "%dx%d:", &out.width, &out.height) != 2) {
            if (error) *error = "not a grey image";
            return false;
        }
        return true;
    }
    bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const override {
        std::string text(static_cast<const char*>(data), size);
        int w = 0, h = 0, used = 0;
        // %n stores the length of the header and is not counted in the result, hence the
        // comparison with 2. For "2x1:AB" used is 4, and 4 + 2 x 1 equals the 6 bytes given.
        // Without the colon used stays 0 and the size check fails.
        if (std::sscanf(text.c_str(), "%dx%d:%n", &w, &h, &used) != 2 || w <= 0 || h <= 0 ||
            text.size() != std::size_t(used + w * h)) {
            if (error) *error = "not a grey image";
            return false;
        }
        out.width = w;
        out.height = h;
        for (int i = 0; i < w * h; ++i) {
            auto g = static_cast<std::uint8_t>(text[used + i]);
            // Appends four bytes a pixel, so out.rgba is expected to arrive empty.
            out.rgba.insert(out.rgba.end(), {g, g, g, 255});
        }
        return true;
    }
};

class BoxRasterizer : public TextRasterizer {
public:
    bool rasterize(const std::string& utf8, const TextStyle& style, TextImage& out, std::string*) override {
        // Two pixels for each byte of UTF-8, not for each character, and the font size as the
        // height. A label's size can thus be worked out by hand, and no font file is opened.
        out.width = static_cast<int>(utf8.size()) * 2;
        out.height = static_cast<int>(style.fontSize);
        out.rgba.assign(std::size_t(out.width) * out.height * 4, 255);
        return true;
    }
};

// Installs both backends for one scope. They are global and outlive resetEngine(), so the
// destructor must take them out again, or a test that expects none would depend on the order of
// running.
struct Installed {
    Installed() {
        setImageDecoder(std::make_unique<GreyDecoder>());
        setTextRasterizer(std::make_unique<BoxRasterizer>());
    }
    ~Installed() {
        setImageDecoder(nullptr);
        setTextRasterizer(nullptr);
    }
};

TEST(Backends, WithoutADecoderOrRasteriserImagesFailAndLabelsStayEmptyWithALogLine) {
    harness::Harness h;
    // The file is a valid image for GreyDecoder, so only the absence of a decoder can make the
    // sprite fail. The temporary stream closes at the end of the statement, before the file is
    // read.
    std::ofstream(h.writableDir() + "/grey.img") << "2x1:AB";
    const std::string path = h.writableDir() + "/grey.img";
    EXPECT_EQ(Sprite::create(path), nullptr);
    EXPECT_TRUE(h.logContains("no image decoder installed"));
    auto* label = TextLabel::create("score", "/no/font.ttf", 20);
    // Unlike a sprite, a label is still created when it cannot be drawn; it just has no size.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_TRUE(h.logContains("no text rasteriser installed"));
}

TEST(Backends, InstalledDecoderAndRasteriserServeTexturesAndLabels) {
    harness::Harness h;
    Installed installed;
    std::ofstream(h.writableDir() + "/grey.img") << "2x1:AB";
    Sprite* s = Sprite::create(h.writableDir() + "/grey.img");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(2, 1));
    EXPECT_EQ(s->getTexture()->pixelAt(1, 0), Color4B('B', 'B', 'B', 255));
    // The header is well formed, so the refusal has to come from the pixel count: 4 + 3 bytes are
    // needed and 5 are there.
    EXPECT_FALSE(Texture::canDecode("3x1:A", 5));
    auto* label = TextLabel::create("score", "/any/font.ttf", 20);
    ASSERT_NE(label, nullptr);
    // "score" has 5 bytes, so 5 x 2 wide and the font size 20 high.
    EXPECT_EQ(label->getContentSize(), Size(10, 20));
    resetEngine();  // a backend is the host's choice: it stays
    EXPECT_NE(imageDecoder(), nullptr);
    EXPECT_NE(textRasterizer(), nullptr);
}

TEST(Backends, TheProgramNamesTheDataFolderAndTheDefaultWindowSize) {
    harness::Harness h;
    auto& files = FileUtils::instance();
    auto& director = Director::instance();
    const std::string folder = files.getDataFolderName();
    const Size size = director.getDefaultWindowSize();
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the text getenv pointed to. Afterwards xdg
    // only tells whether the variable was set at all.
    const std::string savedXdg = xdg ? xdg : "";
    setenv("XDG_DATA_HOME", h.writableDir().c_str(), 1);

    files.setDataFolderName("puzzles");
    director.setDefaultWindowSize({320, 480});
    resetEngine();
    EXPECT_EQ(files.getWritablePath(), h.writableDir() + "/puzzles/");
    EXPECT_EQ(director.getWinSize(), Size(320, 480));
    director.setWindowSize({100, 100});
    // The window size in use falls back to the program's default, not to the engine's own.
    director.reset();
    EXPECT_EQ(director.getWinSize(), Size(320, 480));

    // Both settings survive a reset, so they would leak into other tests unless put back. The
    // checks above are EXPECT and not ASSERT, so a failed one still gets here.
    files.setDataFolderName(folder);
    director.setDefaultWindowSize(size);
    if (xdg)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
