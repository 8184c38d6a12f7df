#pragma once
// The state every screen shares: option switches, the running game's flags and counters, the
// screen that entered last and the cross-promotion record. One instance, created on first use and
// alive for the whole process; GL thread only (see PromotionInfo for its one shared field).

#include "PromotionInfo.h"

#include <engine/Ref.h>

#include <cstdint>
#include <memory>
#include <string>

// The tag under which each screen's layer is added to its scene; currentScene takes these values.
enum SceneTag : int32_t {
    kSceneIntro = 9990,
    kSceneMenu = 9991,
    kSceneClassic = 9992,   // Classic and Action mode
    kSceneControls = 9993,  // the options' controls page
    kSceneOption = 9994,
    kSceneActionSelect = 9995,  // also the help screen
    kSceneHelp = 9995,
    kSceneHexa = 9996,
    kSceneBrickBreak = 9997,
    kSceneBrickSelect = 9998,
    kScene1010 = 9999,
};

class GameStatus : public engine::Ref {
public:
    static GameStatus* getInstance();

    bool buttonsEnabled = true;  // buttons not in a popup refuse touches while false
    bool bgMusicOn = true;       // "USER_DEF_BG_MUSIC"
    bool effectSoundOn = true;   // "USER_DEF_EFFECT_SOUND"
    bool forecastOn = true;      // "USER_DEF_FORECAST"
    bool gestureOn = true;       // "USER_DEF_GESTURE"

    bool isActionMode = false;   // the falling-block scene runs its stage mode
    bool isGameEnded = false;    // over or between levels: no auto-pause on going to the background
    bool isBlockActive = false;  // a falling piece is under the player's control
    bool isPaused = false;       // a pause menu or result overlay is showing

    int32_t currentBlockType = 0;
    int32_t currentScene = 0;  // SceneTag of the screen whose layer entered last
    int32_t level = 1;
    int32_t score = 0;
    int32_t lineCount = 0;
    int32_t actionStage = 1;

    std::string bannerLinkUrl;                       // opened by the bottom banner of every screen
    const std::unique_ptr<PromotionInfo> promotion;  // never null, never replaced
    bool crossBannerShown = false;

    // Back to the values of a fresh process, promotion record included (tests, a new run).
    void reset();

private:
    GameStatus();
};
