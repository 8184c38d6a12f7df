// Every test program of the game starts as its hosts do: the game's names and sizes and its game
// list, then the SDL backends (image decoding, text, render targets).
#include "AppIdentity.h"
#include "GameCatalog.h"

#include <engine/sdl/Backends.h>

namespace {
const bool started = [] {
    AppIdentity::apply();
    GameCatalog::install();
    engine::sdl::installBackends();
    return true;
}();
}  // namespace
