#include "GameEntry.h"

#include "DemoApp.h"

namespace desktop {

GameEntry gameEntry() {
    GameEntry entry;
    entry.create = [] { return createDemoApp(); };
    // The demonstration has one scene; it stands for the first screen until the game is built in.
    entry.offersScreen = [](const std::string& name) { return name == "intro"; };
    return entry;
}

}  // namespace desktop
