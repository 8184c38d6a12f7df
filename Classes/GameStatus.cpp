/*
 * Creates the shared state object on first use and puts its fields back to their starting values.
 */
#include "GameStatus.h"

GameStatus::GameStatus() : promotion(new PromotionInfo()) {}

GameStatus::~GameStatus() { delete promotion; }

GameStatus* GameStatus::getInstance() {
    static GameStatus* instance = new GameStatus();
    return instance;
}

void GameStatus::reset() {
    // Overwritten in place, so a pointer to the record stays valid after a reset.
    PromotionInfo* record = promotion;
    *record = PromotionInfo();
    buttonsEnabled = bgMusicOn = effectSoundOn = forecastOn = gestureOn = true;
    isActionMode = isGameEnded = isBlockActive = isPaused = false;
    currentBlockType = currentScene = score = lineCount = 0;
    level = actionStage = 1;
    bannerLinkUrl.clear();
    crossBannerShown = false;
}
