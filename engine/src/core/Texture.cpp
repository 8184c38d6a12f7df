#include "engine/Texture.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

namespace {
// Decodes with SDL2_image into straight-alpha RGBA, top row first. False on failure.
bool decode(const void* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& out) {
    if (!data || size == 0) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    w = rgba->w;
    h = rgba->h;
    out.resize(std::size_t(w) * std::size_t(h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + std::size_t(y) * w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, std::size_t(w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return w > 0 && h > 0;
}
}  // namespace

Texture* Texture::createFromFile(const std::string& path) {
    auto& files = FileUtils::instance();
    std::string full = files.fullPathForFilename(path);
    auto bytes = files.getFileData(path);
    if (bytes.empty()) {
        logError("image %s could not be read", path.c_str());
        return nullptr;
    }
    auto* t = createFromEncoded(bytes.data(), bytes.size());
    if (!t) {
        logError("image %s could not be decoded: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    t->path_ = full;
    return t;
}

Texture* Texture::createFromEncoded(const void* data, std::size_t size) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!decode(data, size, w, h, px)) return nullptr;
    return createWithPixels(w, h, std::move(px));
}

bool Texture::canDecode(const void* data, std::size_t size) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    return decode(data, size, w, h, px);
}

void Texture::releaseThreadData() { SDL_TLSCleanup(); }

Texture* Texture::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    auto* t = new Texture();
    if (!t->setPixels(width, height, std::move(rgba))) {
        logError("texture pixels do not match %dx%d", width, height);
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

bool Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width < 0 || height < 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

Color4B Texture::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace engine
