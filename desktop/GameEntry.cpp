#include "GameEntry.h"

#include "AppSettings.h"
#include "GameApp.h"
#include "GameCatalog.h"
#include "GameList.h"
#include "GameStatus.h"
#include "Menu.h"
#include "engine/HostServices.h"

namespace desktop {

GameEntry gameEntry() {
    GameCatalog::install();
    GameEntry entry;
    entry.create = []() -> std::unique_ptr<engine::Application> {
        const GameList::Start start = GameList::parseStart(engine::hostServices().startScreen());
        if (start.built() && start.row->sceneTag != kSceneIntro) {
            GameApp::setFirstScene([start] {
                // What the skipped intro and menu would have set on the way to this screen.
                GameStatus::getInstance()->bannerLinkUrl = AppSettings::get().defaultStorePage;
                Menu::loadOptionSwitches();
                return start.row->makeScene(start.stage);
            });
        }
        return std::make_unique<GameApp>();
    };
    // The screens built into this executable; the other names the command line knows are games
    // this build does not hold, which the host refuses.
    entry.offersScreen = [](const std::string& start) { return GameList::parseStart(start).built(); };
    // Written by the asset generator: every file of the tree.
    entry.assetManifest = "manifest.txt";
    return entry;
}

}  // namespace desktop
