#pragma once

#include <string>

namespace engine {
class Dictionary;
}

// What the game keeps of one property-list file for when it cannot be read: the contents last read
// whole or written, whether they hold changes the file lacks, and whether the failed read was
// reported. Tied to the file's path, so another writable directory starts from nothing.
class KnownFile {
public:
    // `what` names the contents in the log ("records", "rankings").
    explicit KnownFile(const char* what) : what_(what) {}

    // This, for `path`: everything known of another file is forgotten.
    KnownFile& at(const std::string& path);

    void remember(engine::Dictionary* contents, bool unsaved);
    // A copy of what is known (empty when nothing is).
    engine::Dictionary* remembered() const;
    bool unsaved() const { return unsaved_; }

    // The file was read whole: a later failure is a new one.
    void readWhole() { reported_ = false; }
    // Logs and reports a failed read (errno `error`) once until the file reads again.
    void reportUnreadable(int error);

private:
    const char* what_;
    std::string path_;
    std::string text_;  // serialized
    bool unsaved_ = false;
    bool reported_ = false;
};
