#pragma once
// The brick breaker's scene: one stage of BrickField drawn as sprites, with its flow around the
// rules: the ready-go, each life's start (touches 0.6 s later), the pause between lives, the
// clear and the failure with their result animation and panel, the grade saved when better, an
// interstitial after every result, pause, retry, next (the score carries over) and quit to the
// stage select.
//
// What callers may rely on:
// - scene(stage) builds a new scene holding a new layer for stage 1 to 150 under tag 9997;
// - the grade of a stage is fixed the moment it is cleared or failed; from then on nothing
//   pauses the game (button, keys or the app leaving the foreground) until the next round;
// - pausing (button, Escape, P, Start, losing the focus) freezes the whole play field: balls,
//   falling items, bullets, the ready-go and the wait between lives;
// - retry and next run in the same scene; every pending step of the old round is cancelled.
//
// Controls: drag the paddle (on the box or the control strip) and tap to launch; the left and
// right arrows or the d-pad move the paddle smoothly while held, space or A launches; on the
// result Return takes "next" when offered, else retry, and Escape goes back to the stage select.
#include "BrickField.h"
#include "GameScreen.h"
#include "GameStatus.h"

#include <engine/DelegateRegistration.h>
#include <engine/Sprite.h>
#include <engine/TextLabel.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BrickBreak : public CommonScreen<BrickBreak, kSceneBrickBreak, GameScreen> {
public:
    enum Tag {
        kTagBox = 1000,
        kTagStrip = 1001,
        kTagPaddle = 1002,
        kTagBall = 1003,
        kTagItem = 1004,
        kTagBullet = 1005,
        kTagScore = 1006,
        kTagStage = 1007,
        kTagFirstLife = 1009,
        kTagNext = 9000,
        kTagResume = 9001,
        kTagRetry = 9002,  // also the pause menu's new game
        kTagQuit = 9003,
        kTagPause = 9004,
        kTagResultScore = 9010,  // the score on the result panel
    };
    static constexpr float kResultScoreY = 466;
    // From the lives left when the stage ends: 4 give 3 stars, 2 or 3 give 2, 1 gives 1, 0 none.
    static int gradeFor(int lives);
    // The paddle crosses its whole range in this time while a move key is held.
    static constexpr float kKeyCrossSeconds = 0.7f;
    // While slow aim is held the keys move the paddle at this part of their speed.
    static constexpr float kFineAimFactor = 0.25f;

    static BrickBreak* create(int stage);
    static engine::Scene* scene(int stage);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    bool onKeyDown(const std::string& name) override;
    void onKeyUp(const std::string& name) override;
    unsigned bindingGroup() const override { return kGroupBricks; }
    bool acceptsCommand(GameCommand command) const override;
    // Whether a slow-aim key (or button) is held.
    bool fineAim() const { return !fineAimKeys_.empty(); }

    void displayPauseMenu() override;
    bool acceptsPlayInput() const override;
    void doResume() override;
    void doRestart() override;
    void doQuit() override;
    void doNext();

    // State for tests, the shell and the bench (read only, except the field for tests).
    int stage() const { return field_->stage(); }
    const BrickField& field() const { return *field_; }
    BrickField& fieldForTests() { return *field_; }
    bool isEnding() const { return ending_; }
    int grade() const { return grade_; }
    bool offersNext() const { return offersNext_; }
    engine::Sprite* box() const { return box_.get(); }
    engine::Sprite* strip() const { return strip_.get(); }
    engine::Sprite* ballSprite(int id) const;
    engine::Sprite* itemSprite(int id) const;
    engine::Sprite* brickSprite(int index) const;
    // Draws the field's current state at once (after a test changed it directly).
    void syncField();

protected:
    void playCommand(GameCommand command) override;
    void releaseCommand(GameCommand command) override;
    void stepCommand(GameCommand command) override;

private:
    explicit BrickBreak(int stage) : firstStage_(stage) {}
    std::vector<std::string> fineAimKeys_;
    std::uint64_t hoverMoves_ = 0;  // the pointer's moves already followed
    void followPointer();

    void initLayer();
    BrickSizes measureSizes() const;
    void buildWall();
    void displayReadyGo();
    void onCompleteReadyGo();
    void startGame();
    void setTouchEnableTrue();
    void nextLife();
    void dropImage(const char* name, float delay, float moveSeconds);
    void displayResultAnim();
    void onCompleteResult();
    void displayResult();
    void restartRound(bool restart);
    void moveHeldPaddle();
    void launch();

    void handleEvent(const BrickEvent& event);
    void addLifeIcon(int index);
    void showCoin(int value, engine::Vec2 at);
    void breakBrick(int index);
    void collapsePaddle();
    void syncBricks();
    void syncBalls();
    void syncItems();
    void syncBullets();
    void updateScoreLabel();

    struct BrickView {
        engine::RefPtr<engine::Sprite> sprite;
        int damage = 0;
        bool broken = false;
    };
    struct BallView {
        engine::RefPtr<engine::Sprite> sprite;
        bool alive = false;
        bool big = false;
    };

    int firstStage_;
    std::unique_ptr<BrickField> field_;
    engine::RefPtr<engine::Sprite> box_;
    engine::RefPtr<engine::Sprite> strip_;
    engine::RefPtr<engine::Sprite> paddle_;
    engine::RefPtr<engine::Node> effects_;     // ready-go and result images (design frame)
    engine::RefPtr<engine::Node> boxEffects_;  // coin labels (box coordinates)
    engine::RefPtr<engine::TextLabel> scoreLabel_;
    engine::RefPtr<engine::TextLabel> stageLabel_;
    std::vector<BrickView> brickViews_;  // by index in the wall
    std::map<int, BallView> balls_;
    std::map<int, engine::RefPtr<engine::Sprite>> items_;
    std::map<int, engine::RefPtr<engine::Sprite>> bullets_;
    int paddleType_ = 0;
    bool ending_ = false;
    bool offersNext_ = false;
    int grade_ = 0;
    std::optional<engine::TouchRegistration> touchRegistration_;  // while on stage
};
