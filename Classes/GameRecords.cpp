#include "GameRecords.h"

#include "KaUtil.h"
#include "KnownFile.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/PropertyList.h>
#include <engine/Value.h>


namespace {

// These strings are the file's format: with one renamed, an existing file would read as 0 under
// the new name. BestScore also serves defaultRecords() as the sign that the asset was usable.
constexpr const char* kBestScore = "BestScore";
constexpr const char* kBestScoreHexa = "BestScoreHexa";
constexpr const char* kGrade = "Grade";
constexpr const char* kBestTime = "BestTime";

// Keeps the bytes of a records file we cannot read under a new name beside it, so that the fresh
// file written next does not destroy what may still be recovered by hand.
bool moveAside(const std::string& path, const std::string& why) {
    std::string error;
    const std::string target =
        engine::FileUtils::setAside(path, ".unreadable", engine::FileUtils::kKeptUnreadableCopies, &error);
    if (target.empty()) {
        engine::logError("%s cannot be read (%s) and cannot be moved aside (%s); records not written",
                         path.c_str(), why.c_str(), error.c_str());
        return false;
    }
    engine::logError("%s cannot be read (%s): kept as %s, starting from the default records", path.c_str(),
                     why.c_str(), target.c_str());
    return true;
}

// The default records among the assets, or a minimal one when the assets lack it.
engine::Dictionary* defaultRecords() {
    auto& files = engine::FileUtils::instance();
    const std::string text =
        files.getStringFromFile(GameRecords::kFileName, engine::FileUtils::kMaxDataFileBytes);
    engine::Dictionary* records = engine::PropertyList::parseDictionary(text);
    // An empty text and a damaged asset both show up here as an absent best score. Only the empty
    // one is logged; an asset with other entries keeps them and just gains this key.
    if (!records->hasKey(kBestScore)) {
        if (text.empty()) engine::logError("default %s missing from the assets", GameRecords::kFileName);
        records->setString("0", kBestScore);
    }
    return records;
}

// Adds an empty record ("Grade" "0", and "BestTime" "0" for timed stages) under every stage key
// 1..count that is absent.
void addMissingStages(engine::Dictionary* records, int count, std::string (*keyFor)(int), bool timed) {
    for (int i = 1; i <= count; ++i) {
        const std::string key = keyFor(i);
        // Tests only that the key is there, so a value that is not a dictionary stays;
        // stageEntry() replaces it when a result for that stage comes in.
        if (records->hasKey(key)) continue;
        engine::Dictionary* stage = engine::Dictionary::create();
        if (timed) stage->setString("0", kBestTime);
        stage->setString("0", kGrade);
        records->setObject(stage, key);
    }
}

bool isStage(int stage, int count) { return stage >= 1 && stage <= count; }

// The stage's dictionary; a value of another kind under the stage's key (hand-edited file) is
// replaced by an empty stage so that the new record can be kept.
engine::Dictionary* stageEntry(engine::Dictionary* records, const std::string& key) {
    engine::Dictionary* entry = records->dictionaryForKey(key);
    if (entry == nullptr) {
        entry = engine::Dictionary::create();
        // The entry goes into `records` before the caller edits it, so the edits are part of what
        // write() saves.
        records->setObject(entry, key);
    }
    return entry;
}

int gradeIn(engine::Dictionary* records, const std::string& key) {
    engine::Dictionary* entry = records->dictionaryForKey(key);
    return entry ? entry->intForKey(kGrade, 0) : 0;
}

// What the game knows of the records, for when the file cannot be read.
KnownFile& known() {
    static KnownFile k("records");
    return k.at(GameRecords::path());
}

void remember(engine::Dictionary* records, bool unsaved) { known().remember(records, unsaved); }

engine::Dictionary* remembered() { return known().remembered(); }

int intIn(engine::Dictionary* d, const char* key) { return d ? d->intForKey(key, 0) : 0; }
double timeIn(engine::Dictionary* d) { return d ? d->doubleForKey(kBestTime, 0) : 0; }

// Carries every record of `from` that is better than the one in `into` over to it: higher scores
// and grades, lower best times.
void keepBetter(engine::Dictionary* into, engine::Dictionary* from) {
    for (const char* key : {kBestScore, kBestScoreHexa})
        if (from->hasKey(key) && intIn(from, key) > intIn(into, key))
            into->setString(std::to_string(intIn(from, key)), key);
    auto stages = [&](int count, std::string (*keyFor)(int), bool timed) {
        for (int i = 1; i <= count; ++i) {
            engine::Dictionary* theirs = from->dictionaryForKey(keyFor(i));
            if (!theirs) continue;
            engine::Dictionary* ours = stageEntry(into, keyFor(i));
            if (intIn(theirs, kGrade) > intIn(ours, kGrade))
                ours->setString(std::to_string(intIn(theirs, kGrade)), kGrade);
            const double time = timeIn(theirs);
            if (timed && time > 0 && (timeIn(ours) == 0 || time < timeIn(ours)))
                ours->setString(KaUtil::string_format("%f", time), kBestTime);
        }
    };
    stages(GameRecords::kActionStages, &GameRecords::actionKey, true);
    stages(GameRecords::kBrickStages, &GameRecords::brickKey, false);
}

// The records as they stand: the file's, with the results it lacks; when the file cannot be read
// (after PropertyList::load's retries), what is known, and the player is told once.
engine::Dictionary* current(engine::PropertyList::Load* status) {
    const std::string file = GameRecords::path();
    engine::PropertyList::Loaded read = engine::PropertyList::load(file);
    *status = read.status;
    KnownFile& k = known();
    switch (read.status) {
        case engine::PropertyList::Load::Loaded:
            k.readWhole();
            if (k.unsaved()) keepBetter(read.dictionary, k.remembered());
            k.remember(read.dictionary, k.unsaved());
            return read.dictionary;
        case engine::PropertyList::Load::Unreadable: k.reportUnreadable(read.error); return k.remembered();
        case engine::PropertyList::Load::Missing:
        case engine::PropertyList::Load::Damaged: break;  // a writer sets a damaged file aside
    }
    return k.unsaved() ? k.remembered() : read.dictionary;
}

}  // namespace

