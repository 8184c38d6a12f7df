// Every test program of the game starts as its hosts do: the game's names and sizes, then the
// SDL backends (image decoding, text, render targets).
#include "AppIdentity.h"

#include <engine/sdl/Backends.h>

namespace {
const bool started = [] {
    AppIdentity::apply();
    engine::sdl::installBackends();
    return true;
}();
}  // namespace
