/*
 * Keeps score tables and earned achievements in one property list on the local disk. Each report
 * loads the whole file, changes one section and writes everything back; the queries load it the
 * same way but write nothing. A KnownFile shared by all calls remembers the latest contents and
 * whether they still have to be saved. When a write fails or the file cannot be read, reports stay
 * there, and a later load that succeeds merges them in. A change must therefore go through load()
 * and write() as a pair.
 */
#include "LocalGameService.h"

#include "GameRecords.h"
#include "KaLib.h"
#include "KnownFile.h"
#include "PlayerName.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/PropertyList.h>
#include <engine/Value.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace {

// These keys are the file's layout: Leaderboards holds an array per table id, with Score, Date and
// Player in each entry; Achievements holds a dictionary per id with its Date. Renaming one hides
// what players have already saved.
constexpr const char* kLeaderboards = "Leaderboards";
constexpr const char* kAchievements = "Achievements";
constexpr const char* kScore = "Score";
constexpr const char* kDate = "Date";
constexpr const char* kPlayer = "Player";

// A number stored as text is accepted too; a missing value or one of another type counts as 0.
std::int64_t int64In(const engine::Dictionary* d, const char* key) {
    const engine::Ref* value = d->objectForKey(key);
    if (auto* n = dynamic_cast<const engine::Number*>(value)) return n->int64Value();
    if (auto* s = dynamic_cast<const engine::String*>(value)) return s->int64Value();
    return 0;
}

// What the service knows of the tables, for when the file cannot be read.
KnownFile& known() {
    // One object for the whole process, so what one call learns or fails to save is there for the
    // next.
    static KnownFile k("rankings");
    return k.at(LocalGameService::path());
}

void remember(engine::Dictionary* all, bool unsaved) { known().remember(all, unsaved); }

void keepUnsaved(engine::Dictionary* into, engine::Dictionary* from);

// The whole file, with the reports it lacks. A file read whole that is not a property list is set
// aside and the service starts empty; one the system fails to read (after PropertyList::load's
// retries) is kept as it is, the service plays on with what it knows, the player is told once and
// `writable` is false. Only a writer sets a damaged file aside; null when it could not (nothing
// may be written then).
engine::Dictionary* load(bool* writable, bool forWriting = true) {
    const std::string file = LocalGameService::path();
    engine::PropertyList::Loaded read = engine::PropertyList::load(file);
    KnownFile& k = known();
    *writable = true;
    switch (read.status) {
        case engine::PropertyList::Load::Loaded:
            k.readWhole();
            // Reports that never reached the disk are added to what was just read. The unsaved
            // mark is passed on unchanged in the next line, because the merge exists only in
            // memory until write() succeeds.
            if (k.unsaved()) keepUnsaved(read.dictionary, k.remembered());
            k.remember(read.dictionary, k.unsaved());
            return read.dictionary;
        // With no file, unsaved reports are all there is, so they take precedence over the empty
        // result of the read.
        case engine::PropertyList::Load::Missing: return k.unsaved() ? k.remembered() : read.dictionary;
        case engine::PropertyList::Load::Damaged:
            if (forWriting && !GameRecords::setAside(file)) return nullptr;
            return k.unsaved() ? k.remembered() : read.dictionary;
        case engine::PropertyList::Load::Unreadable: break;
    }
    *writable = false;
    k.reportUnreadable(read.error);
    return k.remembered();
}

// Queries pass `forWriting` as false, so looking at a table never moves a damaged file. A null
// becomes an empty dictionary, which lets callers look up a section without a test.
engine::Dictionary* loadForReading() {
    bool writable = true;
    engine::Dictionary* all = load(&writable, false);
    return all ? all : engine::Dictionary::create();
}

engine::Dictionary* section(engine::Dictionary* all, const char* key) {
    engine::Dictionary* d = all->dictionaryForKey(key);
    if (!d) {
        d = engine::Dictionary::create();
        all->setObject(d, key);
    }
    return d;
}

