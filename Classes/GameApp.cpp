#include "GameApp.h"

#include "GameStatus.h"

#include "ControlSettings.h"

#include "GameList.h"
#include "GameRecords.h"
#include "GameScreen.h"
#include "Intro.h"
#include "Menu.h"
#include "PromotionFetch.h"
#include "SaveFailureNotice.h"

#include <engine/Audio.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Settings.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

GameApp::SceneFactory g_firstScene;

constexpr const char* kPauseTime = "PauseTime";
constexpr const char* kMusicSwitch = "USER_DEF_BG_MUSIC";
// A temporary file younger than this may belong to another instance saving right now.
constexpr double kStaleTemporarySeconds = 60;

// "PauseTime" as the 32-bit clock value it was written from; empty or unparsable text gives 0.
uint32_t storedPauseTime() {
    const std::string text = engine::Settings::instance().getString(kPauseTime, "");
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || errno == ERANGE) return 0;
    return static_cast<uint32_t>(value);
}

}  // namespace

void GameApp::setFirstScene(SceneFactory factory) { g_firstScene = std::move(factory); }

int32_t GameApp::getCurrentTime() {
    const int64_t micros = engine::clock().microseconds();
    const uint32_t seconds = static_cast<uint32_t>(micros / 1000000);
    const uint32_t millis = static_cast<uint32_t>((micros % 1000000) / 1000);
    return static_cast<int32_t>(seconds * 1000u + millis);
}

int32_t GameApp::elapsedMilliseconds(int32_t later, int32_t earlier) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

bool GameApp::musicSwitchOn() { return engine::Settings::instance().getInt(kMusicSwitch, 1) != 0; }

void GameApp::flushSettings() {
    // Atomic; a failure is logged at error level by the store itself.
    engine::Settings::instance().flush();
}

namespace {

std::vector<std::string>& ownFileList() {
    static std::vector<std::string> names = {GameRecords::kFileName, engine::Settings::kFileName,
                                             std::string(PromotionFetch::kBannerPrefix) + "*"};
    return names;
}

}  // namespace

void GameApp::addOwnFile(const std::string& name) {
    std::vector<std::string>& names = ownFileList();
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

const std::vector<std::string>& GameApp::ownFiles() { return ownFileList(); }

bool GameApp::onLaunchFinished() {
    // An interrupted save leaves its temporary file behind; only ours, and only old ones, go.
    engine::FileUtils::removeStaleTemporaryFiles(engine::FileUtils::instance().getWritablePath(), ownFiles(),
                                                 kStaleTemporarySeconds);
    SaveFailureNotice::install();
    // The player's keys and their timing, before any screen hears a key.
    ControlSettings::read();

    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    engine::Scene* first = g_firstScene ? g_firstScene() : nullptr;
    director.runWithScene(first ? first : GameList::sceneNamed("intro"));
    return true;
}

void GameApp::onEnterBackground() {
    if (musicSwitchOn()) engine::Audio::instance().pauseBackgroundMusic();

    pauseRunningGame();

    engine::Settings::instance().setString(kPauseTime, std::to_string(getCurrentTime()));
    flushSettings();
    engine::Director::instance().stopAnimation();
}

void GameApp::onEnterForeground() {
    engine::Director::instance().startAnimation();
    if (musicSwitchOn()) engine::Audio::instance().resumeBackgroundMusic();

    const int32_t away = elapsedMilliseconds(getCurrentTime(), static_cast<int32_t>(storedPauseTime()));
    if (away >= kBannerAbsence) {
        GameStatus::getInstance()->crossBannerShown = false;
        offerCrossBanner();
    }

    engine::Settings::instance().setString(kPauseTime, "0");
    flushSettings();
}

namespace {

// The layer under `tag` in the running scene, if it is a T.
template <class T>
T* runningLayer(int tag) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
}

}  // namespace

void GameApp::pauseRunningGame(const std::vector<GameList::Row>& games) {
    GameStatus* status = GameStatus::getInstance();
    if (status->isGameEnded || status->isPaused) return;
    // Menus are never paused, nor games whose row says so.
    for (const GameList::Row& game : games) {
        if (game.sceneTag != status->currentScene) continue;
        if (!game.pausesOnBackground) return;
        if (GameScreen* screen = runningLayer<GameScreen>(game.sceneTag)) screen->pauseForBackground();
        return;
    }
}

void GameApp::offerCrossBanner() {
    if (Menu* menu = runningLayer<Menu>(kSceneMenu)) menu->createCrossBanner(false);
}
