// Image headers, and the real decoder behind them at the engine's own limits (sides up to
// maxTextureSide(), kMaxImagePixels in all): the decoded size is always the size the header
// claimed, and nothing beyond the limits is ever decoded. The seeds hold images of 600 pixels a
// side and more, up to the limits and just past them, so that the size guard is reached.
#include "FuzzSupport.h"

#include <engine/ImageDecoder.h>
#include <engine/Texture.h>
#include <engine/sdl/Backends.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        fuzz::setUpEngine();
        engine::sdl::installBackends();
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
    const bool within =
        read && engine::imageSizeWithin(header.width, header.height, engine::maxTextureSide(),
                                        engine::maxTextureSide(), engine::kMaxImagePixels, nullptr);
    if (decodes) {
        fuzz::require(read, "only a readable header decodes");
        fuzz::require(within, "nothing beyond the limits decodes");
    }
    if (engine::Texture* texture = engine::Texture::createFromEncoded(data, size)) {
        fuzz::require(within, "no texture beyond the limits");
        fuzz::require(texture->getPixelsWide() == header.width && texture->getPixelsHigh() == header.height,
                      "the texture has the header's size");
    }
    engine::Texture::releaseThreadData();
    fuzz::drainPool();
    return 0;
}
