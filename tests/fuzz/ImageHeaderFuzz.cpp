// Image headers, and the real decoder behind them for small images: the decoded size is always
// the size the header claimed, and nothing beyond the limits is ever decoded.
#include "FuzzSupport.h"

#include <engine/ImageDecoder.h>
#include <engine/Texture.h>
#include <engine/sdl/Backends.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        fuzz::setUpEngine();
        engine::sdl::installBackends();
        // Small limits keep every decode of this target cheap.
        engine::setMaxTextureSide(512);
        return true;
    }();
    (void)installed;
    engine::ImageHeader header;
    std::string error;
    const bool read = engine::readPngOrJpegHeader(data, size, header, &error);
    if (read) {
        fuzz::require(header.width > 0 && header.height > 0, "a read header has a size");
        fuzz::require(header.format != engine::ImageHeader::Format::Other, "a read header has a format");
    }
    engine::DecodedImage image;
    const bool decodes = engine::Texture::canDecode(data, size, &error);
    if (decodes) {
        fuzz::require(read, "only a readable header decodes");
        fuzz::require(header.width <= 512 && header.height <= 512, "nothing beyond the limits decodes");
    }
    if (engine::Texture* texture = engine::Texture::createFromEncoded(data, size)) {
        fuzz::require(texture->getPixelsWide() == header.width && texture->getPixelsHigh() == header.height,
                      "the texture has the header's size");
    }
    engine::Texture::releaseThreadData();
    fuzz::drainPool();
    return 0;
}
