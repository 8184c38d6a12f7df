/*
 * Turns a finger's touch events, or a key press, into one deferred call-back. onTouchBegan decides
 * whether a press starts; onTouchMoved then swaps the look and notes travel inside a list, and
 * onTouchEnded clicks if neither that travel nor the release point rules it out. Looks set on
 * began and cancelled wait for an action step under one shared tag, so the move and end handlers
 * stop that action before setting a look directly. The touch gate lives in KaUtil and is shared
 * between buttons, so a path that gives up a press has to reset it.
 */
#include "KaButton.h"

#include "GameStatus.h"
#include "KaScrollView.h"
#include "KaUtil.h"

#include <engine/Director.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture.h>
#include <engine/TextureCache.h>

#include <cmath>

namespace {

const engine::Color3B kPressedTint(128, 128, 128);
const engine::Color3B kDisabledTint(96, 96, 96);
constexpr int kLookActionTag = 0x4B42;  // the deferred pressed/released look

}  // namespace

// The fields are filled before initButton because it reads buttonType to choose between a frame
// and a file. The create overloads add target and call-back afterwards, and only to a non-null
// result.
KaButton* KaButton::make(const std::string& normalImage, const std::string& selectedImage, int32_t buttonType,
                         bool inScroll, KaScrollView* scrollView) {
    return engine::initOrRelease(new KaButton(), [&](KaButton& button) {
        button.buttonType = buttonType;
        button.normalImage = normalImage;
        button.selectedImage = selectedImage;
        button.inScroll = inScroll;
        button.swallow = !inScroll;
        button.scrollView = scrollView;
        return button.initButton(normalImage);
    });
}

bool KaButton::initButton(const std::string& image) {
    // Frame buttons show named frames; the others, and frame buttons whose name is not a known
    // frame, are made from the file.
    if (buttonType == kTypeFrame) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(image)) {
            return initWithTexture(frame->getTexture(), frame->getRect());
        }
    }
    engine::Texture* texture = engine::TextureCache::instance().addImage(image);
    if (!texture) return false;
    return initWithTexture(
        texture, engine::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
}

void KaButton::onEnter() {
    engine::Sprite::onEnter();
    // The pixel test reads the image's alpha: that much of its decoded copy stays beside the upload.
    if (const engine::Texture* texture = getTexture()) texture->keepAlpha();
    // The swallow flag is handed over here, so it has to be settled before the button enters the
    // stage; make derives it from inScroll.
    touchRegistration_.emplace(this, kDispatchPriority, swallow);
}

void KaButton::onExit() {
    touchRegistration_.reset();
    engine::Sprite::onExit();
}

void KaButton::setEnable(bool on) {
    enable = on;
    setColor(on ? engine::Color3B::white() : kDisabledTint);
}

// An empty name, a file that does not load or an unknown frame leaves the current picture in
// place, so a button made with an empty selectedImage simply has no pressed look.
void KaButton::showImage(const std::string& image) {
    if (image.empty()) return;
    if (buttonType == kTypeImage) {
        engine::Texture* texture = engine::TextureCache::instance().addImage(image);
        if (!texture) return;
        setTexture(texture);
        // The new image may differ in size from the old one, so the rectangle is set again to
        // cover all of it.
        setTextureRect(engine::Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())));
    } else if (buttonType == kTypeFrame) {
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().spriteFrameByName(image)) {
            setDisplayFrame(frame);
        }
    }
}

void KaButton::applyTint(const engine::Color3B& colour) {
    setColor(colour);
    for (engine::Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprite->setColor(colour);
    }
}

void KaButton::setSelected() {
    if (buttonType == kTypeTint)
        applyTint(kPressedTint);
    else
        showImage(selectedImage);
}

void KaButton::setUnSelected() {
    if (buttonType == kTypeTint)
        applyTint(engine::Color3B::white());
    else
        showImage(normalImage);
    // onTouchMoved also comes through here when the finger slides off, so the gate opens at that
    // moment and not just on release.
    KaUtil::getInstance()->resetTouchGate();
}

// Example across: content width 100, scale 1.5, anchor 0.5 and position 200 give w = 150 and left
// = 125, so x must lie strictly between 125 and 275.
bool KaButton::isTouchedButton(const engine::Vec2& p) const {
    const float w = getContentSize().width * getScaleX();
    const float h = getContentSize().height * getScaleY();
    const engine::Vec2 anchor = getAnchorPoint();
    const engine::Vec2 pos = getPosition();
    const float left = pos.x - w * anchor.x;
    const float bottom = pos.y - h * anchor.y;
    return left < p.x && p.x < left + w && bottom < p.y && p.y < bottom + h;
}

bool KaButton::isInRect(engine::Touch* touch) const {
    return !scrollView || scrollView->containsTouchLocation(touch);
}

