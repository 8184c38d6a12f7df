/*
 * Creates the one GameStatus on the first getInstance() call and never deletes it; reset() assigns
 * into the existing promotion record, so pointers to that record stay valid.
 */
#include "GameStatus.h"

GameStatus::GameStatus() : promotion(std::make_unique<PromotionInfo>()) {}

GameStatus* GameStatus::getInstance() {
    static GameStatus* instance = new GameStatus();
    return instance;
}

void GameStatus::reset() {
    *promotion = PromotionInfo();
    buttonsEnabled = bgMusicOn = effectSoundOn = forecastOn = gestureOn = true;
    isActionMode = isGameEnded = isBlockActive = isPaused = false;
    currentBlockType = currentScene = score = lineCount = 0;
    level = actionStage = 1;
    bannerLinkUrl.clear();
    crossBannerShown = false;
}
