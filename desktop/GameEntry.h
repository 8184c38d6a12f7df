#pragma once
// What the desktop host runs: how to make the application object and which first screens it has.
#include <functional>
#include <memory>
#include <string>

#include "engine/Application.h"

namespace desktop {

struct GameEntry {
    // Makes the application object (it becomes engine::Application::instance()).
    std::function<std::unique_ptr<engine::Application>()> create;
    // Whether the application can start at a screen named as --start names it.
    std::function<bool(const std::string&)> offersScreen;
    // Optional: called after each frame with its number, while the game still runs (tests and
    // tools read the game's state here).
    std::function<void(long frame)> afterFrame;
    // A file of the asset tree that lists every file the game needs (AssetTree.h); empty: any
    // folder will do.
    std::string assetManifest;
};

// The game built into this executable.
GameEntry gameEntry();

}  // namespace desktop
