// The game list is the one table of screens: every "--start" name builds its screen under the
// row's tag, the menu's buttons open the games they name, and the shell's background pause follows
// each row's flag.
#include "Action.h"
#include "FlowFixture.h"
#include "GameApp.h"
#include "GameEntry.h"
#include "GameList.h"
#include "Help.h"
#include "Intro.h"
#include "Menu.h"
#include "Option.h"
#include "_1010.h"

#include <engine/Log.h>

#include <map>

namespace flow {
namespace {

struct StartCase {
    const char* start;
    int tag;
    bool actionMode;  // what the Classic layer reads when it is built
    int actionStage;  // 0: not checked
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.start; }

class StartNames : public ClassicFlow, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartNames, BuildTheirScreenUnderTheRowsTag) {
    const StartCase& c = GetParam();
    status().isActionMode = !c.actionMode;
    const GameList::Start start = GameList::parseStart(c.start);
    ASSERT_TRUE(start.built()) << c.start;
    EXPECT_EQ(start.row->sceneTag, c.tag);
    EXPECT_TRUE(desktop::gameEntry().offersScreen(c.start));
    h.runScene(start.row->makeScene(start.stage));
    engine::Node* layer = h.scene()->getChildByTag(c.tag);
    ASSERT_NE(layer, nullptr) << c.start;
    if (c.tag == kSceneClassic) {
        ASSERT_NE(dynamic_cast<Classic*>(layer), nullptr);
        EXPECT_EQ(status().isActionMode, c.actionMode);
        EXPECT_EQ(game()->board().isActionMode(), c.actionMode);
    }
    if (c.tag == kScene1010) EXPECT_NE(dynamic_cast<_1010*>(layer), nullptr);
    if (c.actionStage) EXPECT_EQ(status().actionStage, c.actionStage);
}

INSTANTIATE_TEST_SUITE_P(
    Built, StartNames,
    ::testing::Values(StartCase{"classic", kSceneClassic, false, 0},
                      StartCase{"action:1", kSceneClassic, true, 1},
                      StartCase{"action:100", kSceneClassic, true, 100},
                      StartCase{"action-select", kSceneActionSelect, true, 0},
                      StartCase{"1010", kScene1010, false, 0}, StartCase{"intro", kSceneIntro, false, 0},
                      StartCase{"menu", kSceneMenu, false, 0}, StartCase{"options", kSceneOption, false, 0},
                      StartCase{"help", kSceneHelp, false, 0}, StartCase{"hexa", kSceneHexa, false, 0}),
    [](const auto& info) {
        std::string name = info.param.start;
        for (char& ch : name)
            if (ch == ':' || ch == '-') ch = '_';
        return name;
    });

// Every row of both tables answers to its own name (and stage range), and to nothing else.
TEST(GameListRows, EveryRowIsFoundByItsNameAndStagesAndNoOtherForm) {
    for (const std::vector<GameList::Row>* table :
         {&GameList::games(), &GameList::screens(), &GameList::unbuilt()}) {
        for (const GameList::Row& row : *table) {
            const std::string name = row.name;
            if (row.hasStages()) {
                for (int stage : {row.firstStage, row.lastStage}) {
                    const GameList::Start s = GameList::parseStart(name + ":" + std::to_string(stage));
                    EXPECT_EQ(s.row, &row) << name << ":" << stage;
                    EXPECT_EQ(s.stage, stage);
                }
                EXPECT_EQ(GameList::parseStart(name).row, nullptr) << name << " wants a stage";
                EXPECT_EQ(GameList::parseStart(name + ":" + std::to_string(row.lastStage + 1)).row, nullptr);
                EXPECT_EQ(GameList::parseStart(name + ":" + std::to_string(row.firstStage - 1)).row, nullptr);
                EXPECT_EQ(GameList::parseStart(name + ":+1").row, nullptr);
            } else {
                EXPECT_EQ(GameList::parseStart(name).row, &row) << name;
                EXPECT_EQ(GameList::parseStart(name + ":1").row, nullptr) << name << " takes no stage";
            }
            EXPECT_NE(GameList::startNames().find(name), std::string::npos) << name;
        }
    }
}

// Names kept for games not in this build: known to the command line, refused by the host.
TEST(GameListRows, UnbuiltGamesAreKnownButNotOffered) {
    for (const GameList::Row& unbuiltRow : GameList::unbuilt()) {
        const char* name = unbuiltRow.name;
        const GameList::Start s = GameList::parseStart(name);
        ASSERT_NE(s.row, nullptr) << name;
        EXPECT_FALSE(s.built()) << name;
        EXPECT_FALSE(desktop::gameEntry().offersScreen(name)) << name;
    }
}

class MenuButtons : public ClassicFlow {};

// Each built game's menu button opens the scene of its row; an unbuilt game's button is refused
// with one log line naming it and leaves the menu where it is.
TEST_F(MenuButtons, OpenTheirGameOrAreRefusedWithOneLine) {
    std::vector<const GameList::Row*> rows;
    for (const std::vector<GameList::Row>* table :
         {&GameList::games(), &GameList::screens(), &GameList::unbuilt()})
        for (const GameList::Row& row : *table)
            if (row.menuButton) rows.push_back(&row);
    for (int button : {Menu::kClassic, Menu::kAction, Menu::kHexa, Menu::kBurster, Menu::k1010})
        EXPECT_NE(GameList::rowForMenuButton(button), nullptr) << "button " << button;

    for (const GameList::Row* row : rows) {
        SCOPED_TRACE(row->name);
        h.runScene(Menu::scene());
        h.step(2);
        auto* menu = dynamic_cast<Menu*>(h.scene()->getChildByTag(kSceneMenu));
        ASSERT_NE(menu, nullptr);
        engine::Node* button = menu->designRoot->getChildByTag(row->menuButton);
        ASSERT_NE(button, nullptr);
        h.clearLog();
        menu->callbackClick(button);
        if (row->makeScene) {
            ASSERT_TRUE(h.stepUntil(
                [&] { return h.scene()->getChildByTag(row->sceneTag) && !h.director().isInTransition(); },
                60));
            if (row->sceneTag == kSceneClassic) EXPECT_FALSE(status().isActionMode);
        } else {
            h.step(30);
            EXPECT_NE(h.scene()->getChildByTag(kSceneMenu), nullptr);
            int lines = 0;
            for (const std::string& line : h.logLines())
                if (line.find("is not part of this build") != std::string::npos) {
                    ++lines;
                    EXPECT_NE(line.find(row->title), std::string::npos) << line;
                }
            EXPECT_EQ(lines, 1);
        }
    }
}

struct AutoPauseCase {
    const char* start;
    bool rowSaysPause;
};

void PrintTo(const AutoPauseCase& c, std::ostream* os) {
    *os << c.start << (c.rowSaysPause ? " pauses" : " does not");
}

class AutoPause : public ClassicFlow, public ::testing::WithParamInterface<AutoPauseCase> {};

// The shell's background pause opens the pause menu only for a game whose row asks for it.
TEST_P(AutoPause, FollowsTheRowOfTheRunningGame) {
    const AutoPauseCase& c = GetParam();
    dealLinesOfThree();
    std::vector<GameList::Row> rows = GameList::games();
    for (GameList::Row& row : rows) row.pausesOnBackground = c.rowSaysPause;
    const GameList::Start start = GameList::parseStart(c.start);
    h.runScene(start.row->makeScene(start.stage));
    h.step(kClassicStartFrames);
    ASSERT_TRUE(status().isBlockActive);
    GameApp::pauseRunningGame(rows);
    EXPECT_EQ(status().isPaused, c.rowSaysPause);
    EXPECT_EQ(overlayChild(Classic::kTagResume) != nullptr, c.rowSaysPause);
    EXPECT_EQ(h.director().isPaused(), c.rowSaysPause);
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoPause,
                         ::testing::Values(AutoPauseCase{"classic", true}, AutoPauseCase{"classic", false},
                                           AutoPauseCase{"action:3", true},
                                           AutoPauseCase{"action:3", false}));

// The rows as built: both Classic modes, Hexa and the brick breaker pause on going to the
// background, and only the Classic layer on the phone host's own pause; 1010, which runs nothing
// timed, and the screens that are not games are never paused.
TEST_F(AutoPause, BuiltGamesPauseAndOtherScreensNever) {
    // Name: pauses on going to the background, pauses on the host's pause.
    const std::map<std::string, std::pair<bool, bool>> pauses = {{"classic", {true, true}},
                                                                 {"action", {true, true}},
                                                                 {"hexa", {true, false}},
                                                                 {"brick", {true, false}},
                                                                 {"1010", {false, false}}};
    std::vector<const GameList::Row*> never;
    for (const GameList::Row& row : GameList::games()) {
        ASSERT_TRUE(pauses.count(row.name)) << row.name;
        EXPECT_EQ(row.pausesOnBackground, pauses.at(row.name).first) << row.name;
        EXPECT_EQ(row.pausesOnHostPause, pauses.at(row.name).second) << row.name;
        if (!row.pausesOnBackground) never.push_back(&row);
    }
    for (const GameList::Row& row : GameList::screens()) never.push_back(&row);
    for (const GameList::Row* rowPtr : never) {
        const GameList::Row& row = *rowPtr;
        h.runScene(row.makeScene(0));
        h.step(2);
        GameApp::pauseRunningGame();
        EXPECT_FALSE(status().isPaused) << row.name;
        EXPECT_FALSE(h.director().isPaused()) << row.name;
    }
}

}  // namespace
}  // namespace flow
