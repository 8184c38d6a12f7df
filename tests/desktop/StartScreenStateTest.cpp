// Starting the desktop host on a screen past the intro and the menu (--start options, classic,
// action:N, ...) gives that screen the state those two would have set on the way: the player's
// saved option switches and the bottom banner's address. Without it, a data directory with the
// music and the ghost piece switched off still played music and drew the ghost, and the banner
// opened nothing.
#include "DesktopHost.h"
#include "GameEntry.h"
#include "GameState.h"

#include "AppSettings.h"
#include "GameStatus.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class StartScreenState : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tessel-start-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        harness::resetGameState();
    }
    void TearDown() override {
        engine::resetEngine();
        harness::resetGameState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A settings file as the options screen leaves it with every switch off.
    void writeSwitchesOff() {
        std::ofstream(dir_ / "settings.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>USER_DEF_PLAY_TIMES</key><integer>4</integer>"
               "<key>USER_DEF_REVIEWED</key><integer>0</integer>"
               "<key>USER_DEF_BG_MUSIC</key><integer>0</integer>"
               "<key>USER_DEF_EFFECT_SOUND</key><integer>0</integer>"
               "<key>USER_DEF_FORECAST</key><integer>0</integer>"
               "<key>USER_DEF_GESTURE</key><integer>0</integer>"
               "</dict></plist>\n";
    }
    int run(const char* start) {
        return desktop::hostMain({"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--start", start,
                                  "--frames", "3", "--data-dir", dir_.string()},
                                 desktop::gameEntry());
    }
    fs::path dir_;
};

TEST_P(StartScreenState, TheSavedSwitchesAndTheBannerAddressAreInPlace) {
    writeSwitchesOff();
    ASSERT_EQ(run(GetParam()), 0);
    const GameStatus& status = *GameStatus::getInstance();
    EXPECT_FALSE(status.bgMusicOn);
    EXPECT_FALSE(status.effectSoundOn);
    EXPECT_FALSE(status.forecastOn);
    EXPECT_FALSE(status.gestureOn);
    EXPECT_EQ(status.bannerLinkUrl, AppSettings::get().defaultStorePage);
}

INSTANTIATE_TEST_SUITE_P(Screens, StartScreenState,
                         ::testing::Values("menu", "options", "help", "classic", "action-select", "action:3"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
