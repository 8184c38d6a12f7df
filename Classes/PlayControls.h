#pragma once
// The play controls of the falling-block screens: the pause button, the row of four controls
// along the bottom of the window (left, right, rotate, fall), holding the side buttons, the soft
// drop and the gesture control of the board. Every command goes through the screen's guards
// (GameScreen::runCommand); the screen's playCommand hands Left, Right and SoftDrop back to
// start(), releaseCommand to stop(), and carries out the rest on its own board.
//
// What a screen may rely on:
// - a held side button moves at once, then every kHoldRepeat seconds (kGestureRepeat after a
//   drag step); pressing it again restarts its repeat; the two sides are independent;
// - the soft drop steps at once and then every kSoftDropRepeat seconds, and releases both sides;
// - a touch that ends or is cancelled releases both sides and stops the soft drop;
// - the repeat timers belong to this node, a child of the screen's layer, so they stop with the
//   layer's (the director's pause, GameScreen::leaveTo).
#include "ClassicGesture.h"
#include "GameBindings.h"

#include <engine/Node.h>
#include <engine/Ref.h>
#include <engine/Sprite.h>
#include <engine/Touch.h>

#include <functional>
#include <optional>

class GameScreen;

class PlayControls : public engine::Node {
public:
    enum Tag { kTagPause = 100, kTagLeft = 110, kTagRight = 111, kTagRotate = 112, kTagFall = 113 };
    static constexpr float kHoldRepeat = 0.15f;
    static constexpr float kGestureRepeat = 0.2f;
    static constexpr float kSoftDropRepeat = 0.3f;

    // One step of Left, Right or SoftDrop on the screen's board.
    using Step = std::function<void(GameCommand)>;

    // Adds itself to `screen`; the pause button goes to the design frame at (96, 900), the
    // controls layer (window-sized, transparent) to the screen frame, both at depth 2.
    static PlayControls* create(GameScreen* screen, Step step);

    engine::Node* controlsLayer() const { return controlsLayer_.get(); }

    // Holds and the soft drop (from the screen's playCommand and releaseCommand).
    void start(GameCommand command);
    // Ends a side's hold (whether or not it shows pressed: a repeat never outlives its finger)
    // or the soft drop.
    void stop(GameCommand command);
    // Shows the side held keys move as pressed, the other side released; their repeats are
    // the keys' own and are not touched.
    void showSide(std::optional<GameCommand> side);
    bool leftShown() const { return leftPressed_ && leftPressed_->isVisible(); }
    bool rightShown() const { return rightPressed_ && rightPressed_->isVisible(); }
    bool softDropping() const;

    // A touch the screen's guards let through: claimed (true) unless it lies below or above the
    // design frame. `board` (a child of the design frame) is where gestures start.
    bool touchBegan(engine::Touch* touch, const engine::Node* board);
    void touchMoved(engine::Touch* touch, bool gestureOn);
    void touchEnded(engine::Touch* touch, bool gestureOn);
    void touchCancelled();
    const ClassicGesture& gesture() const { return gesture_; }

private:
    bool build(GameScreen* screen, Step step);
    void pressSide(engine::Sprite* pressed, GameCommand move, void (PlayControls::*repeat)(float));
    void releaseSide(engine::Sprite* pressed, void (PlayControls::*repeat)(float));
    void onLeftRepeat(float) { step_(GameCommand::Left); }
    void onRightRepeat(float) { step_(GameCommand::Right); }
    void onSoftDropRepeat(float) { step_(GameCommand::SoftDrop); }
    void runGesture(const std::vector<ClassicGesture::Command>& commands);
    bool onControl(const engine::Node* control, const engine::Vec2& point) const;
    void startSideFromTouch(engine::Touch* touch, bool onlyNew);

    GameScreen* screen_ = nullptr;  // the parent; outlives this node
    Step step_;
    ClassicGesture gesture_;
    double touchStartMs_ = 0;  // the base-layer clock when the current touch began
    engine::RefPtr<engine::Node> controlsLayer_;
    engine::RefPtr<engine::Sprite> leftButton_;
    engine::RefPtr<engine::Sprite> rightButton_;
    engine::RefPtr<engine::Sprite> leftPressed_;
    engine::RefPtr<engine::Sprite> rightPressed_;
};
