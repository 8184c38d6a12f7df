/*
 * Installs the browser image decoder and text rasterizer where none is set yet, and passes font
 * loading and readiness checks to the canvas text code.
 */
#include "engine/web/Backends.h"

#include <memory>

#include "CanvasText.h"
#include "StbImageDecoder.h"

namespace engine::web {

void installBackends() {
    if (!imageDecoder()) setImageDecoder(std::make_unique<StbImageDecoder>());
    if (!textRasterizer()) setTextRasterizer(std::make_unique<CanvasText>());
}

void loadFonts(const std::string& fontDirectory) { loadCanvasFonts(fontDirectory); }

bool fontsReady() { return canvasFontsReady(); }

}  // namespace engine::web
