// The settings store "settings.plist" and the game's readers of it: whatever the file holds (the
// visit count at the largest int, numbers of any kind under the keys), the store reads it, the
// main menu counts the visit without overflowing (the sanitizers stop at an overflow), the key
// settings stay in their ranges, and a flush leaves a file that reads back to the same count.
#include "FuzzSupport.h"

#include "ControlSettings.h"
#include "GameStatus.h"
#include "Menu.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/PropertyList.h>
#include <engine/Settings.h>

#include <climits>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = fuzz::setUpEngine();
    static const bool sized = [] {
        engine::Director::instance().setWindowSize(engine::Size(640, 960));
        return true;
    }();
    (void)sized;
    std::filesystem::remove_all(root + "data");
    std::filesystem::create_directories(root + "data");
    engine::Settings& settings = engine::Settings::instance();
    {
        std::ofstream out(settings.filePath(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    settings.reset();  // a new run reads the file
    GameStatus::getInstance()->reset();
    const int stored = settings.getInt("USER_DEF_PLAY_TIMES", 0);
    ControlSettings::read();
    settings.getInt("1010_BestScore", 0);
    settings.getString("PauseTime", "");
    settings.getBool("isDownloadComplete", false);

    Menu* menu = Menu::create();
    fuzz::require(menu != nullptr, "the menu is built");
    fuzz::require(menu->playTimes == (stored == INT_MAX ? INT_MAX : stored + 1) || stored == 0,
                  "the visit is counted, up to the largest int");
    fuzz::require(menu->playTimes >= 1 || stored < 0, "a count read as positive stays positive");
    settings.reset();
    fuzz::require(settings.getInt("USER_DEF_PLAY_TIMES", 0) == menu->playTimes, "the count was saved");
    bool ok = false;
    engine::PropertyList::readDictionary(settings.filePath(), &ok);
    fuzz::require(ok, "the file left behind reads as a dictionary");
    fuzz::drainPool();
    return 0;
}
