/*
 * Holds the settings in one dictionary kept in memory and backed by a property list file in the
 * writable directory. The getters, setters and flush() reach it through store(), which loads the
 * file on first access. Setters change memory only, so a change lasts beyond the process only once
 * flush() has written the file.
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

// The returned reference is good until reset() releases the dictionary. When no file exists yet,
// an empty dictionary is used, so getters return their fallbacks.
Dictionary& Settings::store() {
    if (!store_) {
        std::string path = filePath();
        if (FileUtils::instance().isFileExist(path)) {
            // For an oversized file ok stays false, so it takes the same set-aside path below as a
            // malformed one.
            bool ok = false;
            // A file of megabytes is damage, not settings: set aside without reading it.
            if (FileUtils::instance().isLargerThan(path, FileUtils::kMaxDataFileBytes))
                store_ = Dictionary::create();
            else
                store_ = PropertyList::readDictionary(path, &ok);  // empty + log line when malformed
            if (!ok) {
                // Keep the unreadable file for inspection instead of overwriting it at the next flush.
                std::string error;
                const std::string aside =
                    FileUtils::setAside(path, ".corrupt", FileUtils::kKeptUnreadableCopies, &error);
                if (!aside.empty())
                    logError("settings file was unreadable; kept as %s, using defaults", aside.c_str());
                else
                    logError("settings file was unreadable and cannot be moved aside (%s); using defaults",
                             error.c_str());
            }
        } else {
            store_ = Dictionary::create();
        }
        // This reference belongs to Settings and is the one reset() gives back.
        store_->retain();
    }
    return *store_;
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

void Settings::setBool(std::string_view key, bool v) { store().setBool(v, key); }
void Settings::setInt(std::string_view key, int v) { store().setInt(v, key); }
// Stored as a double, which holds any float value exactly.
void Settings::setFloat(std::string_view key, float v) { store().setDouble(v, key); }
void Settings::setDouble(std::string_view key, double v) { store().setDouble(v, key); }
void Settings::setString(std::string_view key, std::string_view v) { store().setString(v, key); }
void Settings::remove(std::string_view key) { store().removeObjectForKey(key); }

bool Settings::flush() {
    // If nothing was accessed before, store() loads the existing file first, so a lone flush()
    // does not replace it with an empty dictionary.
    bool ok = PropertyList::write(&store(), filePath());
    if (!ok) logError("settings could not be saved to %s", filePath().c_str());
    return ok;
}

// Drops the dictionary without saving: changes not flushed are lost, and the next access loads the
// file again.
void Settings::reset() {
    if (store_) store_->release();
    store_ = nullptr;
}

}  // namespace engine
