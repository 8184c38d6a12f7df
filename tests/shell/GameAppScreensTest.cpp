// GameApp's trips to the background and back with real screens running, through the harness.
#include "BridgeRecorder.h"
#include "GameApp.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include <engine/FileUtils.h>
#include "GameStatus.h"
#include "Harness.h"
#include "Menu.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

class GameAppWithMenu : public ::testing::TestWithParam<int> {
protected:
    // The banner image of an earlier run lies in the writable directory; the banner has already
    // been shown in this process, so the menu does not show it by itself.
    void enterMenuWithBannerOnDisk() {
        GameStatus* status = GameStatus::getInstance();
        const std::string image = h.writableDir() + "/promo_banner.png";
        std::filesystem::copy_file(std::string(TESSEL_TEST_ASSETS) + "/Images/banner.png", image);
        status->promotion->imagePath = image;
        status->crossBannerShown = true;
        h.runScene(Menu::scene());
        h.step(30);
    }
    bool bannerShowing() const { return h.findByTag(Menu::kCrossBanner) != nullptr; }

    harness::Harness h;
    GameApp app;
};

TEST_P(GameAppWithMenu, OffersTheBannerAgainOnlyAfter28800Milliseconds) {
    enterMenuWithBannerOnDisk();
    ASSERT_FALSE(bannerShowing());
    app.onEnterBackground();
    EXPECT_EQ(GameStatus::getInstance()->currentScene, kSceneMenu);
    EXPECT_FALSE(GameStatus::getInstance()->isPaused) << "a menu is never auto-paused";
    h.clock().advanceMilliseconds(GetParam());
    app.onEnterForeground();
    h.step(2);
    const bool longAway = GetParam() >= 28800;
    EXPECT_EQ(bannerShowing(), longAway);
    EXPECT_EQ(GameStatus::getInstance()->crossBannerShown, true) << "shown now, or still marked shown";
}

INSTANTIATE_TEST_SUITE_P(Absences, GameAppWithMenu, ::testing::Values(28799, 28800, 3600 * 1000),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Away" + std::to_string(info.param);
                         });

TEST(GameAppLaunch, RunsTheIntroAtSixtyFramesASecond) {
    harness::Harness h;
    GameApp app;
    engine::Director::instance().setAnimationInterval(0.5);
    ASSERT_EQ(app.run(), 0);
    h.step();
    EXPECT_DOUBLE_EQ(engine::Director::instance().getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(engine::Director::instance().isDisplayStats());
    EXPECT_NE(h.findByTag(kSceneIntro), nullptr);
    EXPECT_EQ(GameStatus::getInstance()->currentScene, kSceneIntro);
}

// What interrupted saves left behind is swept when the game starts (400 kills once left 23 such
// files), by the real time even where frames drive the clock (the harness's manual clock); one
// written in the last minute may belong to another instance and stays, and so does every file
// of the player's that merely looks like one.
TEST(GameAppLaunch, StaleTemporaryFilesOfInterruptedSavesAreRemoved) {
    harness::Harness h;
    const std::string dir = engine::FileUtils::instance().getWritablePath();
    const std::string stale[] = {dir + ".gamedata.plist.k3J9aQ", dir + ".settings.plist.00ZZxy",
                                 dir + ".gameservice.plist.a0b1c2", dir + ".promo_banner.png.Q9q9Q9"};
    const std::string young = dir + ".settings.plist.Yy7Tt1";
    const std::string players[] = {dir + ".notes.txt.backup", dir + ".gamecontrollerdb.txt.orig12"};
    const double now = double(::time(nullptr));
    for (const std::string& path : {stale[0], stale[1], stale[2], stale[3], young, players[0], players[1]}) {
        std::ofstream(path) << "<?xml";
        const time_t when = static_cast<time_t>(path == young ? now - 10 : now - 3600);
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    GameApp::addOwnFile("gameservice.plist");  // as the desktop host adds its rankings
    GameApp app;
    ASSERT_EQ(app.run(), 0);
    h.step();
    for (const std::string& path : stale) EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(young));
    for (const std::string& path : players) EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

}  // namespace
