#pragma once
// Turns encoded image bytes (PNG, JPEG, ...) into pixels for Texture. The core decodes nothing
// itself: a backend installs the decoder once at start-up (engine::sdl::installBackends()), and
// until one is installed every decode fails with a log line. resetEngine() keeps it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, top row first, width × height × 4 bytes
};

// What a decoder reads from an image's header alone, before any pixel is decoded.
struct ImageHeader {
    enum class Format { Png, Jpeg, Other };
    Format format = Format::Other;
    int width = 0, height = 0;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // The format and size the header claims, without decoding (a 600-byte file may claim
    // 28016 x 26473 pixels); false, with a reason, when the header cannot be read. Texture asks
    // this first and decodes only images within the limits below. Callable from any thread.
    virtual bool readHeader(const void* data, std::size_t size, ImageHeader& out,
                            std::string* error) const = 0;
    // False, with a reason in *error, when the bytes are no image it can read. Callable from any
    // thread at once.
    virtual bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const = 0;
    // Frees what decoding keeps for the calling thread (see Texture::releaseThreadData).
    virtual void releaseThreadData() const {}
};

// The header of a PNG (signature and IHDR) or a baseline or progressive JPEG (its SOF segment),
// for decoders of those two formats; false for anything else or a header cut short.
bool readPngOrJpegHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error);

// The largest image a texture may hold: no side above maxTextureSide() pixels (the renderer's
// own limit once it has told one, kDefaultMaxTextureSide before) and kMaxImagePixels in all.
inline constexpr int kDefaultMaxTextureSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t(16) << 20;  // 64 MB of RGBA
int maxTextureSide();
// A renderer tells its limit (0 or less: back to the default); a larger value than the default
// is not taken. Any thread.
void setMaxTextureSide(int side);
// Whether width × height fits maxWidth × maxHeight and maxPixels (64-bit arithmetic); else
// false with the reason ("28016 x 26473 pixels, more than ...").
bool imageSizeWithin(int width, int height, int maxWidth, int maxHeight, std::int64_t maxPixels,
                     std::string* error);

// Takes ownership; null removes the decoder. Install before any thread decodes.
void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
// The installed decoder, or null.
const ImageDecoder* imageDecoder();

}  // namespace engine
