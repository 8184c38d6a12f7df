#include "engine/sdl/Backends.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/ImageDecoder.h"
#include "engine/Renderer.h"
#include "engine/TextRasterizer.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/TextRaster.h"

namespace engine::sdl {
namespace {

// SDL2_image into straight-alpha RGBA, top row first. PNG and JPEG only (what the game ships and
// the promotion server sends): those are the headers the size check can read, and SDL2_image is
// told the format so that it never guesses another one from the bytes.
class SdlImageDecoder : public ImageDecoder {
public:
    bool readHeader(const void* data, std::size_t size, ImageHeader& out, std::string* error) const override {
        return readPngOrJpegHeader(data, size, out, error);
    }
    bool decode(const void* data, std::size_t size, DecodedImage& out, std::string* error) const override {
        ImageHeader header;
        if (!readHeader(data, size, header, error)) return false;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        const char* type = header.format == ImageHeader::Format::Png ? "PNG" : "JPG";
        SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!rgba) {
            if (error) *error = IMG_GetError();
            return false;
        }
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
        SDL_LockSurface(rgba);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(out.rgba.data() + std::size_t(y) * rgba->w * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        std::size_t(rgba->w) * 4);
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return true;
    }
    // SDL keeps the last error text per thread.
    void releaseThreadData() const override { SDL_TLSCleanup(); }
};

class TtfRasterizer : public TextRasterizer {
public:
    bool rasterize(const std::string& utf8, const TextStyle& style, TextImage& out,
                   std::string* error) override {
        return rasterizeText(utf8, style, out, error);
    }
};

}  // namespace

void installBackends() {
    // Only what is missing: a decoder may be in use on another thread.
    if (!imageDecoder()) setImageDecoder(std::make_unique<SdlImageDecoder>());
    if (!textRasterizer()) setTextRasterizer(std::make_unique<TtfRasterizer>());
    static bool factoryInstalled = false;
    if (factoryInstalled) return;
    factoryInstalled = true;
    setOffscreenRendererFactory([](std::string* error) -> std::unique_ptr<Renderer> {
        return SdlRenderer::createOffscreen(1, 1, error);
    });
}

}  // namespace engine::sdl
