/*
 * Holds the tables of startable games and screens, and finds their rows by start text or by menu
 * button. A row carries the function that builds its scene, and the builders for Classic, Action
 * and Hexa first write the mode, stage or counters into the shared GameStatus. Lookups return
 * pointers into static tables, so a row stays valid for the rest of the run.
 */
#include "GameList.h"

#include "Action.h"
#include "BrickBreak.h"
#include "BrickSelect.h"
#include "Classic.h"
#include "Controls.h"
#include "GameStatus.h"
#include "Help.h"
#include "Hexa.h"
#include "Intro.h"
#include "Menu.h"
#include "Option.h"
#include "_1010.h"

#include <charconv>

namespace {

// Classic and Action build the same scene and differ only in GameStatus, so the flag must be
// cleared here or an earlier Action game would leave it set.
engine::Scene* classicScene(int) {
    GameStatus::getInstance()->isActionMode = false;
    return Classic::scene();
}

engine::Scene* actionStageScene(int stage) {
    GameStatus* status = GameStatus::getInstance();
    // Mode and stage are written before the scene is created, so whatever it reads while being
    // built belongs to this start.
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

// A whole decimal number in [lo, hi]: no sign, spaces or trailing characters.
bool parseStage(const std::string& text, int lo, int hi, int& out) {
    // Six digits at most, so the value stays within 999999 and cannot overflow the int. Leading
    // zeros pass: "007" is 7.
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace

// Classic and Action share a scene tag, and GameApp::pauseRunningGame stops at the first row with
// that tag, so the Classic row's pause setting decides for both. A menu button of 0 means no
// button leads straight to the row.
const std::vector<GameList::Row>& GameList::games() {
    static const std::vector<Row> rows = {
        {"classic", "Classic", 0, 0, kSceneClassic, Menu::kClassic, &classicScene, true, true},
        {"action", "Action", 1, 100, kSceneClassic, 0, &actionStageScene, true, true},
        {"hexa", "Hexa", 0, 0, kSceneHexa, Menu::kHexa, &hexaScene, true, false},
        // The phone host's pause does not pause the brick breaker; leaving the foreground does.
        {"brick", "the brick breaker", 1, 150, kSceneBrickBreak, 0,
         [](int stage) { return BrickBreak::scene(stage); }, true, false},
        // Nothing timed runs in 1010: the shell leaves it as it is when the app goes away.
        {"1010", "1010", 0, 0, kScene1010, Menu::k1010, [](int) { return _1010::scene(); }, false, false},
    };
    return rows;
}

const std::vector<GameList::Row>& GameList::screens() {
    static const std::vector<Row> rows = {
        {"intro", "the intro", 0, 0, kSceneIntro, 0, [](int) { return Intro::scene(); }},
        {"menu", "the menu", 0, 0, kSceneMenu, 0, [](int) { return Menu::scene(); }},
        {"options", "the options", 0, 0, kSceneOption, 0, [](int) { return Option::scene(); }},
        {"controls", "the controls page", 0, 0, kSceneControls, 0, [](int) { return Controls::scene(); }},
        {"help", "the help", 0, 0, kSceneHelp, 0, [](int) { return Help::scene(); }},
        {"action-select", "the Action stage select", 0, 0, kSceneActionSelect, Menu::kAction,
         &actionSelectScene},
        {"brick-select", "the brick stage select", 0, 0, kSceneBrickSelect, Menu::kBurster,
         [](int) { return BrickSelect::scene(); }},
    };
    return rows;
}

const std::vector<GameList::Row>& GameList::unbuilt() {
    // Empty, yet the lookups and startNames walk it as well, so a row added here can be found at
    // once.
    static const std::vector<Row> rows = {};
    return rows;
}

GameList::Start GameList::parseStart(const std::string& text) {
    const std::size_t colon = text.find(':');
    const std::string name = text.substr(0, colon);
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()}) {
        for (const Row& row : *table) {
            // The colon must be there exactly when the row has stages: "action:12" gives stage 12,
            // while "action" and "classic:3" match nothing. Without a colon, substr takes the
            // whole text as the name.
            if (name != row.name || row.hasStages() != (colon != std::string::npos)) continue;
            Start start{&row, 0};
            if (row.hasStages() &&
                !parseStage(text.substr(colon + 1), row.firstStage, row.lastStage, start.stage))
                return {};
            // A stage that is empty, malformed or out of range, as in "action:101", has already
            // ended the search with an empty Start.
            return start;
        }
    }
    return {};
}

const GameList::Row* GameList::rowForMenuButton(int button) {
    // Several rows carry 0, so without this test button 0 would return the Action row.
    if (button == 0) return nullptr;
    for (const std::vector<Row>* table : {&games(), &screens(), &unbuilt()})
        for (const Row& row : *table)
            if (row.menuButton == button) return &row;
    return nullptr;
}

// Lists the screens before the games, with stage ranges written as in "action:1..100".
std::string GameList::startNames() {
    std::string text;
    for (const std::vector<Row>* table : {&screens(), &games(), &unbuilt()}) {
        for (const Row& row : *table) {
            if (!text.empty()) text += ", ";
            text += row.name;
            if (row.hasStages())
                text += ":" + std::to_string(row.firstStage) + ".." + std::to_string(row.lastStage);
        }
    }
    return text;
}
