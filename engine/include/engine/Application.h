#pragma once
// The application object: the game derives from it and the host drives its three call-backs.
// Exactly one may exist; constructing it makes it Application::instance().
#include <string>

namespace engine {

enum class Language { English, Korean, Japanese, Chinese, French, German, Spanish, Italian, Russian, Arabic, Other };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Null when none exists.
    static Application* instance();

    // Called once by run(): set the frame interval and run the first scene. False aborts run().
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching(); 0 on success, 1 when it returned false. The host
    // then calls Director::mainLoop() once per frame.
    int run();

    // From $LANG (then $LC_ALL, $LC_MESSAGES): "ko…" → Korean, "en…" or nothing → English.
    static Language getCurrentLanguage();
    // Two-letter code of the current language, with Korean as "kr" (the localisation files' name).
    static std::string getCurrentLanguageCode();
};

}  // namespace engine
