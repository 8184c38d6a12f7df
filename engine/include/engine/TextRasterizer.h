#pragma once
// Renders a TrueType text into pixels for TextLabel. The core draws no glyphs itself: a backend
// installs the rasteriser once at start-up (engine::sdl::installBackends()); until one is
// installed labels stay empty (with a log line). resetEngine() keeps it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextAlignment.h"

namespace engine {

struct TextStyle {
    std::string fontPath;  // a TrueType file on disk
    float fontSize = 16;   // points (rounded to whole points)
    // Box in points. Width 0: one line per '\n', as wide as the text. Width > 0: lines wrap at
    // spaces (a word wider than the box breaks between characters). Height 0: as tall as the text.
    float boxWidth = 0;
    float boxHeight = 0;
    TextHAlign hAlign = TextHAlign::Center;
    TextVAlign vAlign = TextVAlign::Center;
    std::uint8_t color[4] = {255, 255, 255, 255};
    bool stroke = false;  // an outline of strokeWidth points drawn around every glyph
    std::uint8_t strokeColor[4] = {0, 0, 0, 255};
    float strokeWidth = 0;
};

// Pixels top row first, 4 bytes per pixel in the order red, green, blue, alpha (straight alpha).
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Renders `utf8` with `style`. The image is the box when one is given, else exactly the text
    // (its lines, plus the stroke on every side). False, with a reason in *error, when the font
    // cannot be opened or rendering fails; `out` is then empty.
    virtual bool rasterize(const std::string& utf8, const TextStyle& style, TextImage& out,
                           std::string* error) = 0;
};

// Takes ownership; null removes the rasteriser.
void setTextRasterizer(std::unique_ptr<TextRasterizer> rasterizer);
// The installed rasteriser, or null.
TextRasterizer* textRasterizer();

}  // namespace engine
