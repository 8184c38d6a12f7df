#pragma once

#include <cstdint>
#include <functional>

#include <engine/Geometry.h>

#include "BrickSizes.h"

// A ball of the brick breaker, without drawing. Its velocity (vx, vy) is per frame before the
// stage's speed factor k: each frame it moves by (vx k, vy k). The super ball (the big ball)
// is larger, deals 30 damage and passes through ordinary bricks.
class Ball {
public:
    using RandomDraw = std::function<std::uint32_t()>;

    Ball(int id, engine::Vec2 position, const BrickSizes& sizes);

    int id() const { return id_; }
    engine::Vec2 position() const { return position_; }
    void setPosition(engine::Vec2 p) { position_ = p; }
    engine::Size size() const { return superBall_ ? sizes_.bigBall : sizes_.ball; }
    bool isLaunch() const { return launch_; }
    bool getIsAlive() const { return isAlive_; }
    bool getSuperBall() const { return superBall_; }
    float getSpeed() const { return speed_; }
    void setSpeed(float k) { speed_ = k; }
    float getVX() const { return vx_; }
    float getVY() const { return vy_; }
    void setVX(float vx) { vx_ = vx; }
    void setVY(float vy) { vy_ = vy; }
    int getCombo() const { return combo_; }
    void setCombo(int combo) { combo_ = combo; }
    void addCombo() { ++combo_; }
    // Frames of flight since the ball last touched the paddle or a breakable brick: a ball
    // that keeps flying without either is caught in a path that only steel and walls turn.
    int framesWithoutTouch() const { return framesWithoutTouch_; }
    void countFlightFrame() { ++framesWithoutTouch_; }
    void touched() { framesWithoutTouch_ = 0; }
    // Turns the ball's path a few degrees steeper, or flatter once it reached 75 degrees above
    // the horizontal (and steeper again from 15), keeping its speed and its directions. Done
    // at a steel or wall contact once the ball has flown long without touching anything that
    // counts, so that it leaves any closed cycle; no random draw, so plays replay the same.
    void bendPath();

    // Flies off upward at 30 to 74 degrees above the horizontal, left or right with equal
    // chance, at the base speed (two draws: the angle, then its side).
    void setLaunchBall(const RandomDraw& draw);
    // Rests at `point` until the next launch.
    void setStopBall(engine::Vec2 point);
    void setSuperBall() { superBall_ = true; }
    // Dead: no longer flying or alive, combo 0 (the screen fades it out).
    void renderDie();
    // Back for a new life: alive, resting, normal size, its bottom on `point`.
    void reset(engine::Vec2 point);

private:
    int id_;
    BrickSizes sizes_;
    engine::Vec2 position_;
    bool launch_ = false;
    bool isAlive_ = true;
    bool superBall_ = false;
    float speed_ = 1;
    float vx_ = 0;
    float vy_ = 0;
    int combo_ = 0;
    int framesWithoutTouch_ = 0;
    int bendSign_ = 1;
};
