// Seeded bots play every game of the build for a stretch of game time with random touches,
// drags, keys and trips to the background. Run under the sanitizers (the asan preset) a memory
// error or undefined behaviour anywhere in play ends the test; here it checks that the game
// never stalls between screens and that the shared counters stay sane.
//
// TESSEL_SOAK_SECONDS sets the game seconds per game (default 120, what the test command runs);
// scripts/soak.sh runs a long stretch. TESSEL_SOAK_SEED picks the bots' seed (default 1).
#include "../screens/ScreenFixture.h"

#include "DesktopBridge.h"
#include "GameApp.h"
#include "GameList.h"
#include "Menu.h"

#include <engine/Keyboard.h>
#include <engine/Random.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

// Every built game of the game list, and the menu (from which the bot reaches any screen).
struct Game {
    std::string name;
    int tag;  // the screen the bot plays; it is brought back when the bot has wandered off
    std::function<engine::Scene*(std::mt19937&)> scene;
};

std::vector<Game> games() {
    std::vector<Game> list = {{"menu", kSceneMenu, [](std::mt19937&) { return Menu::scene(); }}};
    for (const GameList::Row& row : GameList::games()) {
        if (!row.makeScene) continue;
        list.push_back({row.name, row.sceneTag, [row](std::mt19937& rng) {
                            const int stage =
                                row.hasStages()
                                    ? row.firstStage + int(rng() % (row.lastStage - row.firstStage + 1))
                                    : 0;
                            return row.makeScene(stage);
                        }});
    }
    return list;
}

double envNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

class Soak : public ScreenFixture, public ::testing::WithParamInterface<Game> {
protected:
    Soak() {
        engine::FileUtils::instance().setAssetRoot(TESSEL_TEST_ASSETS);
        DesktopBridge::setLauncher([](const std::string&) { return true; });  // no browser
    }
    ~Soak() override { DesktopBridge::setLauncher({}); }

    // One frame of the bot: a finger that taps, holds and drags; now and then a key; rarely a
    // trip to the background and back.
    void botFrame() {
        static const char* kKeys[] = {"left", "right", "up",     "down",   "space",
                                      "c",    "p",     "escape", "return", "a"};
        const unsigned roll = rng() % 1000;
        if (fingerDown) {
            if (--holdFrames <= 0) {
                h.touchUpDesign(finger);
                fingerDown = false;
            } else if (roll < 300) {
                finger.x += float(int(rng() % 81) - 40);
                finger.y += float(int(rng() % 81) - 40);
                h.touchMoveDesign(finger);
            }
        } else if (roll < 60) {
            finger = engine::Vec2(float(rng() % 640), float(rng() % 960));
            holdFrames = 1 + int(rng() % 40);
            h.touchDownDesign(finger);
            fingerDown = true;
        }
        if (roll >= 960) {
            const char* key = kKeys[rng() % (sizeof kKeys / sizeof *kKeys)];
            engine::KeyDispatcher::instance().keyDown(key);
            engine::KeyDispatcher::instance().keyUp(key);
        }
        if (roll == 999 && rng() % 8 == 0) {
            app.onEnterBackground();
            h.clock().advanceSeconds(double(rng() % 60));
            app.onEnterForeground();
        }
    }

    std::mt19937 rng;
    GameApp app;
    engine::Vec2 finger;
    bool fingerDown = false;
    int holdFrames = 0;
};

TEST_P(Soak, BotsPlayWithoutStallingOrCrashing) {
    const Game& game = GetParam();
    const auto seed = static_cast<std::uint32_t>(envNumber("TESSEL_SOAK_SEED", 1));
    rng.seed(seed);
    engine::seedRandom(seed);
    const int frames = harness::Harness::ticksFor(envNumber("TESSEL_SOAK_SECONDS", 120));
    const int kStall = harness::Harness::ticksFor(5);  // a scene change takes well under a second

    h.runScene(game.scene(rng));
    int withoutScreen = 0, awayFromTheGame = 0;
    for (int frame = 0; frame < frames; ++frame) {
        botFrame();
        h.step();
        const int tag = screenTag();
        withoutScreen = tag == 0 ? withoutScreen + 1 : 0;
        ASSERT_LT(withoutScreen, kStall) << game.name << ": no screen for 5 s at frame " << frame;
        const GameStatus& st = *status();
        ASSERT_TRUE(st.score >= 0 && st.lineCount >= 0 && st.level >= 1)
            << game.name << ": score " << st.score << ", lines " << st.lineCount << ", level " << st.level
            << " at frame " << frame;
        // Wandered off (quit to the menu, another screen): after a while the game comes back.
        awayFromTheGame = tag != game.tag && tag != 0 ? awayFromTheGame + 1 : 0;
        if (awayFromTheGame > harness::Harness::ticksFor(10)) {
            if (fingerDown) h.touchCancel(h.designToWindow(finger));
            fingerDown = false;
            engine::Director::instance().resume();
            h.runScene(game.scene(rng));
            awayFromTheGame = 0;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Games, Soak, ::testing::ValuesIn(games()),
                         [](const ::testing::TestParamInfo<Game>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
