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
//   or being played (the application shell calls it when the app goes to the background);
// - every timer belongs to the layer and stops when the layer leaves the stage.
#include "ActionStageClock.h"
#include "Cell.h"
#include "ClassicBoard.h"
#include "ClassicGesture.h"
#include "Common.h"

#include <engine/Keyboard.h>

#include <map>
#include <memory>
#include <string>

namespace engine {
class TextLabel;
class ProgressBar;
class Scene;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace engine
class KaButton;

class Classic : public CommonScreen<Classic, 9992>, public engine::KeyDelegate {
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

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Touches: targeted, priority -128, swallowing.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    // Keys: the arrows, space, C, Escape and P (see keyDown in the source).
    bool onKeyDown(const std::string& name) override;
    void onKeyUp(const std::string& name) override;

    void displayPauseMenu();
    // Button call-backs.
    void callbackMainMenu(engine::Node* sender);
    void doResume();
    void doRestart();
    void doQuit();
    void displayLeaderboard();
    void displayAchievement();
    void doNextGame();

    // State for the harness, the shell and the bench (read only).
    const ClassicBoard& board() const { return *board_; }
    ClassicBoard& boardForTests() { return *board_; }
    const ActionStageClock* stageClock() const { return stageClock_.get(); }
    bool stageCleared() const { return stageCleared_; }
    int grade() const { return grade_; }
    engine::Node* boardBox() const { return boardBox_; }
    engine::Node* overlay() const { return overlayNode_; }
    engine::Node* controls() const { return controlsLayer_; }
    engine::Node* dimLayer() const { return dimLayer_; }
    // Carries out the board's pending events and redraws its cells (after a test changed the
    // board directly).
    void syncBoard();

    static int endStripCounter;  // the next strip to reveal; lives for the whole process

private:
    // Set-up and entry.
    void initLayer();
    void displayBackground();
    void displayMainMenu();
    void displayHoldButton();
    void displayLabels();
    void displayLabelImage();
    void displayReadyGoImage();
    void startGame();
    void removeLevelIntro(engine::Node* intro);

    // Timers.
    void onFallTimer(float dt);
    void onUpBlockTimer(float dt);
    void onStageTimer(float dt);
    void onLeftRepeat(float dt);
    void onRightRepeat(float dt);
    void onSoftDropTimer(float dt);
    void stopPlayTimers();

    // Holds and soft drop.
    void onTouchingLeftBt();
    void offTouchingLeftBt();
    void onTouchingRightBt();
    void offTouchingRightBt();
    void pressSideButton(engine::Sprite* pressed, void (ClassicBoard::*move)(),
                         void (Classic::*repeat)(float));
    void releaseSideButton(engine::Sprite* pressed, void (Classic::*repeat)(float));
    void onMovingDown();
    void offMovingDown();
    bool acceptsPlayInput() const;
    void playCommand(int tag);
    bool leftShown() const;
    bool rightShown() const;
    void runGestureCommands(const std::vector<ClassicGesture::Command>& commands);
    bool onControl(engine::Node* control, const engine::Vec2& screenPoint) const;

    // Board drawing.
    void handleEvent(const BoardEvent& event);
    void redrawCells();
    void displayNextBlock();
    void displayComboImage(int combo);
    void particleEffect(int row);
    void bounceBoard();
    void pulseCells(const std::vector<int>& ids);
    void updateScoreLabel();
    void updateLineLabel();

    // End of a level or stage.
    void gameOver();
    void levelClear(int highestRow);
    void levelEndAnimaition();
    void runEndStrips(int rounds, float finalWait, void (Classic::*then)());
    void afterLevelClear();
    void afterGameOver();
    void moveToNextLevel();
    void clearAllLevelSetting();
    void displayClassicResult();
    void registerGamecenter();

    // Action mode.
    void createActionBlock();
    void displayStageTimer();
    void decreaseStageTime();
    void displayActionResult();

    KaButton* overlayButton(const char* normal, const char* selected, float x, float y, int tag,
                            void (Classic::*callback)());
    engine::TextLabel* overlayLabel(const std::string& text, float size, float w, float h, float x, float y);
    engine::TextLabel* makeLabel(const std::string& text, float size, float w, float h);
    std::string localizedImage(const char* key);
    void sendInterstitial();

    std::unique_ptr<ClassicBoard> board_;
    std::unique_ptr<ActionStageClock> stageClock_;
    ClassicGesture gesture_;

    engine::Sprite* boardBox_ = nullptr;
    engine::Sprite* previewNode_ = nullptr;
    engine::Node* dimLayer_ = nullptr;
    engine::Sprite* overlayNode_ = nullptr;
    engine::Node* controlsLayer_ = nullptr;
    engine::Node* particles_ = nullptr;
    engine::SpriteBatchNode* cellSheet_ = nullptr;
    engine::SpriteBatchNode* nextSheet_ = nullptr;
    engine::SpriteBatchNode* comboSheet_ = nullptr;
    engine::Sprite* leftButton_ = nullptr;
    engine::Sprite* rightButton_ = nullptr;
    engine::Sprite* leftPressed_ = nullptr;
    engine::Sprite* rightPressed_ = nullptr;
    KaButton* holdButton_ = nullptr;
    engine::TextLabel* levelLabel_ = nullptr;
    engine::TextLabel* scoreLabel_ = nullptr;
    engine::TextLabel* lineLabel_ = nullptr;
    engine::TextLabel* timeLabel_ = nullptr;
    engine::ProgressBar* timeBar_ = nullptr;
    std::vector<engine::Sprite*> endStrips_;
    // One sprite per drawn board cell, by the cell's id (retained here too, so that a sprite
    // stays valid while an effect runs on it after its cell left the board).
    std::map<int, engine::RefPtr<Cell>> cellSprites_;

    double touchStartMs_ = 0;  // base-layer clock when the current touch began
    bool leaving_ = false;     // a scene change is under way: input and timers do nothing
    bool pauseShown_ = false;
    bool resultShown_ = false;
    bool stageCleared_ = false;
    int grade_ = 0;
};