bool GameRecords::setAside(const std::string& path, const std::string& why) { return moveAside(path, why); }

std::string GameRecords::path() { return engine::FileUtils::instance().getWritablePath() + kFileName; }

std::string GameRecords::actionKey(int stage) { return KaUtil::string_format("stage - %02d", stage); }

std::string GameRecords::brickKey(int stage) { return KaUtil::string_format("brick_stage - %02d", stage); }

engine::Dictionary* GameRecords::load() {
    engine::PropertyList::Load status;
    return current(&status);
}

engine::Dictionary* GameRecords::loadComplete(bool* writable) {
    const std::string file = path();
    engine::Dictionary* records = nullptr;
    *writable = true;
    auto& files = engine::FileUtils::instance();
    std::uint64_t size = 0;
    if (files.isLargerThan(file, engine::FileUtils::kMaxDataFileBytes, &size)) {
        // Gigabytes of records are damage, not records: never read them (one line says so).
        if (!moveAside(file, std::to_string(size) + " bytes, more than a records file may have"))
            return nullptr;
    } else {
        engine::PropertyList::Load status;
        records = current(&status);
        if (status == engine::PropertyList::Load::Unreadable) {
            *writable = false;  // never write over a file that may be fine
        } else if (status == engine::PropertyList::Load::Damaged ||
                   (status == engine::PropertyList::Load::Loaded && records->count() == 0)) {
            // Only a file read whole that holds no records is set aside.
            if (!moveAside(file, status == engine::PropertyList::Load::Damaged
                                     ? "not a readable property list"
                                     : "no records in it"))
                return nullptr;
            records = nullptr;
        } else if (records->count() == 0) {
            records = nullptr;
        }
    }
    if (records == nullptr) {
        records = defaultRecords();
        if (known().unsaved()) keepBetter(records, remembered());
    }

    addMissingStages(records, kActionStages, &GameRecords::actionKey, true);
    if (!records->hasKey(kBestScoreHexa)) records->setString("0", kBestScoreHexa);
    addMissingStages(records, kBrickStages, &GameRecords::brickKey, false);
    return records;
}

