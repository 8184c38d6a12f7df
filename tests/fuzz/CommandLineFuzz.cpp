// The desktop's command line: arguments are the input split at NUL bytes. Whatever is given,
// parsing ends with options that hold together or one error line.
#include "FuzzSupport.h"

#include "CommandLine.h"
#include "GameCatalog.h"

#include <engine/SurfaceSize.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool listed = (GameCatalog::install(), true);  // the "--start" names, as the host has
    (void)listed;
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const desktop::EnvLookup env = [](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return std::string("/home/player");
        return std::nullopt;
    };
    const desktop::ParseResult r = desktop::parseCommandLine(args, env);
    if (!r.ok) {
        fuzz::require(!r.error.empty() && r.error.find('\n') == std::string::npos, "one error line");
        return 0;
    }
    const desktop::Options& o = r.options;
    fuzz::require(!o.dataDir.empty(), "a data directory is always set");
    fuzz::require(o.language == "en" || o.language == "ko", "the language is one the game has");
    if (o.windowWidth != 0 || o.windowHeight != 0)
        fuzz::require(engine::surfaceSizeAllowed(o.windowWidth, o.windowHeight),
                      "the window size is allowed");
    fuzz::require(desktop::isKnownScreenName(o.start), "the start screen is one the host knows");
    fuzz::require(o.frames >= 0, "frames are not negative");
    return 0;
}
