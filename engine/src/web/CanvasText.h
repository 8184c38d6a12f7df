#pragma once
// The engine's text rasteriser on the page's Canvas 2D (see engine/web/Backends.h).
#include <string>

#include "engine/TextRasterizer.h"

namespace engine::web {

class CanvasText : public TextRasterizer {
public:
    bool rasterize(const std::string& utf8, const TextStyle& style, TextImage& out,
                   std::string* error) override;
};

void loadCanvasFonts(const std::string& fontDirectory);
bool canvasFontsReady();

}  // namespace engine::web
