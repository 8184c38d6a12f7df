#include "FuzzSupport.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Ref.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

const std::string& setUpEngine() {
    static const std::string root = [] {
        char pattern[] = "/tmp/tessel-fuzz-XXXXXX";
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        std::filesystem::create_directories(dir + "/assets");
        std::filesystem::create_directories(dir + "/data");
        engine::FileUtils::instance().setAssetRoot(dir + "/assets");
        engine::FileUtils::instance().setWritablePath(dir + "/data");
        static engine::ManualClock clock;
        engine::setClock(&clock);
        engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        return dir + "/";
    }();
    return root;
}

void drainPool() { engine::AutoreleasePool::instance().drain(); }

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
