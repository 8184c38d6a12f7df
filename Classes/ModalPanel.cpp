/*
 * Provides the shared working of modal panels: a dim layer over a screen, a scaled design frame
 * and captioned buttons. A derived panel calls initPanel first, since addButton needs the frame it
 * creates, and then addTo to show itself. Touches are matched against the panel's own button list,
 * keys go through its focus, and both end in the same stored press function. The closed_ flag ties
 * the two ways out together, so that the unanswered callback runs at most once and not after
 * close().
 */
#include "ModalPanel.h"

#include "Common.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLabelTTF.h"

#include <engine/Director.h>
#include <engine/Touch.h>
#include <engine/Transition.h>

namespace {

const engine::Color3B kStrokeColour(20, 22, 48);

}  // namespace

KaLabelTTF* ModalPanel::text(const std::string& text, float size, float width, const engine::Color3B& colour,
                             const std::string& font) {
    const std::string face = font.empty() ? std::string(KALocalizedString("font_text", nullptr)) : font;
    KaLabelTTF* label = KaLabelTTF::create(text, face, size, engine::Size(width, 0),
                                           engine::TextHAlign::Center, engine::TextVAlign::Center);
    // Callers have to expect null; addButton, for one, goes on without a caption.
    if (!label) return nullptr;
    label->setFontFillColor(colour);
    label->setStroke(kStrokeColour, 3);
    return label;
}

Common* ModalPanel::runningScreen() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    // During a transition the running scene is the transition itself, so the search moves on to
    // the scene coming in.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Common*>(child)) return screen;
    return nullptr;
}

ModalPanel* ModalPanel::shownOn(const engine::Node* screen) {
    return screen ? dynamic_cast<ModalPanel*>(screen->getChildByTag(kTag)) : nullptr;
}

bool ModalPanel::initPanel(Common* screen) {
    // One panel per screen: the kTag child found by shownOn blocks a second one.
    if (!screen || shownOn(screen)) return false;
    const engine::Size win = screen->getContentSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 150), win.width, win.height)) return false;
    content_ = engine::Node::create();
    content_->setContentSize(engine::Size(640, 960));
    content_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content_->setPosition(win.width / 2, win.height / 2);
    // The frame is 640 × 960 design units, centred by its middle anchor and scaled like the
    // screen, so buttons are placed in design units at any window size.
    content_->setScale(screen->scale);
    addChild(content_, 1);
    focus_.attach(content_, 50);
    focus_.setModal(true);
    setTouchPriority(kTouchPriority);
    // Swallowing at this priority also keeps touches from the panel's own KaButtons, which is why
    // buttonAt and presses_ exist.
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void ModalPanel::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    const engine::Rect area = engine::Director::instance().getVisibleArea();
    if (getPosition() != area.origin || getContentSize().width != area.size.width ||
        getContentSize().height != area.size.height) {
        // The frame's place on the screen is taken before the panel moves and restored after. If
        // the area goes from origin (0, 0) to (-100, 0), a frame at (320, 480) becomes (420, 480)
        // inside the panel and appears where it was.
        const engine::Vec2 centre = content_->getPosition() + getPosition();
        setPosition(area.origin);
        setContentSize(area.size);
        content_->setPosition(centre - area.origin);
    }
    engine::ColorLayer::visit(renderer, parentToWorld);
}

void ModalPanel::addTo(Common* screen) {
    // A question is answered with the keys as often as with the mouse: the frame shows at once.
    focus_.show();
    screen->addChild(this, kZ, kTag);
}

KaButton* ModalPanel::addButton(const std::string& art, const std::string& caption, float x, float y, int tag,
                                std::function<void()> action) {
    // One wrapper, click sound included, serves the button, the touch list and the focus, so a
    // press acts the same from each.
    std::function<void()> press = [action] {
        Common::playSound(Common::kClickSound);
        if (action) action();
    };
    KaButton* button = KaButton::create(this, Common::addImageSuffix(art + ".png"),
                                        Common::addImageSuffix(art + "_on.png"), press, KaButton::kTypeImage);
    // Leaves before either list grows, so buttons_ and presses_ keep matching indexes.
    if (!button) return nullptr;
    button->setInPopup(true);
    button->setTag(tag);
    button->setPosition(x, y);
    const engine::Size size = button->getContentSize();
    // Short buttons (tabs) get a smaller face so that one word fits on one line.
    const float fontSize = size.width < 200 ? size.height * 0.34f : size.height * 0.4f;
    if (KaLabelTTF* label = text(caption, fontSize, size.width - 12, engine::Color3B(255, 255, 255))) {
        label->setPosition(size.width / 2, size.height / 2 + 2);
        button->addChild(label, 1);
    }
    content_->addChild(button, 20);
    buttons_.push_back(button);
    presses_.push_back(press);
    focus_.add(button, press);
    return button;
}

void ModalPanel::onEnter() {
    engine::ColorLayer::onEnter();
    focus_.activate();
}

void ModalPanel::onExit() {
    focus_.deactivate();
    if (!closed_) {
        // Set before the callback runs, so a close() made from inside it does nothing and returns
        // false.
        closed_ = true;
        if (unanswered_) {
            const std::function<void()> unanswered = unanswered_;
            unanswered();
        }
    }
    engine::ColorLayer::onExit();
}

bool ModalPanel::close() {
    if (closed_) return false;
    // Must come before removeFromParent, whose onExit would otherwise take this for a panel left
    // unanswered.
    closed_ = true;
    focus_.deactivate();
    // Gone from the screen now, destroyed after this frame: the key or touch that closed it may
    // still be handled by this panel.
    retain();
    autorelease();
    removeFromParent(true);
    return true;
}

int ModalPanel::buttonAt(const engine::Touch* touch) const {
    // Buttons are children of the frame, so the touch is converted to its space. Hidden buttons do
    // not count, and where two overlap the one added first wins.
    const engine::Vec2 p = content_->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (buttons_[i]->isVisible() && buttons_[i]->isTouchedButton(p)) return i;
    return -1;
}

// Lights one button and clears the others; -1 matches no index and clears them all.
void ModalPanel::setPressed(int index) {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
        if (i == index)
            buttons_[i]->setSelected();
        else
            buttons_[i]->setUnSelected();
    }
}

bool ModalPanel::onTouchBegan(engine::Touch* touch) {
    pressed_ = buttonAt(touch);
    setPressed(pressed_);
    return true;  // modal: nothing under the panel sees the touch
}

void ModalPanel::onTouchMoved(engine::Touch* touch) {
    // Sliding off the pressed button darkens it and sliding back lights it again. Another button
    // under the finger never lights up.
    setPressed(buttonAt(touch) == pressed_ ? pressed_ : -1);
}

void ModalPanel::onTouchEnded(engine::Touch* touch) {
    const int over = buttonAt(touch);
    setPressed(-1);
    const int pressed = pressed_;
    // The press state is cleared and the function copied before the call, because the action may
    // close the panel; nothing here uses the panel afterwards.
    pressed_ = -1;
    if (pressed >= 0 && over == pressed) {
        const std::function<void()> press = presses_[pressed];
        if (press) press();
    }
}

// Ends the press without running its action.
void ModalPanel::onTouchCancelled(engine::Touch*) {
    setPressed(-1);
    pressed_ = -1;
}