// Best first (equal scores: the earlier first), at most a table's size.
void sortAndCut(std::vector<LocalGameService::Entry>& entries) {
    // Scores 50 (date 3), 80 (date 9) and 50 (date 1) come out as 80, 50 (date 1), 50 (date 3).
    // Entries equal in both score and date keep their order, which needs the stable sort.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.score != b.score ? a.score > b.score : a.date < b.date;
    });
    // The test matters: resize() on a shorter table would fill it up with blank entries.
    if (entries.size() > size_t(LocalGameService::kTableSize)) entries.resize(LocalGameService::kTableSize);
}

std::vector<LocalGameService::Entry> entriesOf(const engine::Array* table) {
    std::vector<LocalGameService::Entry> entries;
    if (!table) return entries;
    for (engine::Ref* item : *table) {
        auto* d = dynamic_cast<engine::Dictionary*>(item);
        // Items that are not dictionaries are skipped, so one odd item does not cost the player
        // the rest of the table.
        if (!d) continue;
        entries.push_back(
            {int64In(d, kScore), int64In(d, kDate), PlayerName::clean(d->stringForKey(kPlayer))});
    }
    // The file may have been edited by hand: the order is restored, the table cut to size.
    sortAndCut(entries);
    return entries;
}

// True only when the contents reached the disk. In each other case they are remembered as unsaved,
// which is what makes the next load() carry them along.
bool write(engine::Dictionary* all, bool writable) {
    if (!writable) {
        remember(all, true);  // written once the file reads again
        return false;
    }
    if (engine::PropertyList::write(all, LocalGameService::path())) {
        remember(all, false);
        return true;
    }
    remember(all, true);
    engine::logError("%s could not be written: the rankings of this run are not saved",
                     LocalGameService::path().c_str());
    return false;
}

engine::Array* tableOf(const std::vector<LocalGameService::Entry>& entries) {
    engine::Array* table = engine::Array::create();
    for (const LocalGameService::Entry& e : entries) {
        engine::Dictionary* d = engine::Dictionary::create();
        d->setInt(e.score, kScore);
        d->setInt(e.date, kDate);
        d->setString(e.player, kPlayer);
        table->addObject(d);
    }
    return table;
}

// Carries what `from` holds and `into` lacks over to it: every entry of every table (the best ten
// stay) and every achievement with the earlier date.
void keepUnsaved(engine::Dictionary* into, engine::Dictionary* from) {
    if (engine::Dictionary* theirs = from->dictionaryForKey(kLeaderboards)) {
        engine::Dictionary* ours = section(into, kLeaderboards);
        for (const std::string& id : theirs->allKeys()) {
            std::vector<LocalGameService::Entry> entries = entriesOf(ours->arrayForKey(id));
            for (const LocalGameService::Entry& e : entriesOf(theirs->arrayForKey(id))) {
                // Both sides usually share most entries, so one that matches in score, date and
                // player is not added again. With 100 and 80 in the file, and the same 100 plus a
                // new 90 remembered, the table becomes 100, 90, 80.
                const bool held = std::any_of(entries.begin(), entries.end(), [&](const auto& o) {
                    return o.score == e.score && o.date == e.date && o.player == e.player;
                });
                if (!held) entries.push_back(e);
            }
            sortAndCut(entries);
            ours->setObject(tableOf(entries), id);
        }
    }
    if (engine::Dictionary* theirs = from->dictionaryForKey(kAchievements)) {
        engine::Dictionary* ours = section(into, kAchievements);
        for (const std::string& id : theirs->allKeys()) {
            engine::Dictionary* earned = theirs->dictionaryForKey(id);
            engine::Dictionary* held = ours->dictionaryForKey(id);
            // The earlier date wins: 300 remembered replaces 500 in the file, while an equal date
            // leaves the file's entry alone.
            if (earned && (!held || int64In(earned, kDate) < int64In(held, kDate)))
                ours->setObject(earned, id);
        }
    }
}

}  // namespace

std::string LocalGameService::path() { return engine::FileUtils::instance().getWritablePath() + kFileName; }

std::int64_t LocalGameService::now() { return engine::clock().microseconds() / 1'000'000; }

