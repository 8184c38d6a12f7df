/*
 * Keeps the settings as one dictionary in memory, read from a property list on first use and
 * written back only by flush(). Getters and setters go through store(), which loads the file when
 * nothing is held yet. While the file cannot be read, defaults are served, the keys set are noted,
 * and flush() writes nothing until a later load succeeds and merges both sides.
 */
#include "engine/Settings.h"

#include "engine/Dictionary.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Value.h"

#include <cstdio>

namespace engine {

Settings& Settings::instance() {
    static Settings s;
    return s;
}

std::string Settings::filePath() const { return FileUtils::instance().getWritablePath() + kFileName; }

namespace {

// Keeps a damaged settings file for inspection instead of overwriting it at the next flush.
void setAsideDamaged(const std::string& path) {
    std::string error;
    const std::string aside = FileUtils::setAside(path, ".corrupt", FileUtils::kKeptUnreadableCopies, &error);
    if (!aside.empty())
        logError("settings file was unreadable; kept as %s, using defaults", aside.c_str());
    else
        logError("settings file was unreadable and cannot be moved aside (%s); using defaults",
                 error.c_str());
}

}  // namespace

void Settings::load() {
    const std::string path = filePath();
    PropertyList::Loaded file = PropertyList::load(path);
    if (file.status == PropertyList::Load::Unreadable) {
        // Reported once per spell: a repeated failure finds `unread_` already set.
        if (!unread_) {
            logError("settings file %s cannot be read; playing on with defaults, the file is kept as it is",
                     path.c_str());
            FileUtils::instance().reportReadFailure(path, file.error);
        }
        unread_ = true;
        // A store from before stays, with what was set in it; otherwise an empty one takes its
        // place, so store() has something to return on this path too.
        if (!store_) {
            store_ = Dictionary::create();
            store_->retain();
        }
        return;
    }
    if (file.status == PropertyList::Load::Damaged) setAsideDamaged(path);
    Dictionary* fresh = file.dictionary;
    if (unread_ && store_) {
        // What was set while the file could not be read meets what the file holds.
        for (const std::string& key : changed_) {
            Ref* ours = store_->objectForKey(key);
            if (!ours) continue;
            // The file wins unless it lacks the key, or the key is in `highest_` and ours is
            // larger: 120 here against 90 in the file keeps 120, 90 against 120 leaves the file's.
            if (!fresh->hasKey(key) ||
                (highest_.count(key) && store_->doubleForKey(key, 0) > fresh->doubleForKey(key, 0)))
                fresh->setObject(ours, key);
        }
    }
    // Retained before the old store goes: the dictionary arrives autoreleased, and this reference
    // is the one reset() gives up.
    fresh->retain();
    if (store_) store_->release();
    store_ = fresh;
    unread_ = false;
    changed_.clear();
}

Dictionary& Settings::store() {
    if (!store_) load();
    return *store_;
}

void Settings::changed(std::string_view key) {
    if (unread_) changed_.emplace(key);
}

bool Settings::getBool(std::string_view key, bool fallback) { return store().boolForKey(key, fallback); }
int Settings::getInt(std::string_view key, int fallback) { return store().intForKey(key, fallback); }
float Settings::getFloat(std::string_view key, float fallback) { return store().floatForKey(key, fallback); }
double Settings::getDouble(std::string_view key, double fallback) {
    return store().doubleForKey(key, fallback);
}
std::string Settings::getString(std::string_view key, std::string_view fallback) {
    return store().stringForKey(key, fallback);
}
bool Settings::hasKey(std::string_view key) { return store().hasKey(key); }

void Settings::setBool(std::string_view key, bool v) {
    // store() comes first in every setter: it may load, which decides `unread_` and may clear
    // `changed_`, and changed() depends on both.
    store().setBool(v, key);
    changed(key);
}
void Settings::setInt(std::string_view key, int v) {
    store().setInt(v, key);
    changed(key);
}
void Settings::setFloat(std::string_view key, float v) {
    store().setDouble(v, key);
    changed(key);
}
void Settings::setDouble(std::string_view key, double v) {
    store().setDouble(v, key);
    changed(key);
}
void Settings::setString(std::string_view key, std::string_view v) {
    store().setString(v, key);
    changed(key);
}
void Settings::remove(std::string_view key) {
    store().removeObjectForKey(key);
    changed(key);
}

bool Settings::flush() {
    // If store() has to load just now, a second try at once would only repeat the read with its
    // retries and pauses.
    const bool readNow = store_ == nullptr;
    store();
    if (unread_ && !readNow) load();  // the file may read again now
    if (unread_) {
        logError("settings not saved: %s could not be read and is kept as it is", filePath().c_str());
        return false;
    }
    bool ok = PropertyList::write(&store(), filePath());
    if (!ok) logError("settings could not be saved to %s", filePath().c_str());
    return ok;
}

void Settings::reset() {
    if (store_) store_->release();
    store_ = nullptr;
    unread_ = false;
    changed_.clear();
}

}  // namespace engine
