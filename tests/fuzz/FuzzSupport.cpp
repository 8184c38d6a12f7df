/*
 * Prepares the engine once per process and stops the run when a check fails. The first set-up call
 * runs the initialiser of a static string, which creates the directories and installs the engine's
 * settings; later calls only return the stored path.
 */
#include "FuzzSupport.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Ref.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fuzz {

const std::string& setUpEngine() {
    static const std::string root = [] {
        // Memory-backed when there is one: the records target writes (and syncs) files every run.
        char pattern[] = "/dev/shm/tessel-fuzz-XXXXXX";
        // The shorter path fits in the same array, and 24 bytes are its 23 characters plus the
        // closing NUL.
        if (!std::filesystem::is_directory("/dev/shm")) std::memcpy(pattern, "/tmp/tessel-fuzz-XXXXXX", 24);
        std::string dir = mkdtemp(pattern) ? pattern : "/tmp";
        static std::string made;
        made = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        std::filesystem::create_directories(dir + "/assets");
        std::filesystem::create_directories(dir + "/data");
        engine::FileUtils::instance().setAssetRoot(dir + "/assets");
        engine::FileUtils::instance().setWritablePath(dir + "/data");
        // Static because the engine is handed its address and goes on using it after this
        // initialiser has returned.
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