bool KaButton::isPixelTransparent(const engine::Vec2& worldPoint) const {
    const engine::Texture* texture = getTexture();
    if (!texture) return true;
    const engine::Rect& rect = getTextureRect();
    const int width = int(rect.size.width);
    const int height = int(rect.size.height);

    // Button space has its origin at the bottom-left corner and y up.
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    // A point slightly left of or below the image counts as its edge pixel, while one past the
    // right or top edge is reported as transparent by the next test.
    const int x = local.x > 0 ? int(local.x) : 0;
    const int y = local.y > 0 ? int(local.y) : 0;
    if (x >= width || y >= height) return true;

    // Texture rows run from the top, so the pixel under the finger is counted from the top edge.
    const int column = isFlipX() ? width - 1 - x : x;
    // With height 40, y = 0 is the bottom row, 39 from the top; a vertically flipped image shows
    // row 0 there instead. The rectangle's origin is added below because a frame may be just a
    // part of a larger texture.
    const int rowFromTop = isFlipY() ? y : height - 1 - y;
    return texture->alphaAt(int(rect.origin.x) + column, int(rect.origin.y) + rowFromTop) == 0;
}

engine::Vec2 KaButton::locationInParent(const engine::Touch* touch) const {
    const engine::Vec2 world = touch->getLocation();
    return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

bool KaButton::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 world = touch->getStartLocation();
    const engine::Vec2 p = getParent() ? getParent()->convertToNodeSpace(world) : world;
    if (!enable) return false;
    if (!inPopup && !GameStatus::getInstance()->buttonsEnabled) return false;
    if (!isTouchedButton(p)) return false;
    touchStart = p;

    KaUtil* util = KaUtil::getInstance();
    // An equal priority passes: with the gate at 2, a button of priority 2 starts and one of
    // priority 1 is refused.
    if (touchPriority < util->touchGate()) return false;
    util->setTouchGate(touchPriority);

    if (ignoreTransparent && isPixelTransparent(world)) {
        // The gate was raised just above, so it must be reset before refusing; otherwise a button
        // of lower priority underneath would be turned away when offered the same touch.
        util->resetTouchGate();
        return false;
    }
    moved = false;
    deferLook(&KaButton::setSelected);
    return true;
}

void KaButton::deferLook(void (KaButton::*look)()) {
    // At most one look waits at a time: a touch that begins and is cancelled before the next
    // action step ends with the released look alone.
    stopActionByTag(kLookActionTag);
    engine::Action* action = engine::CallFunc::create(this, look);
    action->setTag(kLookActionTag);
    runAction(action);
}

void KaButton::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 p = locationInParent(touch);
    // A look applied now supersedes one still waiting for its action step.
    stopActionByTag(kLookActionTag);
    // The finger's own travel: both ends through the parent's current transform, because a list
    // that scrolls with the finger carries the parent along and would hide the travel.
    const engine::Vec2 world = touch->getStartLocation();
    const engine::Vec2 start = getParent() ? getParent()->convertToNodeSpace(world) : world;
    // Each axis is measured separately: travel of (4, 4) still clicks, (6, 0) does not. Once set,
    // moved stays set even if the finger comes back.
    if (inScroll && (std::fabs(p.x - start.x) > kScrollSlop || std::fabs(p.y - start.y) > kScrollSlop)) {
        moved = true;
    }
    if (isTouchedButton(p))
        setSelected();
    else
        setUnSelected();
}

void KaButton::onTouchEnded(engine::Touch* touch) {
    const engine::Vec2 p = locationInParent(touch);
    stopActionByTag(kLookActionTag);
    // Done before the early returns below, so a release that does not click still restores the
    // look and opens the gate.
    setUnSelected();
    if (moved) {
        moved = false;
        return;
    }
    if (scrollView && !isInRect(touch)) return;
    if (!isTouchedButton(p)) return;
    click();
}

void KaButton::onTouchCancelled(engine::Touch*) {
    moved = false;
    deferLook(&KaButton::setUnSelected);
}

// Bypasses the rectangle, gate and alpha tests, which belong to a finger, and shows no pressed
// look.
bool KaButton::pressByKey() {
    if (!enable) return false;
    if (!inPopup && !GameStatus::getInstance()->buttonsEnabled) return false;
    click();
    return true;
}

void KaButton::click() {
    // The pending action keeps the target alive until the call-back has run.
    engine::RefPtr<engine::Ref> keep(target);
    if (senderCallback) {
        auto call = senderCallback;
        runAction(engine::CallFuncN::create(
            [call, keep](engine::Node* sender) { call(static_cast<KaButton*>(sender)); }));
    } else if (callback) {
        // Only this form can run during a pause, so a button that has to resume the director needs
        // the call-back without sender.
        if (engine::Director::instance().isPaused()) {
            callback();
        } else {
            auto call = callback;
            runAction(engine::CallFunc::create([call, keep]() { call(); }));
        }
    }
}
