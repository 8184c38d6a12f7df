#pragma once
// TrueType text into an RGBA pixel buffer (SDL_ttf): the text rasteriser installBackends()
// installs for the text label. No window needed.
#include <string>
#include <vector>

#include "engine/TextRasterizer.h"

namespace engine::sdl {

using engine::TextImage;
using engine::TextStyle;

// Renders `utf8` with `style`. The image is the box when one is given, else exactly the text
// (its lines, plus the stroke on every side). Returns false, with a reason in *error, when the
// font cannot be opened or SDL_ttf fails; `out` is then empty.
bool rasterizeText(const std::string& utf8, const TextStyle& style, TextImage& out,
                   std::string* error = nullptr);

// The lines `utf8` breaks into for a box `boxWidth` wide (0: only at '\n'). Exposed for tests.
std::vector<std::string> wrapTextLines(const std::string& utf8, const TextStyle& style);

// Closes every cached font (tests call it to check that nothing leaks; rendering reopens them).
void closeCachedFonts();

}  // namespace engine::sdl
