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

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    // False, with a reason in *error, when the bytes are no image it can read. Callable from any
    // thread at once.
    virtual bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const = 0;
    // Frees what decoding keeps for the calling thread (see Texture::releaseThreadData).
    virtual void releaseThreadData() const {}
};

// Takes ownership; null removes the decoder. Install before any thread decodes.
void setImageDecoder(std::unique_ptr<ImageDecoder> decoder);
// The installed decoder, or null.
const ImageDecoder* imageDecoder();

}  // namespace engine
