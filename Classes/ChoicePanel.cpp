/*
 * Builds a question panel from a message and a list of choices and runs the picked one. Buttons
 * and the back key both end in choose(), which lets a single choice through because it closes the
 * panel first.
 */
#include "ChoicePanel.h"

#include "Common.h"
#include "KaLabelTTF.h"

namespace {

constexpr float kPanelTop = 700, kPanelBottom = 260;

}  // namespace

ChoicePanel* ChoicePanel::show(Common* screen, const std::string& message, std::vector<Choice> choices,
                               int backChoice) {
    if (choices.empty()) return nullptr;
    auto* panel = new ChoicePanel();
    if (!panel->build(screen, message, std::move(choices), backChoice)) {
        panel->release();
        return nullptr;
    }
    panel->addTo(screen);
    // Gives up the reference from new; from here on the panel lives by what addTo() set up, so the
    // returned pointer is not an owning one.
    panel->release();
    return panel;
}

bool ChoicePanel::build(Common* screen, const std::string& message, std::vector<Choice> choices,
                        int backChoice) {
    if (!initPanel(screen)) return false;
    message_ = message;
    choices_ = std::move(choices);

    if (engine::Sprite* bg = engine::Sprite::create(Common::addImageSuffix("popup_bg.png"))) {
        bg->setPosition(320, (kPanelTop + kPanelBottom) / 2);
        content()->addChild(bg, 0);
    }
    // Up to two choices side by side under the message, more stacked.
    const int n = static_cast<int>(choices_.size());
    const bool stacked = n > 2;
    // Stacked, the message keeps clear of the panel's top border and of the first button's focus
    // frame: a smaller face, centred in the band between them.
    if (KaLabelTTF* label = text(message, stacked ? 24 : 30, 470, engine::Color3B(255, 255, 255))) {
        label->setPosition(320, stacked ? 604 : 500);
        content()->addChild(label, 2);
    }
    for (int i = 0; i < n; ++i) {
        // Two choices stand at x 190 and 450; three stacked ones at y 488, 410 and 332.
        const float x = stacked ? 320 : (n == 1 ? 320 : 190 + 260.0f * i);
        const float y = stacked ? 488 - 78.0f * i : 340;
        addButton(choices_[i].primary ? "popup_bt_main" : "popup_bt", choices_[i].caption, x, y,
                  kFirstButtonTag + i, [this, i] { choose(i); });
    }
    // An index outside the list, such as -1, leaves the back key without a choice from here.
    if (backChoice >= 0 && backChoice < n) focus().setBack([this, backChoice] { choose(backChoice); });
    return true;
}

void ChoicePanel::choose(int index) {
    if (isClosed() || index < 0 || index >= static_cast<int>(choices_.size())) return;
    // Copied before close(), since closing may free the panel and choices_ with it; after close()
    // no member is read.
    const std::function<void()> action = choices_[index].action;
    close();
    if (action) action();
}
