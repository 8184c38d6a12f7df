// Where the window opens: the first size on displays of many shapes, which remembered places still
// fit, the file, and whole windowed runs (SDL's dummy video driver, in process) that leave their
// place for the next run and take it up again.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "DesktopHost.h"
#include "ProbeApp.h"
#include "ScratchDir.h"
#include "WindowPlacement.h"
#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using desktop::WindowPlacement;

struct FirstSize {
    const char* name;
    int usableW, usableH;
    int w, h;
};

class FirstWindowSize : public ::testing::TestWithParam<FirstSize> {};

TEST_P(FirstWindowSize, FillsMostOfTheDisplayInTheDesignShape) {
    const FirstSize& c = GetParam();
    const SDL_Point size = desktop::firstWindowSize(640, 960, c.usableW, c.usableH);
    EXPECT_EQ(size.x, c.w);
    EXPECT_EQ(size.y, c.h);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstWindowSize,
                         ::testing::Values(FirstSize{"Unknown", 0, 0, 640, 960},
                                           // 90 % of the usable height; larger than the design frame
                                           // on a high-density screen, which 640 x 960 left small
                                           FirstSize{"HighDensity2560x1600", 2560, 1560, 936, 1404},
                                           FirstSize{"Uhd3840x2160", 3840, 2112, 1267, 1901},
                                           FirstSize{"FullHd", 1920, 1050, 630, 945},
                                           FirstSize{"Laptop1366x768", 1366, 728, 437, 655},
                                           // a narrow display: 90 % of its width decides
                                           FirstSize{"Portrait600x1800", 600, 1800, 540, 810},
                                           // too small to be useful: the design frame (scaled to fit)
                                           FirstSize{"Tiny", 120, 90, 640, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Fit {
    const char* name;
    WindowPlacement placement;
    bool fits;
};

class PlacementFits : public ::testing::TestWithParam<Fit> {};

TEST_P(PlacementFits, OnlyOnADisplayStillThere) {
    // Two displays side by side: 1920 x 1080 and, to its right, 1280 x 1024.
    const std::vector<SDL_Rect> displays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    EXPECT_EQ(desktop::placementFits(GetParam().placement, displays), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlacementFits,
    ::testing::Values(Fit{"OnTheFirst", {100, 50, 630, 945, false}, true},
                      Fit{"OnTheSecond", {2200, 20, 600, 900, true}, true},
                      // mostly off the left edge, its centre still on the first display
                      Fit{"HalfOffTheEdge", {-300, 100, 640, 960, false}, true},
                      Fit{"CentreOffEveryDisplay", {-700, 100, 640, 960, false}, false},
                      Fit{"WhereAMonitorWasUnplugged", {4000, 100, 640, 960, false}, false},
                      Fit{"BelowTheShorterDisplay", {2000, 1030, 400, 600, false}, false},
                      Fit{"LargerThanItsDisplay", {1950, 0, 1200, 1800, false}, false},
                      Fit{"TooSmall", {100, 100, 40, 60, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

class WindowRuns : public ::testing::Test {
protected:
    void SetUp() override {
        dir = hosttest::freshTestDir("tessel-placement");
        fs::create_directories(dir / "data");
        probe::record() = probe::Record{};
    }
    void TearDown() override {
        engine::resetEngine();
        fs::remove_all(dir);
    }
    // A short windowed run of the probe game; what it left in window.plist.
    std::optional<WindowPlacement> run(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--frames", "4",         "--data-dir", (dir / "data").string(),
                                      "--assets", dir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(desktop::hostMain(args, probe::entry(false)), 0);
        engine::resetEngine();
        return desktop::loadWindowPlacement(file());
    }
    std::string file() const { return (dir / "data" / desktop::kWindowPlacementFile).string(); }
    SDL_Point firstSize() {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SDL_Rect usable{};
        SDL_GetDisplayUsableBounds(0, &usable);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return desktop::firstWindowSize(640, 960, usable.w, usable.h);
    }
    fs::path dir;
};

TEST_F(WindowRuns, TheFirstRunOpensAtTheFirstSizeAndLeavesItsPlace) {
    const auto saved = run();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, firstSize().x);
    EXPECT_EQ(saved->height, firstSize().y);
    EXPECT_FALSE(saved->fullScreen);
}

TEST_F(WindowRuns, TheNextRunTakesUpThePlaceSizeAndFullScreen) {
    ASSERT_TRUE(desktop::saveWindowPlacement(file(), {40, 30, 500, 700, false}));
    auto saved = run();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::tuple(saved->x, saved->y, saved->width, saved->height, saved->fullScreen),
              std::tuple(40, 30, 500, 700, false));

    ASSERT_TRUE(desktop::saveWindowPlacement(file(), {40, 30, 500, 700, true}));
    saved = run();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->fullScreen);
    // Full screen at the start; the size to come back to is still the window's own.
    EXPECT_EQ(std::tuple(saved->width, saved->height), std::tuple(500, 700));
}

TEST_F(WindowRuns, APlaceOffEveryDisplayOrAnUnreadableFileGivesTheFirstSize) {
    ASSERT_TRUE(desktop::saveWindowPlacement(file(), {100000, 100000, 500, 700, true}));
    auto saved = run();
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::tuple(saved->width, saved->height, saved->fullScreen),
              std::tuple(firstSize().x, firstSize().y, false));

    std::ofstream(file()) << "<plist><dict><key>width</key>";
    EXPECT_FALSE(desktop::loadWindowPlacement(file()));
    saved = run();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, firstSize().x);
}

TEST_F(WindowRuns, AWindowSizedOnTheCommandLineIsNeitherPlacedNorRemembered) {
    ASSERT_TRUE(desktop::saveWindowPlacement(file(), {40, 30, 500, 700, true}));
    const auto saved = run({"--window", "320x480"});
    ASSERT_TRUE(saved);
    EXPECT_EQ(std::tuple(saved->width, saved->height, saved->fullScreen), std::tuple(500, 700, true))
        << "the file is as it was";
}

}  // namespace
