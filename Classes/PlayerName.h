#pragma once
// The name the local rankings show beside a score: the player's choice in the options, kept in
// the settings store ("USER_DEF_PLAYER_NAME"), or the account's name until one is chosen.
// Every name passes through clean() before it is stored or shown: it comes from the account
// database or the keyboard, and ends up in a file and on the screen. GL thread only.
#include <string>

class PlayerName {
public:
    static constexpr const char* kSettingKey = "USER_DEF_PLAYER_NAME";
    static constexpr size_t kMaxCharacters = 16;

    // The chosen name, else the account's, else "Player".
    static std::string current();
    // Stores a cleaned name; an empty result removes the choice (back to the account's name).
    static void set(const std::string& name);
    // The account's name: the first field of its full name, else its login name, else $USER;
    // cleaned; empty when there is none.
    static std::string accountName();
    // Valid UTF-8 without control characters, blanks at either end trimmed, runs of blanks
    // made one, at most kMaxCharacters characters (never cut inside one).
    static std::string clean(const std::string& text);
};
