#pragma once
// The browser's backends of the engine core's interfaces (built with emscripten only). A host
// calls installBackends() once at start-up, before the first texture or label, and
// installBrowserAudio() once the page may make sound.
//
//   - Images: stb_image, PNG and JPEG only (what the game ships and the promotion server sends),
//     into straight-alpha RGBA; the size check reads the header first, as on the desktop.
//   - Text: the page's Canvas 2D with the game's TrueType files loaded as FontFaces
//     (loadFonts()), laid out as the desktop lays it out (lines wrapped at spaces, a word wider
//     than the box broken between characters, the outline drawn under the fill). A glyph the
//     game's fonts lack (a typed name's) comes from the browser's own fonts.
//   - Sound: Web Audio (BrowserAudio.h).
#include <string>

namespace engine::web {

void installBackends();

// Starts loading every .ttf under `fontDirectory` (a folder of the emscripten file system) as a
// FontFace. Labels drawn before fontsReady() is true would take a fallback font.
void loadFonts(const std::string& fontDirectory);
// True once every font started by loadFonts() has loaded or failed (a failed one is logged).
bool fontsReady();

}  // namespace engine::web
