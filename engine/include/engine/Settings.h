#pragma once
// The key-value settings store: typed values with caller defaults, kept in the property list
// "settings.plist" in the writable directory. set* changes memory only; flush() writes the whole
// store atomically. The file is read on first use; a missing or malformed file means every key
// takes its default (malformed or oversized: log lines, and the file is kept as
// "settings.plist.corrupt-N" rather than overwritten by the next flush; the newest few copies stay).
// A file the system cannot read (an I/O error, too many open files), even after the retries of
// PropertyList::load, is not damaged: the store plays on from defaults and what is set, reports
// the failed read once (FileUtils::reportReadFailure) and never writes over the file. Each flush
// tries the file again; once it reads, the file's values stand (what was set meanwhile was set
// against defaults, not the player's values), but for keys the file lacks and the keys declared
// with keepHighest, whose higher number wins (a best score, a visit count).
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Dictionary;

class Settings {
public:
    static Settings& instance();

    bool getBool(std::string_view key, bool fallback = false);
    int getInt(std::string_view key, int fallback = 0);
    float getFloat(std::string_view key, float fallback = 0);
    double getDouble(std::string_view key, double fallback = 0);
    std::string getString(std::string_view key, std::string_view fallback = {});
    bool hasKey(std::string_view key);

    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setDouble(std::string_view key, double value);
    void setString(std::string_view key, std::string_view value);
    void remove(std::string_view key);

    // Declares a numeric key whose higher value is the one to keep when values set while the
    // file could not be read meet the file's own.
    void keepHighest(std::string_view key) { highest_.emplace(key); }
    // The file exists but could not be read: nothing is written until it reads.
    bool unreadable() const { return unread_; }

    // Atomic write; false (and a log line) when the file cannot be written or was not read.
    bool flush();
    std::string filePath() const;

    // Forgets the in-memory store; the next access reads the file again (tests: "restart").
    void reset();

    static constexpr const char* kFileName = "settings.plist";

private:
    Dictionary& store();
    void load();
    void changed(std::string_view key);
    Dictionary* store_ = nullptr;
    bool unread_ = false;                         // the file exists but could not be read
    std::set<std::string> changed_;               // keys set or removed while unread_
    std::set<std::string, std::less<>> highest_;  // keepHighest keys
};

}  // namespace engine
