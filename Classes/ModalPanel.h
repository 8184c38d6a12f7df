#pragma once
// The base of the game's own panels over a screen (questions, the rankings): a dimmed window,
// a design frame scaled like the screen's, buttons whose captions the game writes, and a
// KeyFocus over them.
//
// The panel is modal: it takes every touch (its buttons are pressed through its own hit test)
// and, through its focus, every key while it is on the stage. close() takes it off the screen;
// a panel that leaves the stage without close() (its screen was replaced) runs `unanswered` once.
#include "KeyFocus.h"

#include <engine/ColorLayer.h>

#include <functional>
#include <string>
#include <vector>

class Common;
class KaButton;
class KaLabelTTF;

class ModalPanel : public engine::ColorLayer {
public:
    static constexpr int kTag = 7100;
    static constexpr int kZ = 500;               // above designRoot and screenRoot
    static constexpr int kTouchPriority = -129;  // before every button (−128)

    // The panel `screen` shows, or null.
    static ModalPanel* shownOn(const engine::Node* screen);
    // The Common layer of the scene on the stage (the incoming one during a transition), or null.
    static Common* runningScreen();

    // An outlined text in `font` (default: the current language's face, "font_text"), centred in
    // a box of `width` (0: one line as wide as it needs).
    static KaLabelTTF* text(const std::string& text, float size, float width, const engine::Color3B& colour,
                            const std::string& font = {});
    // The face for names typed by players: it holds Latin and Hangul.
    static constexpr const char* kNameFont = "Font/NanumGothicBold.ttf";

    void setUnanswered(std::function<void()> unanswered) { unanswered_ = std::move(unanswered); }
    // Takes the panel off the screen (destroyed after this frame). False when already closed.
    bool close();
    bool isClosed() const { return closed_; }

    const std::vector<KaButton*>& buttons() const { return buttons_; }
    KeyFocus& focus() { return focus_; }
    engine::Node* content() const { return content_; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;
    // The dim follows the window's visible area (it widens in full screen); the frame stays put.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

protected:
    // The dimmed window and the design frame for `screen`. False when the screen is null or
    // already shows a panel.
    bool initPanel(Common* screen);
    // Adds it to the screen under kTag.
    void addTo(Common* screen);
    // A button of art `art` ("popup_bt": "popup_bt.png" and "popup_bt_on.png") with `caption`
    // at (x, y) of the design frame; `press` runs on a click or a key press. Also a focus item.
    KaButton* addButton(const std::string& art, const std::string& caption, float x, float y, int tag,
                        std::function<void()> press);

private:
    int buttonAt(const engine::Touch* touch) const;
    void setPressed(int index);

    engine::Node* content_ = nullptr;  // design frame, scaled (child)
    std::vector<KaButton*> buttons_;   // children of content_
    std::vector<std::function<void()>> presses_;
    KeyFocus focus_;
    std::function<void()> unanswered_;
    int pressed_ = -1;
    bool closed_ = false;
};
