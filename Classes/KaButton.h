#pragma once
// The push button of every screen: a sprite that takes its own touches.
//
// A press starts when a touch begins inside the button's rectangle (position, anchor, content
// size × scale, in the parent's space; edges are outside) and the button is enabled. While the
// finger is down the pressed look follows it in and out; lifting it inside clicks.
//   - Touch gate (KaUtil): a press raises the process-wide gate to the button's touchPriority; a
//     button whose priority is below the gate refuses to start. Any release resets the gate.
//   - Pixel-exact test (setIgnoreTransparent): a touch on a fully transparent pixel of the image
//     is refused, so the touch dispatch offers it to the button underneath.
//   - In a scrolling list (inScroll): the touch is not swallowed (the list scrolls too) and more
//     than 5 points of finger travel (in the parent's units, measured even while the list carries
//     the button along) cancel the click; with a scroll view, a release outside the view's
//     visible area does not click.
//   - The click is deferred: the call-back runs at the next action step. A call-back without
//     sender runs at once while the director is paused; one with sender waits for the resume.
//   - Disabled buttons (setEnable(false)) refuse touches; buttons not in a popup refuse them too
//     while GameStatus.buttonsEnabled is false.
// The target is not retained by the button; a pending deferred call-back keeps it alive until
// it has run. The button registers with the touch dispatch (priority −128) while it is running.

#include <engine/ActionInstant.h>
#include <engine/DelegateRegistration.h>
#include <engine/Sprite.h>
#include <engine/Touch.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

class KaScrollView;

class KaButton : public engine::Sprite, public engine::TouchDelegate {
public:
    // Pressed looks.
    static constexpr int32_t kTypeImage = 10;  // selectedImage / normalImage are image files
    static constexpr int32_t kTypeFrame = 11;  // ... are sprite-frame names
    static constexpr int32_t kTypeTint = 12;   // pressed darkens the button and its sprite children
    static constexpr int kDispatchPriority = -128;
    static constexpr float kScrollSlop = 5;  // points of travel a list button tolerates

    // Call-back with the button as sender: `(target->*selector)(button)`. `selector` may take
    // any base of the button (engine::Ref*, engine::Node*). Null when normalImage does not load.
    template <class T, class M, class A>
    requires std::is_convertible_v<KaButton*, A*>
    static KaButton* create(T* target, const std::string& normalImage, const std::string& selectedImage,
                            void (M::*selector)(A*), int32_t buttonType, bool inScroll = false,
                            KaScrollView* scrollView = nullptr) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<engine::Ref, T>);
        KaButton* button = make(normalImage, selectedImage, buttonType, inScroll, scrollView);
        if (button) {
            button->target = target;
            button->senderCallback = [target, selector](KaButton* sender) { (target->*selector)(sender); };
        }
        return button;
    }

    // Call-back without arguments: `(target->*selector)()`.
    template <class T, class M>
    static KaButton* create(T* target, const std::string& normalImage, const std::string& selectedImage,
                            void (M::*selector)(), int32_t buttonType, bool inScroll = false,
                            KaScrollView* scrollView = nullptr) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<engine::Ref, T>);
        KaButton* button = make(normalImage, selectedImage, buttonType, inScroll, scrollView);
        if (button) {
            button->target = target;
            button->callback = [target, selector]() { (target->*selector)(); };
        }
        return button;
    }

    // Call-back without arguments as a function; `target` (may be null) is kept alive while a
    // deferred click is pending, as with the forms above.
    static KaButton* create(engine::Ref* target, const std::string& normalImage,
                            const std::string& selectedImage, std::function<void()> action,
                            int32_t buttonType) {
        KaButton* button = make(normalImage, selectedImage, buttonType, false, nullptr);
        if (button) {
            button->target = target;
            button->callback = std::move(action);
        }
        return button;
    }

    void setIgnoreTransparent(bool on) { ignoreTransparent = on; }
    bool getIgnoreTransparent() const { return ignoreTransparent; }
    void setTouchPriority(int32_t priority) { touchPriority = priority; }
    int32_t getTouchPriority() const { return touchPriority; }
    void setInPopup(bool on) { inPopup = on; }
    bool getInPopup() const { return inPopup; }
    bool getEnable() const { return enable; }
    // Disabled buttons are drawn grey (96, 96, 96); enabling restores white.
    void setEnable(bool on);
    bool isInScroll() const { return inScroll; }
    bool isSwallowing() const { return swallow; }
    int32_t getButtonType() const { return buttonType; }
    KaScrollView* getScrollView() const { return scrollView; }

    // A click from the keyboard or a controller (KeyFocus): the same call-back, deferral and
    // refusals (disabled; outside a popup while GameStatus.buttonsEnabled is false) as a finger
    // lifted on the button. False when refused.
    bool pressByKey();

    // The pressed and released looks (see the type constants). setUnSelected also opens the gate.
    void setSelected();
    void setUnSelected();

    // Strict rectangle test in the parent's space (scale included, rotation ignored).
    bool isTouchedButton(const engine::Vec2& point) const;
    // Whether the touch lies in the scroll view's visible area (true without a scroll view).
    bool isInRect(engine::Touch* touch) const;
    // Whether the image pixel under `worldPoint` has alpha 0 (or lies outside the image, or the
    // button has no texture). The pixel is the one drawn under that point: rows are counted from
    // the image's top.
    bool isPixelTransparent(const engine::Vec2& worldPoint) const;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    void onEnter() override;
    void onExit() override;

    KaButton() = default;

private:
    static KaButton* make(const std::string& normalImage, const std::string& selectedImage,
                          int32_t buttonType, bool inScroll, KaScrollView* scrollView);
    bool initButton(const std::string& normalImage);
    void showImage(const std::string& image);
    void applyTint(const engine::Color3B& colour);
    void click();
    void deferLook(void (KaButton::*look)());
    engine::Vec2 locationInParent(const engine::Touch* touch) const;

    std::function<void(KaButton*)> senderCallback;
    std::function<void()> callback;
    engine::Ref* target = nullptr;       // not retained
    KaScrollView* scrollView = nullptr;  // not retained; the view outlives its buttons
    bool enable = true;
    bool inScroll = false;
    bool swallow = true;
    bool ignoreTransparent = false;
    int32_t buttonType = kTypeImage;
    std::string selectedImage;
    std::string normalImage;
    engine::Vec2 touchStart;
    bool moved = false;
    bool inPopup = false;
    int32_t touchPriority = 0;
    std::optional<engine::TouchRegistration> touchRegistration_;  // while on stage
};