// Returns the place reached, counted from 1. 0 means that the score missed the table, the id was
// empty, or nothing could be saved.
int LocalGameService::reportScore(const std::string& leaderboard, std::int64_t score,
                                  const std::string& player, std::int64_t date) {
    if (leaderboard.empty()) return 0;
    bool writable = true;
    engine::Dictionary* all = load(&writable);
    if (!all) return 0;
    engine::Dictionary* boards = section(all, kLeaderboards);
    std::vector<Entry> entries = entriesOf(boards->arrayForKey(leaderboard));
    // After every entry that is better or as good: an equal score made later ranks below.
    auto at = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) {
        return e.score < score || (e.score == score && e.date > date);
    });
    // For a table of 90, 70 and 40, a new 70 with a later date stops at the 40 and takes place 3.
    // If no entry is worse, `at` is the end and the place is one past the last entry, which a full
    // table refuses. The place is worked out before the insertion, which invalidates `at`.
    const int place = int(at - entries.begin()) + 1;
    if (place > kTableSize) return 0;
    entries.insert(at, Entry{score, date, PlayerName::clean(player)});
    if (entries.size() > size_t(kTableSize)) entries.resize(kTableSize);

    boards->setObject(tableOf(entries), leaderboard);
    // After a failed write the caller gets 0, but the entry has been remembered and can still be
    // saved by a later report.
    return write(all, writable) ? place : 0;
}

bool LocalGameService::reportAchievement(const std::string& id, std::int64_t date) {
    if (id.empty()) return false;
    bool writable = true;
    engine::Dictionary* all = load(&writable);
    if (!all) return false;
    engine::Dictionary* earned = section(all, kAchievements);
    // The first date stands: a repeated report changes nothing, writes nothing and returns false.
    if (earned->dictionaryForKey(id)) return false;
    engine::Dictionary* d = engine::Dictionary::create();
    d->setInt(date, kDate);
    earned->setObject(d, id);
    return write(all, writable);
}

std::vector<LocalGameService::Entry> LocalGameService::leaderboard(const std::string& id) {
    engine::Dictionary* boards = loadForReading()->dictionaryForKey(kLeaderboards);
    return boards ? entriesOf(boards->arrayForKey(id)) : std::vector<Entry>{};
}

std::vector<LocalGameService::Earned> LocalGameService::achievements() {
    std::vector<Earned> list;
    engine::Dictionary* earned = loadForReading()->dictionaryForKey(kAchievements);
    if (!earned) return list;
    for (const std::string& id : earned->allKeys())
        if (engine::Dictionary* d = earned->dictionaryForKey(id)) list.push_back({id, int64In(d, kDate)});
    return list;
}

// 0 means not earned, so an achievement stored without a date looks the same. Each call loads the
// file again through achievements().
std::int64_t LocalGameService::earnedDate(const std::string& id) {
    for (const Earned& e : achievements())
        if (e.id == id) return e.date;
    return 0;
}

// Splits "id, separator, number" at the first separator. The id must not be empty, and everything
// after the separator must be a whole number with an optional minus sign.
bool LocalGameService::parseScoreArgument(const std::string& argument, std::string* leaderboard,
                                          std::int64_t* score) {
    const std::string separator = KaLib::kFieldSeparator;
    const size_t at = argument.find(separator);
    if (at == std::string::npos || at == 0) return false;
    const std::string number = argument.substr(at + separator.size());
    // Eighteen characters, sign included, always fit: the largest 64-bit value,
    // 9223372036854775807, has nineteen digits.
    if (number.empty() || number.size() > 18) return false;
    size_t start = number[0] == '-' ? 1 : 0;
    // A lone "-" has no digits, and the loop below would let it through.
    if (start == number.size()) return false;
    for (size_t i = start; i < number.size(); ++i)
        if (number[i] < '0' || number[i] > '9') return false;
    errno = 0;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    // The outputs are assigned only after this last check, so a refused argument leaves the
    // caller's variables as they were.
    if (errno != 0) return false;
    *leaderboard = argument.substr(0, at);
    *score = value;
    return true;
}
