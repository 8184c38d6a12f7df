#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Ball.h"
#include "Brick.h"
#include "BrickEvent.h"
#include "BrickSizes.h"
#include "Bullet.h"
#include "GameBar.h"
#include "Item.h"

// The rules of one brick-breaker stage, without drawing: the wall, the balls, the paddle, the
// falling items and the bullets, the score and the lives, the touch control of the paddle and
// the frame update mainScheduler (one call per 1/60 s frame). All positions are in the play
// field's coordinates (the box, origin at its bottom-left).
//
// The screen owns one field, calls startGame() for every life (after its ready-go or its
// pause between lives), feeds it touches (or movePaddleTo / tapLaunch from keys and pads),
// calls mainScheduler every frame it is not paused, then drains takeEvents() for sounds,
// bursts and labels and draws the sprites from bricks(), balls(), items(), bullets() and
// paddle() (balls, items and bullets by id). Timed steps stay the screen's: it waits 1.0 s
// after LifeOver before startGame(), and enables touches 0.6 s after each startGame().
//
// Everything moves in the frame update only: items fall and bullets fly one frame per call, so
// a paused screen (which stops calling it) resumes from the same positions. A brick breaks the
// moment its points run out and is never hit, counted or rolled for an item again.
//
// Every random draw goes through the draw function given at construction (by default the
// engine's random source), in a fixed order, so a seed and an input replay exactly.
class BrickField {
public:
    using RandomDraw = std::function<std::uint32_t()>;
    static constexpr int kMaxLives = 4;
    static constexpr float kPaddleY = 65;
    // A ball that has flown this long (20 s) without touching the paddle or a breakable brick
    // is bent a little at each of its steel and wall contacts until it touches one again. A
    // flight up from the paddle and back at the flattest angle a steel corner gives takes about
    // 16 s at the slowest ball; a longer one is a ball going round among steel and walls.
    static constexpr int kLoopFrames = 20 * 60;

    explicit BrickField(int stage, const BrickSizes& sizes = {}, RandomDraw draw = {});
    // A field on a wall of the given codes (a wall under design, a test's fixture).
    BrickField(int stage, const std::vector<std::string>& codes, const BrickSizes& sizes = {},
               RandomDraw draw = {});

    // --- Flow ---
    void createBrick();  // rebuilds the current stage's wall
    // A new life: paddle and first ball back at the middle (normal paddle, normal ball), the
    // stage's speed factor and corner range set; touches stay as they are.
    void startGame();
    void setDifficulty();
    // Restart (score 0, every life back) or, with `restart` false, the next round of the
    // current stage number after setStage: lives back to four, the wall rebuilt.
    void initStatus(bool restart);
    void setStage(int stage) { stage_ = stage; }
    void addLife();
    void removeLife();
    void setScore(std::int32_t value, bool replace);
    // Ends a life or the stage: extra balls, items and bullets gone, first ball dead, paddle
    // collapsed, play stopped, touches disabled.
    void resetStatus();
    void gameOver();   // after removeLife: LifeOver with lives left, else StageFailed
    void gameClear();  // StageCleared

    // --- Touch (points in box coordinates) ---
    void setTouchEnableTrue() { isTouchEnabled_ = true; }
    void setTouchEnableFalse() { isTouchEnabled_ = false; }
    // A touch on the box starts play; one on the control strip only steers. Returns whether
    // the touch is claimed.
    bool touchBegan(engine::Vec2 point, bool onBox, bool onStrip);
    void touchMoved(engine::Vec2 point);
    void touchEnded();
    void touchCancelled() { isTouchActive_ = false; }
    // Keys and pads: the paddle goes to x (kept inside its range), carrying resting balls;
    // tapLaunch starts play and launches every resting ball as a tap does.
    void movePaddleTo(float x);
    void tapLaunch();
    // The x range the paddle's centre may take (a drag outside it is ignored).
    float paddleMinX() const;
    float paddleMaxX() const;

    // --- The frame ---
    void mainScheduler(float dt);

    // --- State ---
    int stage() const { return stage_; }
    const BrickSizes& sizes() const { return sizes_; }
    const std::vector<Brick>& bricks() const { return bricks_; }
    const std::vector<Ball>& balls() const { return balls_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<Bullet>& bullets() const { return bullets_; }
    const GameBar& paddle() const { return paddle_; }
    std::int32_t score() const { return score_; }
    std::string scoreText() const;  // the score label's text
    int lives() const { return lives_; }
    bool isStarted() const { return isStarted_; }
    bool isCleared() const { return isCleared_; }
    bool isTouchEnabled() const { return isTouchEnabled_; }
    bool isTouchActive() const { return isTouchActive_; }
    bool isDragging() const { return isDragging_; }
    int cornerAngleRange() const { return cornerAngleRange_; }
    float bulletTimer() const { return bulletTimer_; }
    float controlStripX() const { return controlStripX_; }
    // Bricks that can still break (the stage clears when none is left).
    int bricksLeft() const;
    // How often a ball's path was bent to leave a loop (see kLoopFrames).
    int pathBends() const { return pathBends_; }

    // The events since the last call, oldest first; the list is emptied.
    std::vector<BrickEvent> takeEvents();

    // Test and tool hooks: place objects as a scene in a test would.
    std::vector<Ball>& ballsForTests() { return balls_; }
    std::vector<Brick>& bricksForTests() { return bricks_; }
    GameBar& paddleForTests() { return paddle_; }
    void addItemForTests(int type, engine::Vec2 at);
    void addBulletForTests(engine::Vec2 at) { bullets_.emplace_back(nextId_++, at, sizes_.bullet); }
    void setStartedForTests(bool started) { isStarted_ = started; }

private:
    std::uint32_t draw();
    void emit(BrickEventKind kind, int value = 0, int id = 0, engine::Vec2 at = {});
    engine::Vec2 restingBallPoint(const Ball& ball) const;
    // One ball's frame; false when the run ends (the last ball was lost or the stage cleared).
    bool stepBall(Ball& ball, bool& lost);
    void paddleResponse(Ball& ball);
    void brickResponse(Ball& ball, int index);
    bool cornerResponse(Ball& ball, const Brick& brick, int code);
    void bendIfLooping(Ball& ball);
    void removeBrick(int index);
    void createItem(engine::Vec2 point);
    void createBullet();
    void bulletStep();
    void checkItemCollision();
    void applyItem(const Item& item);
    void addBall();
    void launchResting();

    int stage_;
    std::vector<std::string> codes_;  // empty: the stage's own wall
    BrickSizes sizes_;
    RandomDraw draw_;
    std::vector<Brick> bricks_;
    std::vector<Ball> balls_;
    std::vector<Item> items_;
    std::vector<Bullet> bullets_;
    GameBar paddle_;
    std::vector<BrickEvent> events_;
    std::int32_t score_ = 0;
    int lives_ = 0;
    bool isCleared_ = false;
    bool isStarted_ = false;
    bool isTouchEnabled_ = false;
    bool isTouchActive_ = false;
    bool isDragging_ = false;
    engine::Vec2 touchStart_{};
    engine::Vec2 touchAnchor_{};
    float controlStripX_;
    float bulletTimer_ = 0;
    int cornerAngleRange_ = 45;
    int nextId_ = 1;
    int pathBends_ = 0;
};
