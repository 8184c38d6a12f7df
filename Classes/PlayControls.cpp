/*
 * Puts the on-screen controls over a game screen and turns touches into game commands. Touches
 * pass through gesture_ and a hit test on the side buttons, and both results go to the screen's
 * runCommand and endCommand instead of moving the piece directly. Holds are run by start and stop:
 * a step is made at once through step_, and a scheduled callback repeats it until the hold is
 * released. The visible pressed picture of a side button doubles as the mark that this side is
 * held.
 */
#include "PlayControls.h"

#include "Common.h"
#include "GameScreen.h"
#include "KaButton.h"

#include <engine/ColorLayer.h>

#include <algorithm>

namespace {

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }

}  // namespace

PlayControls* PlayControls::create(GameScreen* screen, Step step) {
    return engine::initOrRelease(
        new PlayControls(), [&](PlayControls& controls) { return controls.build(screen, std::move(step)); });
}

bool PlayControls::build(GameScreen* screen, Step step) {
    // The screen and both of its roots must exist already. They are checked before anything is
    // attached, so a refusal leaves the screen unchanged.
    if (!screen || !screen->designRoot || !screen->screenRoot) return false;
    screen_ = screen;
    step_ = std::move(step);
    screen->addChild(this);

    if (auto* pause = KaButton::create(
            screen, image("game_bt_pause.png"), image("game_bt_pause_on.png"),
            [screen] { screen->runCommand(GameCommand::Pause); }, KaButton::kTypeImage)) {
        pause->setPosition(96, 900);
        screen->designRoot->addChild(pause, 2, kTagPause);
    }

    const int w = screen->screenWidth;
    // The layer is fully transparent and only carries the controls. It covers the window and lies
    // in screenRoot, so the positions below are in window units and need the scale s, unlike the
    // pause button in designRoot.
    auto* layer = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, static_cast<float>(w),
                                             static_cast<float>(screen->screenHeight));
    layer->setPosition(0, 0);
    screen->screenRoot->addChild(layer, 2);
    controlsLayer_ = layer;

    // Scaled like the design frame, in four equal columns across the window, or across the design
    // frame on a window wider than its shape, so that the buttons stay under the board instead of
    // at the far edges.
    const float s = screen->scale;
    // With a design width of 640 and a scale of 1, a window 1600 wide gives a span of 640 starting
    // at 480, so the columns end at 640, 800, 960 and 1120.
    const int span = std::min(w, static_cast<int>(static_cast<float>(screen->designWidth) * s));
    const int left = (w - span) / 2;
    const int quarter = span / 4;
    // The last edge uses the whole span, not four quarters, so a remainder of the integer division
    // is not lost: a span of 642 ends at 642, not 640.
    const float rightEdges[4] = {static_cast<float>(left + quarter), static_cast<float>(left + 2 * quarter),
                                 static_cast<float>(left + 3 * quarter), static_cast<float>(left + span)};
    // Aligns a node with the right edge of its column and puts its bottom 100 design units above
    // the window's bottom. The halves of the scaled size are there because the position is that of
    // the centre.
    auto place = [&](engine::Node* node, int index) {
        node->setScale(s);
        const engine::Size size = node->getContentSize();
        node->setPosition(rightEdges[index] - size.width * s / 2, 100 * s + size.height * s / 2);
    };
    // A side button is two sprites in the same place, the pressed one on top and hidden until the
    // side is held. They are not KaButtons; startSideFromTouch does their hit test, so a finger
    // can also slide onto them.
    auto side = [&](const char* normal, const char* pressed, int tag, int index,
                    engine::RefPtr<engine::Sprite>& button, engine::RefPtr<engine::Sprite>& down) {
        button = engine::Sprite::create(image(normal));
        down = engine::Sprite::create(image(pressed));
        if (button) {
            place(button.get(), index);
            layer->addChild(button.get(), 0, tag);
        }
        if (down) {
            place(down.get(), index);
            down->setVisible(false);
            layer->addChild(down.get(), 1, tag);
        }
    };
    side("game_bt_left.png", "game_bt_left_on.png", kTagLeft, 0, leftButton_, leftPressed_);
    side("game_bt_right.png", "game_bt_right_on.png", kTagRight, 1, rightButton_, rightPressed_);
    struct Push {
        const char *normal, *pressed;
        int tag, index;
        GameCommand command;
    };
    for (const Push& p :
         {Push{"game_bt_rotate.png", "game_bt_rotate_on.png", kTagRotate, 2, GameCommand::Rotate},
          Push{"game_bt_fall.png", "game_bt_fall_on.png", kTagFall, 3, GameCommand::Drop}}) {
        // The command is copied into the lambda, since p refers to a temporary list that is gone
        // after the loop.
        if (auto* button = KaButton::create(
                screen, image(p.normal), image(p.pressed), [screen, c = p.command] { screen->runCommand(c); },
                KaButton::kTypeImage)) {
            place(button, p.index);
            layer->addChild(button, 0, p.tag);
        }
    }
    return true;
}

