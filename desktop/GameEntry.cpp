#include "GameEntry.h"

#include <map>

#include "Action.h"
#include "AppSettings.h"
#include "Classic.h"
#include "GameApp.h"
#include "GameStatus.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Option.h"
#include "engine/HostServices.h"

namespace desktop {
namespace {

using Factory = std::function<engine::Scene*(int stage)>;

// The screens built into this executable, by their --start names without the ":N" stage. The
// other names the command line knows (hexa, brick-select, brick:N, 1010) are games this build
// does not hold; the host refuses them.
const std::map<std::string, Factory>& screenFactories() {
    static const std::map<std::string, Factory> factories = {
        {"intro", [](int) { return Intro::scene(); }},
        {"menu", [](int) { return Menu::scene(); }},
        {"options", [](int) { return Option::scene(); }},
        {"help", [](int) { return Help::scene(); }},
        {"classic",
         [](int) {
             GameStatus::getInstance()->isActionMode = false;
             return Classic::scene();
         }},
        {"action-select", [](int) { return Action::scene(); }},
        {"action",
         [](int stage) {
             GameStatus::getInstance()->isActionMode = true;
             GameStatus::getInstance()->actionStage = stage;
             return Classic::scene();
         }},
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
        if (it != screenFactories().end() && name != "intro") {
            Factory factory = it->second;
            GameApp::setFirstScene([factory, stage = stage] {
                // What the skipped intro and menu would have set on the way to this screen.
                GameStatus::getInstance()->bannerLinkUrl = AppSettings::get().defaultStorePage;
                Menu::loadOptionSwitches();
                return factory(stage);
            });
        }
        return std::make_unique<GameApp>();
    };
    entry.offersScreen = [](const std::string& start) {
        return screenFactories().count(splitStart(start).first) != 0;
    };
    return entry;
}

}  // namespace desktop
