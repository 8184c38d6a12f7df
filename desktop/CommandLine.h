#pragma once
// The desktop host's command line: parsing and checking only (nothing is opened or started here).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct ScreenshotRequest {
    long frame = 0;  // 1 is the first frame
    std::string path;
};

// --renderer: auto picks the fastest (see RendererChoice.h); gl is the engine's GLES2 renderer,
// gpu SDL's own GPU renderer.
enum class RendererPreference { Auto, Gpu, Gl, Software };

struct Options {
    std::string dataDir;    // writable directory (always set after parsing)
    std::string assetsDir;  // empty: the built assets, else the installed ones
    int windowWidth = 0;    // points; 0: the 640 x 960 design scaled to fit the display
    int windowHeight = 0;
    bool headless = false;
    long frames = 0;         // 0: run until the window closes
    std::string screenshot;  // the last frame as PNG at exit
    std::vector<ScreenshotRequest> screenshotsAt;
    std::string inputFile;
    std::string start = "intro";
    std::optional<uint32_t> seed;
    std::string language;  // "en" or "ko" (always set after parsing)
    bool offline = false;
    std::string promoUrl;
    RendererPreference renderer = RendererPreference::Auto;
    bool help = false;     // --help or -h
    bool version = false;  // --version
};

struct ParseResult {
    bool ok = false;
    Options options;
    std::string error;  // one line, when !ok (the host exits with status 2)
};

// Reads environment variables (XDG_DATA_HOME, HOME, LC_ALL, LC_MESSAGES, LANG); tests pass a table.
using EnvLookup = std::function<std::optional<std::string>(const std::string&)>;
EnvLookup processEnvironment();

// `args` excludes the program name. Options take their value as the next argument or after '='.
ParseResult parseCommandLine(const std::vector<std::string>& args, const EnvLookup& env);

// True for the start-screen names the host knows ("action:N" with N 1..100, "brick:N" with N 1..150).
bool isKnownScreenName(const std::string& name);

// The text of --help.
std::string usageText();
// The text of --version: "tessel X.Y" and a line break.
std::string versionText();

}  // namespace desktop
