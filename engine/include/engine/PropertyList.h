#pragma once
// XML property lists (the Apple plist 1.0 format Python's plistlib reads and writes).
//   <dict> ↔ Dictionary, <array> ↔ Array, <string> ↔ String,
//   <integer>/<real>/<true/>/<false/> ↔ Number. <date> and <data> are skipped (debug log line).
// Reading never fails loudly: a missing, empty, non-plist or truncated file gives an empty
// container and one log line. Writing is atomic (FileUtils::writeFileAtomically).
#include "engine/Array.h"
#include "engine/Dictionary.h"

#include <string>
#include <string_view>

namespace engine {

class PropertyList {
public:
    // `path` is resolved by FileUtils (absolute, or under the asset root). Autoreleased, never null.
    static Dictionary* readDictionary(const std::string& path);
    // Same; `ok` (if given) tells whether the file was a readable dictionary.
    static Dictionary* readDictionary(const std::string& path, bool* ok);
    static Array* readArray(const std::string& path);

    // A saved store's file (absolute path) as the store must see it. A read the system fails
    // (FileUtils::ReadStatus::Failed) is tried again kReadAttempts times in all, kRetryPause
    // apart, before it counts as unreadable.
    enum class Load {
        Loaded,      // a dictionary read whole
        Missing,     // no file: a first run
        Damaged,     // read whole (or too large to be one) and not a dictionary: set it aside
        Unreadable,  // the read failed: the file may be fine; never set aside or write over it
    };
    struct Loaded {
        Dictionary* dictionary = nullptr;  // autoreleased, never null (empty unless Loaded)
        Load status = Load::Missing;
        int error = 0;  // errno of the last failed read (Unreadable)
    };
    static constexpr int kReadAttempts = 3;
    static constexpr int kRetryPauseMs = 30;
    static Loaded load(const std::string& path);
    // From text in memory. Autoreleased, never null.
    static Dictionary* parseDictionary(std::string_view xml);
    static Array* parseArray(std::string_view xml);
    // Any root (Dictionary, Array, String, Number) as a complete plist document.
    static std::string serialize(const Ref* root);
    // Atomic write to `path` (absolute, or relative to the writable directory).
    static bool write(const Ref* root, const std::string& path);
};

}  // namespace engine