// ------------------------------------------------------------------ holds and the soft drop

void PlayControls::start(GameCommand command) {
    // Commands without a hold, such as Rotate, do nothing here. A soft drop steps once
    // immediately, then ends both side holds before its own repeat begins.
    switch (command) {
        case GameCommand::Left: pressSide(leftPressed_.get(), command, &PlayControls::onLeftRepeat); break;
        case GameCommand::Right: pressSide(rightPressed_.get(), command, &PlayControls::onRightRepeat); break;
        case GameCommand::SoftDrop:
            step_(GameCommand::SoftDrop);
            releaseSide(leftPressed_.get(), &PlayControls::onLeftRepeat);
            releaseSide(rightPressed_.get(), &PlayControls::onRightRepeat);
            schedule(&PlayControls::onSoftDropRepeat, kSoftDropRepeat);
            break;
        default: break;
    }
}

void PlayControls::stop(GameCommand command) {
    switch (command) {
        case GameCommand::Left: releaseSide(leftPressed_.get(), &PlayControls::onLeftRepeat); break;
        case GameCommand::Right: releaseSide(rightPressed_.get(), &PlayControls::onRightRepeat); break;
        case GameCommand::SoftDrop: unschedule(&PlayControls::onSoftDropRepeat); break;
        default: break;
    }
}

// Changes only the pictures; no repeat is started or stopped. An empty `side` equals neither
// command, so both pictures are hidden.
void PlayControls::showSide(std::optional<GameCommand> side) {
    if (leftPressed_) leftPressed_->setVisible(side == GameCommand::Left);
    if (rightPressed_) rightPressed_->setVisible(side == GameCommand::Right);
}

// The scheduled repeat itself is the state, so there is no separate flag to keep in step with it.
bool PlayControls::softDropping() const { return isScheduled(&PlayControls::onSoftDropRepeat); }

void PlayControls::pressSide(engine::Sprite* pressed, GameCommand move, void (PlayControls::*repeat)(float)) {
    // A side that is already held is released first, so its old repeat ends and the new one starts
    // with a freshly chosen interval. The step below does not wait for that interval, so even a
    // short press moves once.
    if (pressed && pressed->isVisible()) releaseSide(pressed, repeat);
    step_(move);
    if (pressed) pressed->setVisible(true);
    schedule(repeat, gesture_.gestureMoved() ? kGestureRepeat : kHoldRepeat);
}

void PlayControls::releaseSide(engine::Sprite* pressed, void (PlayControls::*repeat)(float)) {
    if (pressed) pressed->setVisible(false);
    unschedule(repeat);
}

// ------------------------------------------------------------------ touches

bool PlayControls::onControl(const engine::Node* control, const engine::Vec2& p) const {
    // The controls are drawn at the screen scale, so their hit area is scaled with them.
    if (!control) return false;
    // The point must be in the space of the control's parent. A control 100 wide at scale 0.5,
    // centred on x 200, is hit between 175 and 225; the edges themselves do not count.
    const engine::Size size = control->getContentSize();
    const float w = size.width * control->getScaleX();
    const float h = size.height * control->getScaleY();
    const engine::Vec2 pos = control->getPosition();
    const engine::Vec2 anchor = control->getAnchorPoint();
    const float left = pos.x - w * anchor.x;
    const float bottom = pos.y - h * anchor.y;
    return left < p.x && p.x < left + w && bottom < p.y && p.y < bottom + h;
}

