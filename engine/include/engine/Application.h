#pragma once
// The application object: the game derives from it and the host drives its three call-backs.
// Exactly one may exist; constructing it makes it Application::instance().
#include <string>

namespace engine {

enum class Language {
    English,
    Korean,
    Japanese,
    Chinese,
    Arabic,
    French,
    German,
    Spanish,
    Italian,
    Russian,
    Other
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null when none exists.
    static Application* instance();

    // Called once by run(): set the frame interval and run the first scene. False aborts run().
    virtual bool onLaunchFinished() = 0;
    // The app went to the background (minimised, focus lost) / came back.
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;

    // Calls onLaunchFinished(); 0 on success, 1 when it returned false. The host then calls
    // Director::mainLoop() once per frame.
    int run();

    // From $LC_ALL, then $LC_MESSAGES, then $LANG: "ko…" → Korean, "ja…" Japanese, "zh…"
    // Chinese, "ar…" Arabic, ...; "en…", "C", "POSIX" or nothing → English.
    static Language getCurrentLanguage();
    // Two-letter code of the current language ("en", "ja", "zh", "ar", ...), with Korean as "kr"
    // (the localisation files' name); Other gives "en".
    static std::string getCurrentLanguageCode();
};

}  // namespace engine