bool GameRecords::write(engine::Dictionary* records, bool writable) {
    if (!writable) {
        // Kept in memory for the rest of the run and written once the file reads again.
        remember(records, true);
        engine::logError("%s could not be read: this result is kept in memory, not written", path().c_str());
        return false;
    }
    if (engine::PropertyList::write(records, path())) {
        remember(records, false);
        return true;
    }
    remember(records, true);
    engine::logError("%s could not be written: the records of this run are not saved", path().c_str());
    return false;
}

bool GameRecords::initUserData() {
    bool writable = true;
    engine::Dictionary* records = loadComplete(&writable);
    if (records == nullptr) return false;
    // Written even when nothing was added: the bytes come out the same for a complete file.
    return write(records, writable);
}

bool GameRecords::createIfMissing() {
    if (engine::FileUtils::instance().isFileExist(path())) return true;
    engine::Dictionary* records = defaultRecords();
    if (known().unsaved()) keepBetter(records, remembered());  // results not yet on disk go with it
    return write(records, true);
}

int GameRecords::bestScore() { return load()->intForKey(kBestScore, 0); }

int GameRecords::bestScoreHexa() { return load()->intForKey(kBestScoreHexa, 0); }

int GameRecords::actionGrade(int stage) { return gradeIn(load(), actionKey(stage)); }

double GameRecords::actionBestTime(int stage) {
    engine::Dictionary* entry = load()->dictionaryForKey(actionKey(stage));
    return entry ? entry->doubleForKey(kBestTime, 0) : 0;
}

int GameRecords::brickGrade(int stage) { return gradeIn(load(), brickKey(stage)); }

namespace {

// Loads the file once for the whole table, where a call to actionGrade() per stage would load it
// 100 times. Stage numbers start at 1: the grade under "stage - 07" lands in index 6.
template <std::size_t Stages>
std::array<int, Stages> gradesOf(std::string (*key)(int)) {
    engine::Dictionary* records = GameRecords::load();
    std::array<int, Stages> grades{};
    for (std::size_t i = 0; i < Stages; ++i) grades[i] = gradeIn(records, key(static_cast<int>(i) + 1));
    return grades;
}

}  // namespace

std::array<int, GameRecords::kActionStages> GameRecords::actionGrades() {
    return gradesOf<kActionStages>(&GameRecords::actionKey);
}

std::array<int, GameRecords::kBrickStages> GameRecords::brickGrades() {
    return gradesOf<kBrickStages>(&GameRecords::brickKey);
}

int GameRecords::countActionStages(int minGrade) {
    int count = 0;
    for (int grade : actionGrades())
        if (grade >= minGrade) ++count;
    return count;
}

bool GameRecords::saveBestScore(int score) { return saveScore(kBestScore, score); }

bool GameRecords::saveBestScoreHexa(int score) { return saveScore(kBestScoreHexa, score); }

bool GameRecords::saveScore(const char* key, int score) {
    bool writable = true;
    engine::Dictionary* records = loadComplete(&writable);
    if (records == nullptr || score <= records->intForKey(key, 0)) return false;
    records->setString(std::to_string(score), key);
    return write(records, writable);
}

bool GameRecords::saveActionResult(int stage, int grade, double seconds) {
    if (!isStage(stage, kActionStages)) return false;
    bool writable = true;
    engine::Dictionary* records = loadComplete(&writable);
    if (records == nullptr) return false;
    engine::Dictionary* entry = stageEntry(records, actionKey(stage));
    bool improved = false;
    if (grade > entry->intForKey(kGrade, 0)) {
        entry->setString(std::to_string(grade), kGrade);
        improved = true;
    }
    const double stored = entry->doubleForKey(kBestTime, 0);
    if (grade > 0 && (stored == 0 || stored > seconds)) {
        entry->setString(KaUtil::string_format("%f", seconds), kBestTime);
        improved = true;
    }
    return improved && write(records, writable);
}

bool GameRecords::saveBrickGrade(int stage, int grade) {
    if (!isStage(stage, kBrickStages)) return false;
    bool writable = true;
    engine::Dictionary* records = loadComplete(&writable);
    if (records == nullptr) return false;
    engine::Dictionary* entry = stageEntry(records, brickKey(stage));
    if (grade <= entry->intForKey(kGrade, 0)) return false;
    entry->setString(std::to_string(grade), kGrade);
    return write(records, writable);
}
