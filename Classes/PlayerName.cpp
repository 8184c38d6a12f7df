/*
 * Filters text into a short printable name and picks the first source with something left after
 * filtering. sequenceLength judges the bytes at one position, and clean collects the characters it
 * accepts. Sources are tested for emptiness only after cleaning, so one holding just blanks or
 * invalid bytes falls through to the next.
 */
#include "PlayerName.h"

#include <engine/Settings.h>

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

namespace {

// The length of the UTF-8 sequence starting at `s[i]`, 0 when it is not a valid one.
size_t sequenceLength(const std::string& s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned min = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    // Keeps the payload bits of the lead byte: for n = 2 the mask is 0x1F, for n = 3 it is 0x0F.
    unsigned code = c & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // The minimum refuses overlong forms: E0 80 80 decodes to 0, below 0x800.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    // C1 controls and the line and paragraph separators are control characters too.
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) return 0;
    return n;
}

}  // namespace

std::string PlayerName::clean(const std::string& text) {
    std::vector<std::string> characters;
    bool pendingBlank = false;
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceLength(text, i);
        if (n == 0) {
            ++i;  // an invalid byte is dropped
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 1 && (c < 0x20 || c == 0x7F)) {
            // A tab separates words, other control characters vanish: "a\tb" gives "a b", "a\nb"
            // gives "ab".
            pendingBlank = pendingBlank || c == '\t';
            ++i;
            continue;
        }
        if (n == 1 && c == ' ') {
            pendingBlank = true;
            ++i;
            continue;
        }
        // A blank is written only once a character follows it, which trims both ends and merges
        // runs.
        if (pendingBlank && !characters.empty()) characters.push_back(" ");
        pendingBlank = false;
        characters.push_back(text.substr(i, n));
        i += n;
    }
    // The cut can leave a blank last, as with 15 letters, a blank and another word, so trailing
    // blanks are dropped after it.
    if (characters.size() > kMaxCharacters) characters.resize(kMaxCharacters);
    while (!characters.empty() && characters.back() == " ") characters.pop_back();
    std::string out;
    for (const std::string& ch : characters) out += ch;
    return out;
}

std::string PlayerName::accountName() {
#ifdef __EMSCRIPTEN__
    // A page knows no account: emscripten's stand-in ("web_user") is nobody's name.
    return {};
#endif
    if (const passwd* account = getpwuid(getuid())) {
        std::string full = account->pw_gecos ? account->pw_gecos : "";
        // Without a comma find gives npos, and substr then takes the whole field.
        full = clean(full.substr(0, full.find(',')));
        if (!full.empty()) return full;
        const std::string login = clean(account->pw_name ? account->pw_name : "");
        if (!login.empty()) return login;
    }
    const char* user = std::getenv("USER");
    return clean(user ? user : "");
}

std::string PlayerName::current() {
    // Cleaned on reading too, so a stored value that did not come through set() keeps the same
    // limits.
    const std::string chosen = clean(engine::Settings::instance().getString(kSettingKey));
    if (!chosen.empty()) return chosen;
    const std::string account = accountName();
    return account.empty() ? "Player" : account;
}

void PlayerName::set(const std::string& name) {
    engine::Settings& settings = engine::Settings::instance();
    const std::string cleaned = clean(name);
    if (cleaned.empty())
        settings.remove(kSettingKey);
    else
        settings.setString(kSettingKey, cleaned);
    settings.flush();
}
