/*
 * Wraps the caller's RGBA bytes in an SDL surface and saves that as a PNG.
 */
#include "Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

namespace desktop {

bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
              std::string* error) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    // The surface borrows the pixels instead of copying them, so rgba must stay alive and
    // unchanged until SDL_FreeSurface; a row takes width * 4 bytes, without padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width,
                                                              height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok && error) *error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace desktop
