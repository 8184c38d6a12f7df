#pragma once
// A question in the game's own look, over a dimmed screen: a message and up to four buttons
// whose captions the game writes (dialogs such as the rating prompt and the quit question).
//
// The panel is modal: it takes every touch (its buttons are pressed through its own hit test)
// and, through its KeyFocus, every key while it is on the stage. A choice closes the panel and
// then runs its action; Escape (or the controller's B) is the choice given as `backChoice`.
// A panel that leaves the stage unanswered (its screen is replaced) runs `unanswered` once.
//
// Add it with show(): it goes into the screen layer (above its design frame and banner) and
// lays itself out in design units with the screen's scale.
#include "KeyFocus.h"

#include <engine/ColorLayer.h>

#include <functional>
#include <string>
#include <vector>

class Common;
class KaButton;
class KaLabelTTF;

class ChoicePanel : public engine::ColorLayer {
public:
    struct Choice {
        std::string caption;
        std::function<void()> action;
        bool primary = false;  // drawn in the green of the main choice
    };
    static constexpr int kTag = 7100;
    static constexpr int kZ = 500;  // above designRoot and screenRoot
    static constexpr int kTouchPriority = -129;  // before every button (−128)
    static constexpr int kFirstButtonTag = 1;    // button i has tag 1 + i

    // Builds the panel and adds it to `screen`. Null when the screen is null or already shows a
    // panel (a second question never covers the first).
    static ChoicePanel* show(Common* screen, const std::string& message, std::vector<Choice> choices,
                             int backChoice);
    // The panel `screen` shows, or null.
    static ChoicePanel* shownOn(const engine::Node* screen);
    // The Common layer of the scene on the stage (the incoming one during a transition), or null.
    static Common* runningScreen();

    void setUnanswered(std::function<void()> unanswered) { unanswered_ = std::move(unanswered); }
    // Closes the panel and runs choice `index` (ignored once a choice was made).
    void choose(int index);
    KaButton* button(int index) const;
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    KeyFocus& focus() { return focus_; }
    const std::string& message() const { return message_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

    // An outlined text in the current language's face ("font_text"), centred in a box of `width`
    // (0: one line as wide as it needs).
    static KaLabelTTF* text(const std::string& text, float size, float width, const engine::Color3B& colour);
    // The face for names typed by players: it holds Latin and Hangul.
    static constexpr const char* kNameFont = "Font/NanumGothicBold.ttf";

private:
    bool build(Common* screen, const std::string& message, std::vector<Choice> choices, int backChoice);
    int buttonAt(const engine::Touch* touch) const;
    void setPressed(int index);

    engine::Node* content_ = nullptr;  // design frame, scaled
    std::vector<KaButton*> buttons_;   // children of content_
    std::vector<Choice> choices_;
    std::string message_;
    KeyFocus focus_;
    std::function<void()> unanswered_;
    int pressed_ = -1;
    bool answered_ = false;
};
