#include "GameEntry.h"

#include <map>

#include "DemoApp.h"
#include "engine/HostServices.h"

// The game's screens as they are built into Classes/: a --start name is offered only when its
// screen exists in this build.
#if __has_include("GameApp.h")
#include "GameApp.h"
#include "GameStatus.h"
#define TESSEL_HAVE_GAME_APP 1
#endif
#if __has_include("Intro.h")
#include "Intro.h"
#define TESSEL_HAVE_INTRO_SCREEN 1
#endif
#if __has_include("Menu.h")
#include "Menu.h"
#define TESSEL_HAVE_MENU_SCREEN 1
#endif
#if __has_include("Option.h")
#include "Option.h"
#define TESSEL_HAVE_OPTION_SCREEN 1
#endif
#if __has_include("Help.h")
#include "Help.h"
#define TESSEL_HAVE_HELP_SCREEN 1
#endif
#if __has_include("Classic.h")
#include "Classic.h"
#define TESSEL_HAVE_CLASSIC_SCREEN 1
#endif
#if __has_include("Action.h")
#include "Action.h"
#define TESSEL_HAVE_ACTION_SCREEN 1
#endif
#if __has_include("Hexa.h")
#include "Hexa.h"
#define TESSEL_HAVE_HEXA_SCREEN 1
#endif
#if __has_include("BrickSelect.h")
#include "BrickSelect.h"
#define TESSEL_HAVE_BRICK_SELECT_SCREEN 1
#endif
#if __has_include("BrickBreak.h")
#include "BrickBreak.h"
#define TESSEL_HAVE_BRICK_SCREEN 1
#endif
#if __has_include("_1010.h")
#include "_1010.h"
#define TESSEL_HAVE_1010_SCREEN 1
#endif

namespace desktop {
namespace {

#if defined(TESSEL_HAVE_GAME_APP) && defined(TESSEL_HAVE_INTRO_SCREEN)
using Factory = std::function<engine::Scene*(int stage)>;

// Start names without the ":N" stage, to their scene factories.
std::map<std::string, Factory> screenFactories() {
    std::map<std::string, Factory> f;
    f["intro"] = [](int) { return Intro::scene(); };
#ifdef TESSEL_HAVE_MENU_SCREEN
    f["menu"] = [](int) { return Menu::scene(); };
#endif
#ifdef TESSEL_HAVE_OPTION_SCREEN
    f["options"] = [](int) { return Option::scene(); };
#endif
#ifdef TESSEL_HAVE_HELP_SCREEN
    f["help"] = [](int) { return Help::scene(); };
#endif
#ifdef TESSEL_HAVE_CLASSIC_SCREEN
    f["classic"] = [](int) {
        GameStatus::getInstance()->isActionMode = false;
        return Classic::scene();
    };
    f["action"] = [](int stage) {
        GameStatus::getInstance()->isActionMode = true;
        GameStatus::getInstance()->actionStage = stage;
        return Classic::scene();
    };
#endif
#ifdef TESSEL_HAVE_ACTION_SCREEN
    f["action-select"] = [](int) { return Action::scene(); };
#endif
#ifdef TESSEL_HAVE_HEXA_SCREEN
    f["hexa"] = [](int) { return Hexa::scene(); };
#endif
#ifdef TESSEL_HAVE_BRICK_SELECT_SCREEN
    f["brick-select"] = [](int) { return BrickSelect::scene(); };
#endif
#ifdef TESSEL_HAVE_BRICK_SCREEN
    f["brick"] = [](int stage) { return BrickBreak::scene(stage); };
#endif
#ifdef TESSEL_HAVE_1010_SCREEN
    f["1010"] = [](int) { return _1010::scene(); };
#endif
    return f;
}

// "action:12" -> ("action", 12); "menu" -> ("menu", 0). The command line checked the form.
std::pair<std::string, int> splitStart(const std::string& name) {
    size_t colon = name.find(':');
    if (colon == std::string::npos) return {name, 0};
    return {name.substr(0, colon), std::stoi(name.substr(colon + 1))};
}
#endif

}  // namespace

GameEntry gameEntry() {
    GameEntry entry;
#if defined(TESSEL_HAVE_GAME_APP) && defined(TESSEL_HAVE_INTRO_SCREEN)
    entry.create = []() -> std::unique_ptr<engine::Application> {
        auto [name, stage] = splitStart(engine::hostServices().startScreen());
        if (name != "intro") {
            auto factories = screenFactories();
            Factory factory = factories.at(name);
            GameApp::setFirstScene([factory, stage = stage] { return factory(stage); });
        }
        return std::make_unique<GameApp>();
    };
    entry.offersScreen = [](const std::string& start) {
        return screenFactories().count(splitStart(start).first) != 0;
    };
#else
    // Until the game's first screen is built in, the host shows the engine layer's demonstration.
    entry.create = [] { return createDemoApp(); };
    entry.offersScreen = [](const std::string& name) { return name == "intro"; };
#endif
    return entry;
}

}  // namespace desktop
