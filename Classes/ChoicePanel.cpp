#include "ChoicePanel.h"

#include "Common.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLabelTTF.h"

#include <engine/Director.h>
#include <engine/Touch.h>
#include <engine/Transition.h>

namespace {

const engine::Color3B kTextColour(255, 255, 255);
const engine::Color3B kStrokeColour(20, 22, 48);
constexpr float kPanelTop = 700, kPanelBottom = 260;

}  // namespace

KaLabelTTF* ChoicePanel::text(const std::string& text, float size, float width, const engine::Color3B& colour) {
    KaLabelTTF* label = KaLabelTTF::create(text, KALocalizedString("font_text", nullptr), size,
                                           engine::Size(width, 0), engine::TextHAlign::Center,
                                           engine::TextVAlign::Center);
    if (!label) return nullptr;
    label->setFontFillColor(colour);
    label->setStroke(kStrokeColour, 3);
    return label;
}

Common* ChoicePanel::runningScreen() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* screen = dynamic_cast<Common*>(child)) return screen;
    return nullptr;
}

ChoicePanel* ChoicePanel::shownOn(const engine::Node* screen) {
    return screen ? dynamic_cast<ChoicePanel*>(screen->getChildByTag(kTag)) : nullptr;
}

ChoicePanel* ChoicePanel::show(Common* screen, const std::string& message, std::vector<Choice> choices,
                               int backChoice) {
    if (!screen || shownOn(screen) || choices.empty()) return nullptr;
    auto* panel = new ChoicePanel();
    if (!panel->build(screen, message, std::move(choices), backChoice)) {
        panel->release();
        return nullptr;
    }
    screen->addChild(panel, kZ, kTag);
    panel->release();
    return panel;
}

bool ChoicePanel::build(Common* screen, const std::string& message, std::vector<Choice> choices,
                        int backChoice) {
    const engine::Size win = screen->getContentSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 150), win.width, win.height)) return false;
    message_ = message;
    choices_ = std::move(choices);

    content_ = engine::Node::create();
    content_->setContentSize(engine::Size(640, 960));
    content_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content_->setPosition(win.width / 2, win.height / 2);
    content_->setScale(screen->scale);
    addChild(content_, 1);

    if (engine::Sprite* bg = engine::Sprite::create(Common::addImageSuffix("popup_bg.png"))) {
        bg->setPosition(320, (kPanelTop + kPanelBottom) / 2);
        content_->addChild(bg, 0);
    }
    const int n = static_cast<int>(choices_.size());
    const bool stacked = n > 2;
    if (KaLabelTTF* label = text(message, 30, 470, kTextColour)) {
        label->setPosition(320, stacked ? 625 : 560);
        content_->addChild(label, 2);
    }
    for (int i = 0; i < n; ++i) {
        const char* art = choices_[i].primary ? "popup_bt_main" : "popup_bt";
        KaButton* button = KaButton::create(
            this, Common::addImageSuffix(std::string(art) + ".png"),
            Common::addImageSuffix(std::string(art) + "_on.png"), [this, i] { choose(i); }, KaButton::kTypeImage);
        if (!button) continue;
        button->setInPopup(true);
        button->setTag(kFirstButtonTag + i);
        if (stacked)
            button->setPosition(320, 510 - 85.0f * i);
        else
            button->setPosition(n == 1 ? 320 : 190 + 260.0f * i, 340);
        const engine::Size size = button->getContentSize();
        if (KaLabelTTF* caption = text(choices_[i].caption, 26, size.width - 24, kTextColour)) {
            caption->setPosition(size.width / 2, size.height / 2 + 2);
            button->addChild(caption, 1);
        }
        content_->addChild(button, 2);
        buttons_.push_back(button);
        focus_.add(button, [this, i] { choose(i); });
    }
    focus_.attach(content_, 3);
    focus_.setModal(true);
    if (backChoice >= 0 && backChoice < n) focus_.setBack([this, backChoice] { choose(backChoice); });

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

KaButton* ChoicePanel::button(int index) const {
    return index >= 0 && index < buttonCount() ? buttons_[index] : nullptr;
}

void ChoicePanel::onEnter() {
    engine::ColorLayer::onEnter();
    focus_.activate();
}

void ChoicePanel::onExit() {
    focus_.deactivate();
    if (!answered_) {
        answered_ = true;
        if (unanswered_) {
            const std::function<void()> unanswered = unanswered_;
            unanswered();
        }
    }
    engine::ColorLayer::onExit();
}

void ChoicePanel::choose(int index) {
    if (answered_ || index < 0 || index >= static_cast<int>(choices_.size())) return;
    answered_ = true;
    Common::playSound(Common::kClickSound);
    const std::function<void()> action = choices_[index].action;
    focus_.deactivate();
    // Gone from the screen now, destroyed after this frame: the key or touch that chose is still
    // being handled by this panel.
    retain();
    autorelease();
    removeFromParent(true);
    if (action) action();
}

int ChoicePanel::buttonAt(const engine::Touch* touch) const {
    const engine::Vec2 p = content_->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < buttonCount(); ++i)
        if (buttons_[i]->isTouchedButton(p)) return i;
    return -1;
}

void ChoicePanel::setPressed(int index) {
    for (int i = 0; i < buttonCount(); ++i) {
        if (i == index)
            buttons_[i]->setSelected();
        else
            buttons_[i]->setUnSelected();
    }
}

bool ChoicePanel::onTouchBegan(engine::Touch* touch) {
    pressed_ = buttonAt(touch);
    setPressed(pressed_);
    return true;  // modal: nothing under the panel sees the touch
}

void ChoicePanel::onTouchMoved(engine::Touch* touch) { setPressed(buttonAt(touch) == pressed_ ? pressed_ : -1); }

void ChoicePanel::onTouchEnded(engine::Touch* touch) {
    const int over = buttonAt(touch);
    setPressed(-1);
    if (pressed_ >= 0 && over == pressed_) choose(pressed_);
    pressed_ = -1;
}

void ChoicePanel::onTouchCancelled(engine::Touch*) {
    setPressed(-1);
    pressed_ = -1;
}
