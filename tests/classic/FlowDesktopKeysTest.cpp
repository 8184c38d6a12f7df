// The desktop host replays keys from an --input script into the Classic game: a script of hard
// drops tops the stack out and reaches the result, which saves the score; the same frames
// without the keys do not.
#include "DesktopHost.h"
#include "GameEntry.h"
#include "GameRecords.h"
#include "GameState.h"
#include "GameStatus.h"

#include <engine/Engine.h>
#include <engine/FileUtils.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DesktopKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop::gameEntry().offersScreen("classic")) << "the desktop host must start Classic";
        dir_ = fs::temp_directory_path() / ("tessel-keys-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::resetEngine();
        harness::resetGameState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int run(const std::string& script, const std::string& data) {
        const fs::path file = dir_ / "input.txt";
        std::ofstream(file) << script;
        return desktop::hostMain(
            {"--headless", "--assets", TESSEL_TEST_ASSETS, "--start", "classic", "--seed", "5", "--data-dir",
             (dir_ / data).string(), "--input", file.string(), "--frames", "900"},
            desktop::gameEntry());
    }
    int savedBest(const std::string& data) {
        engine::FileUtils::instance().setWritablePath((dir_ / data).string());
        return GameRecords::bestScore();
    }
    fs::path dir_;
};

TEST_F(DesktopKeysTest, ScriptedHardDropsReachTheResult) {
    std::string script = "# hard drops from the first spawn on\n";
    for (int frame = 300; frame < 700; frame += 4) script += std::to_string(frame) + " key space\n";
    ASSERT_EQ(run(script, "dropped"), 0);
    EXPECT_GT(savedBest("dropped"), 0);

    ASSERT_EQ(run("# nothing\n", "idle"), 0);
    EXPECT_EQ(savedBest("idle"), 0);
}

}  // namespace
