// stb_image as the engine's image decoder (see engine/web/Backends.h).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

#include <cstring>

#include "StbImageDecoder.h"

namespace engine::web {

// Decodes PNG or JPEG bytes held in memory: input must pass the header check before stb_image sees
// it, and the decoded pixels are copied out before stb_image's buffer is freed.
bool StbImageDecoder::readHeader(const void* data, std::size_t size, ImageHeader& out,
                                 std::string* error) const {
    return readPngOrJpegHeader(data, size, out, error);
}

bool StbImageDecoder::decode(const void* data, std::size_t size, DecodedImage& out,
                             std::string* error) const {
    ImageHeader header;
    if (!readHeader(data, size, header, error)) return false;
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA whatever the file holds, so a three-channel JPEG gets alpha 255;
    // channels receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(static_cast<const stbi_uc*>(data), static_cast<int>(size), &w, &h,
                                            &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return false;
    }
    out.width = w;
    out.height = h;
    // Four bytes per pixel: a 3 x 2 image copies 24.
    out.rgba.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace engine::web