// A finger on a side button holds it; with `onlyNew`, a side already held is left as it is.
void PlayControls::startSideFromTouch(engine::Touch* touch, bool onlyNew) {
    // A finger on neither button changes nothing here. Ending a hold is left to the gesture's
    // ReleaseHolds and to touchCancelled.
    const engine::Vec2 p = controlsLayer_->convertTouchToNodeSpace(touch);
    if (onControl(leftButton_.get(), p)) {
        if (!onlyNew || !leftShown()) screen_->runCommand(GameCommand::Left);
    } else if (onControl(rightButton_.get(), p)) {
        if (!onlyNew || !rightShown()) screen_->runCommand(GameCommand::Right);
    }
}

bool PlayControls::touchBegan(engine::Touch* touch, const engine::Node* board) {
    // Touches above or below the 960 high design frame are not taken. gesture_ is begun before the
    // side buttons are tried, because pressSide asks it which repeat interval to use.
    const engine::Vec2 p = screen_->designRoot->convertTouchToNodeSpace(touch);
    if (p.y < 0 || p.y > 960) return false;
    // Gesture times count from the touch's own start (epoch milliseconds do not fit a float).
    touchStartMs_ = Common::getCurrentTime();
    gesture_.begin(p.x, p.y, 0.0f, board && Common::isTouchSpriteTouchPoint(board, p));
    startSideFromTouch(touch, false);
    return true;
}

void PlayControls::touchMoved(engine::Touch* touch, bool gestureOn) {
    // Once the screen is leaving, a finger still down must not issue further commands.
    if (screen_->leaving()) return;
    const engine::Vec2 p = screen_->designRoot->convertTouchToNodeSpace(touch);
    runGesture(gesture_.move(p.x, p.y, gestureOn));
    // Moves arrive many times during one touch. With `onlyNew` a held side is not started again,
    // which would add a step for each small movement.
    startSideFromTouch(touch, true);
}

void PlayControls::touchEnded(engine::Touch* touch, bool gestureOn) {
    if (screen_->leaving()) return;
    const engine::Vec2 p = screen_->designRoot->convertTouchToNodeSpace(touch);
    // The subtraction comes before the cast: near the present epoch time in milliseconds,
    // neighbouring float values lie 131072 apart, while the short difference fits well.
    const float sinceStart = static_cast<float>(Common::getCurrentTime() - touchStartMs_);
    runGesture(gesture_.end(p.x, p.y, sinceStart, gestureOn));
}

// A cancelled touch ends like a lifted one, without the tap or the flick.
void PlayControls::touchCancelled() {
    // All three are ended whichever was running, as the touch does not record which of them it
    // started.
    screen_->endCommand(GameCommand::Left);
    screen_->endCommand(GameCommand::Right);
    screen_->endCommand(GameCommand::SoftDrop);
}

void PlayControls::runGesture(const std::vector<ClassicGesture::Command>& commands) {
    using C = ClassicGesture::Command;
    // Commands run in the order the gesture returned them, so a release followed by a new hold
    // leaves just the new one. They take the same route through the screen as the buttons do.
    for (C c : commands) {
        switch (c) {
            case C::SoftDrop: screen_->runCommand(GameCommand::SoftDrop); break;
            case C::StartLeftHold: screen_->runCommand(GameCommand::Left); break;
            case C::StartRightHold: screen_->runCommand(GameCommand::Right); break;
            case C::ReleaseHolds:
                screen_->endCommand(GameCommand::Left);
                screen_->endCommand(GameCommand::Right);
                break;
            case C::StopSoftDrop: screen_->endCommand(GameCommand::SoftDrop); break;
            case C::Rotate: screen_->runCommand(GameCommand::Rotate); break;
            case C::HardDrop: screen_->runCommand(GameCommand::Drop); break;
        }
    }
}
