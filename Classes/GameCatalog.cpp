#include "GameCatalog.h"

#include "Action.h"
#include "BrickBreak.h"
#include "BrickSelect.h"
#include "Classic.h"
#include "Controls.h"
#include "GameList.h"
#include "GameStatus.h"
#include "Help.h"
#include "Hexa.h"
#include "Intro.h"
#include "Menu.h"
#include "Option.h"
#include "_1010.h"

#include <vector>

namespace {

engine::Scene* classicScene(int) {
    GameStatus::getInstance()->isActionMode = false;
    return Classic::scene();
}

engine::Scene* actionStageScene(int stage) {
    GameStatus* status = GameStatus::getInstance();
    status->isActionMode = true;
    status->actionStage = stage;
    return Classic::scene();
}

// A new Hexa game from level 1.
engine::Scene* hexaScene(int) {
    GameStatus* status = GameStatus::getInstance();
    status->level = 1;
    status->score = 0;
    status->lineCount = 0;
    return Hexa::scene();
}

engine::Scene* actionSelectScene(int) {
    GameStatus::getInstance()->isActionMode = true;
    return Action::scene();
}

// The menu's game buttons: the four mode buttons in a 2 × 2 block around the Classic button (at
// the design centre, 30 units up), which they overlap and take touches before.
constexpr GameList::MenuLook kClassicButton{"bt_classic.png", "bt_classic_on.png", 320, 510, 0};
constexpr GameList::MenuLook kActionButton{"bt_action.png", "bt_action_on.png", 196, 606, 1};
constexpr GameList::MenuLook kHexaButton{"bt_hexa.png", "bt_hexa_on.png", 444, 606, 1};
constexpr GameList::MenuLook kBrickButton{"bt_burster.png", "bt_burster_on.png", 196, 416, 1};
constexpr GameList::MenuLook k1010Button{"bt_1010.png", "bt_1010_on.png", 444, 416, 1};

// Function statics: install() may run from another file's static initialiser.
const std::vector<GameList::Row>& games() {
    static const std::vector<GameList::Row> rows = {
        {"classic", "Classic", 0, 0, kSceneClassic, Menu::kClassic, &classicScene, true, true, "menu",
         kClassicButton},
        {"action", "Action", 1, 100, kSceneClassic, 0, &actionStageScene, true, true, "action-select"},
        {"hexa", "Hexa", 0, 0, kSceneHexa, Menu::kHexa, &hexaScene, true, false, "menu", kHexaButton},
        // The phone host's pause does not pause the brick breaker; leaving the foreground does.
        {"brick", "the brick breaker", 1, 150, kSceneBrickBreak, 0,
         [](int stage) { return BrickBreak::scene(stage); }, true, false, "brick-select"},
        // Nothing timed runs in 1010: the shell leaves it as it is when the app goes away.
        {"1010", "1010", 0, 0, kScene1010, Menu::k1010, [](int) { return _1010::scene(); }, false, false,
         "menu", k1010Button},
    };
    return rows;
}

const std::vector<GameList::Row>& screens() {
    static const std::vector<GameList::Row> rows = {
        {"intro", "the intro", 0, 0, kSceneIntro, 0, [](int) { return Intro::scene(); }, false, false,
         "menu"},
        {"menu", "the menu", 0, 0, kSceneMenu, 0, [](int) { return Menu::scene(); }},
        {"options", "the options", 0, 0, kSceneOption, 0, [](int) { return Option::scene(); }, false, false,
         "menu"},
        {"controls", "the controls page", 0, 0, kSceneControls, 0, [](int) { return Controls::scene(); },
         false, false, "options"},
        {"help", "the help", 0, 0, kSceneHelp, 0, [](int) { return Help::scene(); }, false, false, "menu"},
        {"action-select", "the Action stage select", 0, 0, kSceneActionSelect, Menu::kAction,
         &actionSelectScene, false, false, "menu", kActionButton},
        {"brick-select", "the brick stage select", 0, 0, kSceneBrickSelect, Menu::kBurster,
         [](int) { return BrickSelect::scene(); }, false, false, "menu", kBrickButton},
    };
    return rows;
}

const std::vector<GameList::Row>& unbuilt() {
    static const std::vector<GameList::Row> rows = {};
    return rows;
}

}  // namespace

void GameCatalog::install() { GameList::install(&games(), &screens(), &unbuilt()); }
