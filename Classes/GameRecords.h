#pragma once
// The records file "gamedata.plist" in the writable directory: the Classic and Hexa best scores,
// one dictionary per Action stage ("stage - %02d": "Grade", "BestTime") and one per brick stage
// ("brick_stage - %02d": "Grade"). Every value is a decimal string. No screen parses the file
// itself: every reader here loads the whole file and every writer writes the whole file back,
// atomically, so a crash leaves the old or the new file. Nothing is cached between calls.
// GL thread only.
//
// A file read whole that yields no records (truncated, not a property list) is never overwritten:
// it is renamed to "gamedata.plist.unreadable-N" in the same folder (the newest few copies stay),
// logged, and a fresh file is started from the default records. A file of more than
// FileUtils::kMaxDataFileBytes counts as damaged too: a real one holds a few tens of kilobytes.
//
// A file the system fails to read (an I/O error, too many open files) is not damaged: after the
// retries of PropertyList::load the game plays on with the records it last read or wrote in this
// run (nothing, when it never read them), keeps new results beside them in memory, tells the
// player once (FileUtils::reportReadFailure) and never writes over the file. Once the file reads
// again, the better of each record from both is written.

#include <engine/Dictionary.h>

#include <array>
#include <string>

class GameRecords {
public:
    static constexpr const char* kFileName = "gamedata.plist";
    static constexpr int kActionStages = 100;
    static constexpr int kBrickStages = 150;

    // Writable directory + "gamedata.plist".
    static std::string path();
    // "stage - 07", "stage - 100"; "brick_stage - 07".
    static std::string actionKey(int stage);
    static std::string brickKey(int stage);

    // Creates the file from the default records when it is missing, adds every absent stage entry
    // and "BestScoreHexa", and writes it back (existing entries are never changed). Runs every
    // time the main menu enters the stage. False when the file could not be written (logged).
    static bool initUserData();

    // Screens that only show records: writes the default records to the file when there is no
    // file yet, and nothing otherwise. False when a missing file could not be written (logged).
    static bool createIfMissing();

    // The whole dictionary as the file holds it (autoreleased, never null; empty when missing).
    static engine::Dictionary* load();

    // Readers: a missing record reads as 0 (0 seconds = no best time yet).
    static int bestScore();
    static int bestScoreHexa();
    static int actionGrade(int stage);
    static double actionBestTime(int stage);
    static int brickGrade(int stage);
    // Every stage's grade in one read of the file: index 0 is stage 1.
    static std::array<int, kActionStages> actionGrades();
    static std::array<int, kBrickStages> brickGrades();
    // How many Action stages hold a grade of at least `minGrade`.
    static int countActionStages(int minGrade);

    // Writers: each changes the file only when its condition holds and returns whether it did.
    // A score is kept when greater than the stored one.
    static bool saveBestScore(int score);
    static bool saveBestScoreHexa(int score);
    // Grade kept when greater than the stored grade; the time (seconds) when the grade is above 0
    // and no time is stored yet or the stored one is greater.
    static bool saveActionResult(int stage, int grade, double seconds);
    static bool saveBrickGrade(int stage, int grade);

    // Keeps an unreadable file of ours under a new name beside it ("NAME.unreadable-N"), logged,
    // so that a fresh file does not destroy what may still be recovered. False when it could not
    // be moved (the caller must not write then).
    // `why` goes into the log line.
    static bool setAside(const std::string& path, const std::string& why = "not a readable property list");

private:
    // The file as writers see it: created and completed as initUserData does, not yet written.
    // `writable` false: the file could not be read and must not be written over.
    static engine::Dictionary* loadComplete(bool* writable);
    static bool write(engine::Dictionary* records, bool writable);
    static bool saveScore(const char* key, int score);
};
