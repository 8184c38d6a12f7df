#pragma once
// From a key to the text of the current language, or to a language-specific image name.
//
// The strings file ("Localization/Localized_kr" for Korean, "Localization/Localized_en" for every
// other language) holds lines of the form
//     "key" = "text";
// Lines holding "/*", "//" or "*/" are comments, lines without "=" are ignored, "\n" in a text
// becomes a newline, and the first entry of a key wins.

#include <functional>
#include <map>
#include <string>

// The text for `key`, or `key` itself (the very pointer passed in) when the file has no non-empty
// text for it. A returned text stays valid for the life of the process. `comment` is unused.
// GL thread only.
const char* KALocalizedString(const char* key, const char* comment);

// One strings table. KALocalizedString uses a process-wide one fed by the engine's files; tests
// build their own with any source.
class LocalizedStrings {
public:
    // Returns the file's whole text, or nothing when it cannot be read.
    using Source = std::function<bool(std::string& text)>;
    explicit LocalizedStrings(Source source) : source_(std::move(source)) {}

    // Same contract as KALocalizedString. The file is read while the table is empty: once it has
    // yielded one entry it is never read again.
    const char* lookup(const char* key);

    // Cleans one line into key and text; false for comments and lines without "=".
    static bool parseLine(const std::string& line, std::string& key, std::string& value);

    size_t size() const { return table_.size(); }

private:
    void load(const char* key, bool& found);
    Source source_;
    std::map<std::string, std::string> table_;
};
