// Every test program of the game starts as its hosts do: the game's names and sizes and its game
// list, then the SDL backends (image decoding, text, render targets), then the desktop's bridge
// where the desktop is built (commands, game service and panels as the desktop host has them).
#include "AppIdentity.h"
#include "GameCatalog.h"

#include <engine/sdl/Backends.h>

#ifdef TESSEL_HARNESS_DESKTOP
#include "DesktopBridge.h"
#endif

namespace {
const bool started = [] {
    AppIdentity::apply();
    GameCatalog::install();
    engine::sdl::installBackends();
#ifdef TESSEL_HARNESS_DESKTOP
    HostBridge::install(&DesktopBridge::instance());
#endif
    return true;
}();
}  // namespace
