#pragma once
// TrueType text into an RGBA pixel buffer (SDL_ttf). Used by the text label; no window needed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TextAlignment.h"

namespace engine::sdl {

struct TextStyle {
    std::string fontPath;  // a TrueType file on disk
    float fontSize = 16;   // points (rounded to whole points)
    // Box in points. Width 0: one line per '\n', as wide as the text. Width > 0: lines wrap at
    // spaces (a word wider than the box breaks between characters). Height 0: as tall as the text.
    float boxWidth = 0;
    float boxHeight = 0;
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Center;
    uint8_t color[4] = {255, 255, 255, 255};
    bool stroke = false;  // an outline of strokeWidth points drawn around every glyph
    uint8_t strokeColor[4] = {0, 0, 0, 255};
    float strokeWidth = 0;
};

// Pixels top row first, 4 bytes per pixel in the order red, green, blue, alpha (straight alpha).
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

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
