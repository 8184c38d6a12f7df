#pragma once
// The falling-block game scene, in Classic mode (50 levels, one layer per level) and in
// Action mode (one timed stage per layer). The rules live in ClassicBoard; this layer draws
// them, runs their timers, turns touches, buttons and keys into moves, and runs the flow
// around them: level introduction and ready-go, pause, level clear, game over and results.
//
// What callers may rely on:
// - scene() builds a new scene holding a new layer under tag 9992; the level, score, line
//   count, Action switch and stage are read from GameStatus when the layer is built;
// - displayPauseMenu() is safe to call in any state; it does nothing unless a game is starting
//   or being played (the application shell calls it, through pauseForBackground, when the app
//   goes to the background);
// - every timer belongs to the layer and stops when the layer starts leaving (GameScreen::leaveTo)
//   or leaves the stage.
#include "ActionStageClock.h"
#include "BlockGameScreen.h"
#include "ClassicBoard.h"
#include "ClassicCellSprites.h"
#include "GameStatus.h"

#include "KaButton.h"

#include <engine/ProgressBar.h>
#include <engine/SpriteBatchNode.h>
#include <engine/TextLabel.h>

#include <memory>
#include <string>

class Classic : public CommonScreen<Classic, kSceneClassic, BlockGameScreen> {
public:
    // Node tags.
    enum Tag {
        kTagPause = 100,
        kTagResume = 101,
        kTagNewGame = 102,
        kTagQuit = 103,
        kTagRanking = 104,
        kTagAchievement = 105,
        kTagRetry = 106,
        kTagNext = 107,
        kTagHold = 108,
        kTagLeft = 110,
        kTagRight = 111,
        kTagRotate = 112,
        kTagFall = 113,
    };

    // Button call-backs.
    void callbackMainMenu(engine::Node* sender);
    void doRestart() override;
    void doQuit() override;
    void displayLeaderboard();
    void displayAchievement();
    void doNextGame();

    // State for the harness, the shell and the bench (read only).
    const ClassicBoard& board() const { return *board_; }
    ClassicBoard& boardForTests() { return *board_; }
    const ActionStageClock* stageClock() const { return stageClock_.get(); }
    bool stageCleared() const { return stageCleared_; }
    int grade() const { return grade_; }
    // Carries out the board's pending events and redraws its cells (after a test changed the
    // board directly).
    void syncBoard();

protected:
    void playBoardCommand(GameCommand command) override;
    void stepCommand(GameCommand command) override;
    int sceneTag() const override { return kTag; }
    void initLayer() override;
    void displayBackground() override;
    void displayGameButtons() override;  // the hold button
    // The stage and its timer in Action mode, the level and score labels and the level
    // picture in Classic mode; then the line label and the preview.
    void enterGame() override;

private:
    // Entry.
    void displayLabelImage();
    void displayReadyGoImage();
    void startGame();
    void removeLevelIntro(engine::Node* intro);

    // Timers.
    void onFallTimer(float dt);
    void onUpBlockTimer(float dt);
    void onStageTimer(float dt);
    void stopPlayTimers();

    // Board drawing.
    void handleEvent(const ClassicBoardEvent& event);
    void displayNextBlock();
    void particleEffect(int row);
    void pulseCells(const std::vector<int>& ids);
    void updateScoreLabel();
    void updateLineLabel();

    // End of a level or stage.
    void gameOver();
    void levelClear(int highestRow);
    void addStrip(const char* pattern, int row);
    void afterLevelClear();
    void afterGameOver();
    void moveToNextLevel();
    void displayClassicResult();
    void registerGamecenter();

    // Action mode.
    void createActionBlock();
    void displayStageTimer();
    void decreaseStageTime();
    void displayActionResult();
    // The result's best-time text: minutes and seconds, "--:--" when there is no best time yet.
    static std::string bestTimeText(float seconds);

    // A small caption in the text face (not the digital one) on the overlay.
    void sendInterstitial();

    std::unique_ptr<ClassicBoard> board_;
    std::unique_ptr<ActionStageClock> stageClock_;

    // Children kept for drawing; each stays valid for the layer's life even after it left the
    // stage.
    engine::RefPtr<engine::SpriteBatchNode> cellSheet_;
    engine::RefPtr<engine::SpriteBatchNode> nextSheet_;
    engine::RefPtr<engine::SpriteBatchNode> comboSheet_;
    engine::RefPtr<KaButton> holdButton_;
    engine::RefPtr<engine::TextLabel> levelLabel_;
    engine::RefPtr<engine::TextLabel> scoreLabel_;
    engine::RefPtr<engine::TextLabel> lineLabel_;
    engine::RefPtr<engine::TextLabel> timeLabel_;
    engine::RefPtr<engine::ProgressBar> timeBar_;
    ClassicCellSprites cellSprites_;

    bool stageCleared_ = false;
    int grade_ = 0;
};
