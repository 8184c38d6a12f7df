#pragma once
// PNG and JPEG through stb_image, into straight-alpha RGBA, top row first.
#include "engine/ImageDecoder.h"

namespace engine::web {

class StbImageDecoder : public ImageDecoder {
public:
    bool readHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error) const override;
    bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const override;
};

}  // namespace engine::web
