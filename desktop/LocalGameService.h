#pragma once
// The game service where the platform has none (the desktop): the leaderboards and achievements
// the game reports, kept in "gameservice.plist" in the writable directory.
//
//   Leaderboards: id → the best ten entries, best first: Score (integer), Date (seconds since
//                 the epoch, integer), Player (string). Equal scores keep the earlier one first.
//   Achievements: id → Date, the time it was first earned; a second report changes nothing.
//
// Every call reads the whole file and every change writes it whole, atomically, as the records
// are written. A file read whole that is not a property list is kept beside it as the records file
// is ("gameservice.plist.unreadable-N") and the service starts empty. A file the system fails to
// read (an I/O error) is kept as it is and never written over: the service plays on with the
// tables it last read or wrote, keeps new reports in memory, tells the player once, and writes
// them with the file's own entries once it reads again. GL thread only.
#include <cstdint>
#include <string>
#include <vector>

class LocalGameService {
public:
    static constexpr const char* kFileName = "gameservice.plist";
    static constexpr int kTableSize = 10;

    struct Entry {
        std::int64_t score = 0;
        std::int64_t date = 0;
        std::string player;
    };
    struct Earned {
        std::string id;
        std::int64_t date = 0;
    };

    static std::string path();

    // Keeps the score when it makes the table; returns its place (1 to 10), 0 when it did not
    // make it or could not be saved.
    static int reportScore(const std::string& leaderboard, std::int64_t score, const std::string& player,
                           std::int64_t date);
    // Keeps the achievement with its date unless it was earned before; true when newly kept.
    static bool reportAchievement(const std::string& id, std::int64_t date);

    static std::vector<Entry> leaderboard(const std::string& id);
    static std::vector<Earned> achievements();
    // The date an achievement was earned, 0 when it has not been.
    static std::int64_t earnedDate(const std::string& id);

    // The "KA_ReportScore" argument "leaderboard/--/score" split; false when it is malformed
    // (no separator, an empty id, a score that is not a whole decimal number).
    static bool parseScoreArgument(const std::string& argument, std::string* leaderboard,
                                   std::int64_t* score);
    // Now, from the engine clock, in whole seconds.
    static std::int64_t now();
};
