#pragma once
// What the in-process host tests set up the same way: SDL on its dummy drivers (no window system,
// no sound card) and an empty directory of the running test's own.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hosttest {

// SDL opens its dummy video and audio drivers from here on.
inline void useDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// An empty directory under the system's temporary one, named by `prefix`, the process id and the
// running test, so that parallel runs and the cases of one run never share it.
inline std::filesystem::path freshTestDir(const std::string& prefix) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (prefix + "-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace hosttest
