/*
 * Turns the argument list into Options in one pass, stopping at the first argument it cannot
 * accept. Each argument is split at '=' if it has one, sorted into flag or option with a value,
 * then checked and stored by a branch for its name. Environment lookups come after the loop and
 * only fill in what the arguments left empty. Screen names are left to GameList, which serves the
 * check, the error text and the help alike.
 */
#include "CommandLine.h"

#include "GameList.h"

#include <engine/Log.h>
#include <engine/SurfaceSize.h>

#include <charconv>
#include <cstdlib>
#include <limits>

namespace desktop {
namespace {

// Parses a whole decimal integer in [lo, hi]; no sign, spaces or trailing characters.
template <typename T>
bool parseInteger(const std::string& text, T lo, T hi, T& out) {
    // At most 12 digits keeps the value far below the limit of unsigned long long. Leading zeros
    // count towards the 12.
    if (text.empty() || text.size() > 12) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    unsigned long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // lo is compared as unsigned, so it must not be negative. hi has type T, which makes the cast
    // below lossless. out is written only on success.
    if (value < static_cast<unsigned long long>(lo) || value > static_cast<unsigned long long>(hi))
        return false;
    out = static_cast<T>(value);
    return true;
}

bool parseWindowSize(const std::string& text, int& w, int& h) {
    // The split is at the first 'x': "640x960" gives 640 and 960, while "640x960x2" fails because
    // "960x2" is not all digits. w may already be set when the height is refused, so the caller
    // must drop both on false.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return parseInteger(text.substr(0, x), 1, engine::kMaxSurfaceSide, w) &&
           parseInteger(text.substr(x + 1), 1, engine::kMaxSurfaceSide, h);
}

std::string languageFromLocale(const EnvLookup& env) {
    // The first variable that is set and not empty decides alone: with LC_ALL "C" and LANG
    // "ko_KR.UTF-8" the answer is "en".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = env(name);
        if (value && !value->empty()) return value->rfind("ko", 0) == 0 ? "ko" : "en";
    }
    return "en";
}

std::string defaultDataDir(const EnvLookup& env) {
    auto xdg = env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as if it were unset. With no HOME either, the result is
    // "./.local/share/tessel", under the working directory.
    if (xdg && !xdg->empty() && (*xdg)[0] == '/') return *xdg + "/tessel";
    auto home = env("HOME");
    return (home && !home->empty() ? *home : std::string(".")) + "/.local/share/tessel";
}

// A name listed here also needs its own branch in parseCommandLine: the chain there has no final
// else, so its value would be consumed without effect or error.
bool takesValue(const std::string& name) {
    static const char* const withValue[] = {"--data-dir",   "--assets",        "--window",    "--frames",
                                            "--screenshot", "--screenshot-at", "--input",     "--start",
                                            "--seed",       "--lang",          "--promo-url", "--renderer"};
    for (const char* n : withValue)
        if (name == n) return true;
    return false;
}

// Flags end in a catch-all branch in parseCommandLine that sets help, so a new flag added here
// needs a branch of its own before that one.
bool isFlag(const std::string& name) {
    return name == "--headless" || name == "--offline" || name == "--help" || name == "-h" ||
           name == "--version";
}

}  // namespace

EnvLookup processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        // An unset variable and an empty one stay distinct here; the lookups above treat both as
        // absent.
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

bool isKnownScreenName(const std::string& name) { return GameList::parseStart(name).row != nullptr; }

