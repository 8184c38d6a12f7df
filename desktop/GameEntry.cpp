#include "GameEntry.h"

#include <map>

#include "Action.h"
#include "Classic.h"
#include "DemoApp.h"
#include "GameApp.h"
#include "GameStatus.h"
#include "engine/HostServices.h"

namespace desktop {
namespace {

using Factory = std::function<engine::Scene*(int stage)>;

// The screens built into this executable, by their --start names without the ":N" stage.
const std::map<std::string, Factory>& screenFactories() {
    static const std::map<std::string, Factory> factories = {
        {"classic",
         [](int) {
             GameStatus::getInstance()->isActionMode = false;
             return Classic::scene();
         }},
        {"action",
         [](int stage) {
             GameStatus::getInstance()->isActionMode = true;
             GameStatus::getInstance()->actionStage = stage;
             return Classic::scene();
         }},
        {"action-select", [](int) { return Action::scene(); }},
    };
    return factories;
}

// "action:12" -> ("action", 12); "menu" -> ("menu", 0). The command line checked the form.
std::pair<std::string, int> splitStart(const std::string& name) {
    size_t colon = name.find(':');
    if (colon == std::string::npos) return {name, 0};
    return {name.substr(0, colon), std::stoi(name.substr(colon + 1))};
}

}  // namespace

GameEntry gameEntry() {
    GameEntry entry;
    entry.create = []() -> std::unique_ptr<engine::Application> {
        auto [name, stage] = splitStart(engine::hostServices().startScreen());
        auto it = screenFactories().find(name);
        // The intro is not built in yet: its place is taken by the engine layer's demonstration.
        if (it == screenFactories().end()) return createDemoApp();
        Factory factory = it->second;
        GameApp::setFirstScene([factory, stage = stage] { return factory(stage); });
        return std::make_unique<GameApp>();
    };
    entry.offersScreen = [](const std::string& start) {
        return start == "intro" || screenFactories().count(splitStart(start).first) != 0;
    };
    return entry;
}

}  // namespace desktop
