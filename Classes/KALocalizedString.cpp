/*
 * Turns a strings file into a key-to-text table and answers lookups from it. The first lookup
 * finds the table empty, so load() pulls the whole text from the source and passes each line
 * through parseLine(). Later lookups go straight to the map once it holds an entry. When no text
 * is found the caller gets its own key pointer back, so a missing entry shows up as the key.
 */
#include "KALocalizedString.h"

#include <engine/Application.h>
#include <engine/FileUtils.h>

#include <cstring>
#include <sstream>

namespace {

void trimBlanks(std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) {
        s.clear();
        return;
    }
    s.erase(0, first);
    s.erase(s.find_last_not_of(" \t") + 1);
}

void trimLeading(std::string& s, char c) {
    const auto first = s.find_first_not_of(c);
    s.erase(0, first == std::string::npos ? s.size() : first);
}

void trimTrailing(std::string& s, char c) {
    const auto last = s.find_last_not_of(c);
    s.erase(last == std::string::npos ? 0 : last + 1);
}

// Replaces the two characters backslash and n by one newline. Other escapes, and a lone backslash
// at the end, stay as they are.
void expandNewlines(std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    s = std::move(out);
}

}  // namespace

bool LocalizedStrings::parseLine(const std::string& line, std::string& key, std::string& value) {
    if (line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
        line.find("*/") != std::string::npos)
        return false;
    const auto equals = line.find('=');
    if (equals == std::string::npos) return false;

    // The file puts a blank before "="; that one character is not part of the key.
    key = line.substr(0, equals == 0 ? 0 : equals - 1);
    // The split is at the first "=", so a text may itself contain that character.
    value = line.substr(equals + 1);

    // Blanks go first, because the quote trimming below works only on characters at the very edge.
    trimBlanks(key);
    trimBlanks(value);
    trimLeading(key, '"');
    trimTrailing(key, '"');
    // The semicolon has to go before the closing quote it hides: "Hi"; becomes Hi"; then Hi" and
    // finally Hi.
    trimLeading(value, '"');
    trimTrailing(value, ';');
    trimTrailing(value, '"');
    expandNewlines(value);
    // Texts are handed out as C strings: what follows a NUL byte could never be seen.
    key.resize(std::strlen(key.c_str()));
    value.resize(std::strlen(value.c_str()));
    return true;
}

void LocalizedStrings::load(const char* key, bool& found) {
    std::string text;
    // With an unreadable source the table stays empty, so the next lookup tries the source again.
    if (!source_ || !source_(text)) return;
    std::istringstream lines(text);
    std::string line, entryKey, entryValue, remembered;
    while (std::getline(lines, line)) {
        if (!parseLine(line, entryKey, entryValue)) continue;
        table_.emplace(entryKey, entryValue);  // the first entry of a key wins
        if (entryKey == key) remembered = entryValue;
    }
    found = !remembered.empty();
}

const char* LocalizedStrings::lookup(const char* key) {
    if (key == nullptr) return key;
    if (table_.empty()) {
        bool found = false;
        load(key, found);
        if (!found) return key;
    }
    const auto it = table_.find(key);
    if (it == table_.end() || it->second.empty()) return key;
    // The pointer stays good because map entries do not move when others are added, and nothing
    // here erases or changes one.
    return it->second.c_str();
}

const char* KALocalizedString(const char* key, const char* /*comment*/) {
    // Built on the first call and kept from then on, so a language change after the table has
    // filled does not reload it.
    static LocalizedStrings strings([](std::string& text) {
        // The language is asked only while the table is empty.
        const char* file = engine::Application::getCurrentLanguage() == engine::Language::Korean
                               ? "Localization/Localized_kr"
                               : "Localization/Localized_en";
        auto& files = engine::FileUtils::instance();
        if (!files.isFileExist(file)) return false;
        text = files.getStringFromFile(file, engine::FileUtils::kMaxDataFileBytes);
        return true;
    });
    return strings.lookup(key);
}