ParseResult parseCommandLine(const std::vector<std::string>& args, const EnvLookup& env) {
    ParseResult result;
    Options& o = result.options;
    // Returns the whole result, so options stored before the failure are still in it; only ok
    // tells whether they may be used.
    auto fail = [&](const std::string& reason) {
        result.ok = false;
        // An argument quoted in the reason may hold a line break: the error stays one line.
        result.error = engine::oneLine(reason);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Only names starting with "--" are split, so "-h=1" stays in one piece and is refused as
        // unknown. The first '=' separates: "--screenshot=a=b.png" has the value "a=b.png".
        if (name.rfind("--", 0) == 0) {
            size_t eq = name.find('=');
            if (eq != std::string::npos) {
                value = name.substr(eq + 1);
                name = name.substr(0, eq);
                inlineValue = true;
            }
        }
        if (isFlag(name)) {
            // inlineValue is tested instead of the value's length, so "--headless=" is refused
            // too.
            if (inlineValue) return fail("option " + name + " takes no value");
            if (name == "--headless")
                o.headless = true;
            else if (name == "--offline")
                o.offline = true;
            else if (name == "--version")
                o.version = true;
            else
                o.help = true;
            continue;
        }
        if (!takesValue(name)) {
            if (name.rfind("-", 0) == 0) return fail("unknown option " + name);
            return fail("unexpected argument " + name);
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
            // The next argument is taken whatever it looks like, even with a leading dash, and the
            // increment keeps the loop from reading it again as an option.
            value = args[++i];
        }

        // Giving one of these twice keeps the later value; --screenshot-at is the option that
        // collects its values. Both "--input=" and an empty next argument end in the error here.
        if (name == "--data-dir" || name == "--assets" || name == "--input" || name == "--screenshot") {
            if (value.empty()) return fail("option " + name + " needs a non-empty path");
            if (name == "--data-dir")
                o.dataDir = value;
            else if (name == "--assets")
                o.assetsDir = value;
            else if (name == "--input")
                o.inputFile = value;
            else
                o.screenshot = value;
        } else if (name == "--window") {
            if (!parseWindowSize(value, o.windowWidth, o.windowHeight))
                return fail("--window wants WIDTHxHEIGHT in points (1 to 16384 each), got \"" + value + "\"");
        } else if (name == "--frames") {
            // The L suffixes make T long, to match o.frames. 0 is refused because in Options it
            // means no limit.
            if (!parseInteger(value, 1L, 1000000000L, o.frames))
                return fail("--frames wants a whole number of frames from 1, got \"" + value + "\"");
        } else if (name == "--screenshot-at") {
            size_t colon = value.find(':');
            ScreenshotRequest shot;
            // "10:out/a:b.png" asks for frame 10 in "out/a:b.png", since only the first colon
            // separates. "10:" fails the last test, which also guarantees a non-empty path for the
            // substr below.
            if (colon == std::string::npos ||
                !parseInteger(value.substr(0, colon), 1L, 1000000000L, shot.frame) ||
                colon + 1 >= value.size())
                return fail("--screenshot-at wants FRAME:PATH with FRAME from 1, got \"" + value + "\"");
            shot.path = value.substr(colon + 1);
            o.screenshotsAt.push_back(shot);
        } else if (name == "--start") {
            if (!isKnownScreenName(value))
                return fail("--start: unknown screen \"" + value + "\" (" + GameList::startNames() + ")");
            o.start = value;
        } else if (name == "--seed") {
            // Parsed into a plain integer first because o.seed is optional: a given seed of 0 must
            // stay distinct from no seed at all.
            uint32_t seed = 0;
            if (!parseInteger(value, 0u, std::numeric_limits<uint32_t>::max(), seed))
                return fail("--seed wants a whole number from 0 to 4294967295, got \"" + value + "\"");
            o.seed = seed;
        } else if (name == "--lang") {
            if (value != "en" && value != "ko") return fail("--lang wants en or ko, got \"" + value + "\"");
            o.language = value;
        } else if (name == "--promo-url") {
            // Only the prefix is checked, and in lower case; the rest of the address is stored as
            // given.
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return fail("--promo-url wants an http:// or https:// address, got \"" + value + "\"");
            o.promoUrl = value;
        } else if (name == "--renderer") {
            if (value == "auto")
                o.renderer = RendererPreference::Auto;
            else if (value == "gpu")
                o.renderer = RendererPreference::Gpu;
            else if (value == "gl")
                o.renderer = RendererPreference::Gl;
            else if (value == "software")
                o.renderer = RendererPreference::Software;
            else
                return fail("--renderer wants auto, gl, gpu or software, got \"" + value + "\"");
        }
    }
    // Filled in last so that an argument wins over the environment. An empty --data-dir was
    // refused above, so empty here means not given.
    if (o.dataDir.empty()) o.dataDir = defaultDataDir(env);
    if (o.language.empty()) o.language = languageFromLocale(env);
    result.ok = true;
    return result;
}

std::string usageText() {
    return "Usage: tessel [options]\n"
           "  --data-dir DIR        writable directory (default $XDG_DATA_HOME/tessel, else "
           "~/.local/share/tessel)\n"
           "  --assets DIR          asset root (default: the built or installed assets)\n"
           "  --window WxH          window size in points, scaled down to fit the display (default:\n"
           "                        640x960 scaled to fit the display); headless, up to 16384 a side\n"
           "                        at 4 bytes a pixel\n"
           "  --headless            no window and no audio device\n"
           "  --frames N            quit after N frames\n"
           "  --screenshot PATH     write the last frame as PNG at exit\n"
           "  --screenshot-at N:PATH  write frame N as PNG (repeatable)\n"
           "  --input FILE          replay input (format in desktop/README.md)\n"
           "  --start SCREEN        one of: " +
           GameList::startNames() +
           " (default intro)\n"

           "  --seed N              seed the random source\n"
           "  --lang en|ko          language (default from the locale)\n"
           "  --offline             report no network\n"
           "  --promo-url URL       the promotion server's base address\n"
           "  --renderer auto|gl|gpu|software  auto (default): GLES2 on the GPU unless OpenGL runs in\n"
           "                        software; gl: GLES2 always; gpu: SDL's GPU renderer\n"
           "  --version             print the version\n"
           "  -h, --help            this text\n";
}

// Starting from a std::string makes each + a concatenation; two literals could not be added.
std::string versionText() { return std::string("tessel ") + TESSEL_VERSION + "\n"; }

}  // namespace desktop
