/*
 * Keeps a pointer to the current application object, turns the launch result into a process exit
 * status, and works out the user's language from the environment. The pointer does not own the
 * object.
 */
#include "engine/Application.h"

#include "engine/Log.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
Application* current = nullptr;
}

Application::Application() {
    if (current) logError("a second application object was created; it replaces the first");
    current = this;
}

Application::~Application() {
    // An older application that has been replaced must not clear its successor's pointer.
    if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

int Application::run() { return onLaunchFinished() ? 0 : 1; }

Language Application::getCurrentLanguage() {
    // Highest priority first; an empty variable counts as unset.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::string value;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        if (v && *v) {
            value = v;
            break;
        }
    }
    // Keeps the leading letters in lower case: "ko_KR.UTF-8" becomes "ko" and "C.UTF-8" becomes
    // "c". With no variable set the code is empty, which means English.
    std::string code;
    for (char ch : value) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    if (code.empty() || code == "c" || code == "posix" || code == "en") return Language::English;
    if (code == "ko" || code == "kr") return Language::Korean;
    if (code == "ja") return Language::Japanese;
    if (code == "zh") return Language::Chinese;
    if (code == "ar") return Language::Arabic;
    if (code == "fr") return Language::French;
    if (code == "de") return Language::German;
    if (code == "es") return Language::Spanish;
    if (code == "it") return Language::Italian;
    if (code == "ru") return Language::Russian;
    return Language::Other;
}

std::string Application::getCurrentLanguageCode() {
    switch (getCurrentLanguage()) {
        case Language::English: return "en";
        // Callers get "kr" here, although the environment may say "ko".
        case Language::Korean: return "kr";
        case Language::Japanese: return "ja";
        case Language::Chinese: return "zh";
        case Language::Arabic: return "ar";
        case Language::French: return "fr";
        case Language::German: return "de";
        case Language::Spanish: return "es";
        case Language::Italian: return "it";
        case Language::Russian: return "ru";
        // A language without its own code falls back to "en" below.
        case Language::Other: break;
    }
    return "en";
}

}  // namespace engine
