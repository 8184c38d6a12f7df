// The records file through the game's own load and save: whatever "gamedata.plist" holds, the
// game starts, keeps a new record, and leaves a complete file behind (the old bytes set aside
// when they could not be read).
#include "FuzzSupport.h"

#include "GameRecords.h"

#include <engine/FileUtils.h>
#include <engine/PropertyList.h>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = fuzz::setUpEngine();
    static const bool defaults = [&] {
        std::ofstream(root + "assets/gamedata.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>BestScore</key><string>0</string></dict></plist>\n";
        return true;
    }();
    (void)defaults;
    std::filesystem::remove_all(root + "data");
    std::filesystem::create_directories(root + "data");
    {
        std::ofstream out(GameRecords::path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fuzz::require(GameRecords::initUserData(), "the records file is written at start");
    const int best = GameRecords::bestScore();
    const int grade = GameRecords::actionGrade(7);
    const double time = GameRecords::actionBestTime(7);
    GameRecords::countActionStages(1);
    if (best < 2000000000) fuzz::require(GameRecords::saveBestScore(best + 1), "a better score is kept");
    GameRecords::saveActionResult(7, grade < 3 ? grade + 1 : 3, time > 1 ? time - 1 : 30.0);
    GameRecords::saveBrickGrade(150, 3);
    bool ok = false;
    engine::Dictionary* written = engine::PropertyList::readDictionary(GameRecords::path(), &ok);
    fuzz::require(ok, "the file left behind reads as a dictionary");
    // Every stage has its entry (one of another kind stays as the file had it; it reads as 0).
    for (int i = 1; i <= GameRecords::kActionStages; ++i)
        fuzz::require(written->hasKey(GameRecords::actionKey(i)), "every Action stage is there");
    for (int i = 1; i <= GameRecords::kBrickStages; ++i)
        fuzz::require(written->hasKey(GameRecords::brickKey(i)), "every brick stage is there");
    fuzz::require(written->dictionaryForKey(GameRecords::actionKey(7)) != nullptr,
                  "a stage written is a dictionary");
    fuzz::drainPool();
    return 0;
}
