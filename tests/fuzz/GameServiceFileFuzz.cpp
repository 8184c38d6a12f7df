// The rankings file "gameservice.plist" through the local game service's own load and save:
// whatever the file holds, a report is kept or refused by the table's rules, and the file left
// behind reads as a dictionary whose every table is in order and at most ten long.
#include "FuzzSupport.h"

#include "LocalGameService.h"

#include <engine/FileUtils.h>
#include <engine/PropertyList.h>
#include <engine/Value.h>

#include <climits>
#include <filesystem>
#include <fstream>

namespace {

void requireInOrder(const std::vector<LocalGameService::Entry>& table) {
    fuzz::require(table.size() <= size_t(LocalGameService::kTableSize), "a table holds at most ten");
    for (size_t i = 1; i < table.size(); ++i)
        fuzz::require(table[i - 1].score > table[i].score ||
                          (table[i - 1].score == table[i].score && table[i - 1].date <= table[i].date),
                      "a table is best first, ties by date");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = fuzz::setUpEngine();
    std::filesystem::remove_all(root + "data");
    std::filesystem::create_directories(root + "data");
    {
        std::ofstream out(LocalGameService::path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The ids the game reports, and whatever ids the file itself holds.
    std::vector<std::string> boards = {"board"};
    if (engine::Dictionary* all = engine::PropertyList::readDictionary(LocalGameService::path()))
        if (engine::Dictionary* held = all->dictionaryForKey("Leaderboards"))
            for (const std::string& id : held->allKeys()) boards.push_back(id);
    for (const std::string& id : boards) requireInOrder(LocalGameService::leaderboard(id));
    LocalGameService::achievements();

    const std::vector<LocalGameService::Entry> before = LocalGameService::leaderboard("board");
    const std::int64_t top = before.empty() ? 0 : before.front().score;
    const std::int64_t better = top < INT64_MAX ? top + 1 : top;
    const int place = LocalGameService::reportScore("board", better, "fuzz", 1);
    if (better > top || before.empty()) fuzz::require(place == 1, "a better score takes the first place");
    LocalGameService::reportScore("board", INT64_MIN, "low", INT64_MAX);
    bool earned = false;
    for (const LocalGameService::Earned& e : LocalGameService::achievements())
        earned |= e.id == "fuzz_achievement";
    fuzz::require(LocalGameService::reportAchievement("fuzz_achievement", 7) != earned,
                  "an achievement is kept once");

    bool ok = false;
    engine::PropertyList::readDictionary(LocalGameService::path(), &ok);
    fuzz::require(ok, "the file left behind reads as a dictionary");
    for (const std::string& id : boards) requireInOrder(LocalGameService::leaderboard(id));
    fuzz::require(LocalGameService::leaderboard("board").front().score == better, "the new best stays first");
    fuzz::drainPool();
    return 0;
}
