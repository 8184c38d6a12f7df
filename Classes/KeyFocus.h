#pragma once
// Keyboard and game-controller focus over a screen's buttons: the one way every screen and panel
// is played without a mouse. A screen hands it its buttons (or any node with an action), and
// while it is active (in the engine's key dispatcher):
//   - the arrow keys and the d-pad move a frame to the nearest item in that direction; Tab and
//     Shift+Tab step to the next and the previous item in the order they were added (wrapping);
//   - Return, the keypad's Enter, space and the controller's A press the framed item: a button
//     clicks as a finger lifted on it would (a disabled one does nothing), and the frame flashes;
//   - Escape and the controller's B and Back run the back action.
// The frame stays hidden until the first key the focus uses: the first direction key only shows
// it on the current item (the first one, unless setCurrent chose another). Items that are hidden
// or not on the stage are skipped. A modal focus (a dialog) uses every key while it is active, so
// nothing under it hears them. When a direction finds no item, the edge handler (when set) gets
// it, so a paged screen can turn its page.
//
// The frame is drawn in the node given to attach(), above the items it frames, and follows its
// item when the item moves (a sliding page). Not a Ref: the screen owns it as a member; it leaves
// the key dispatcher when it is destroyed. GL thread only.
#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>
#include <engine/Node.h>
#include <engine/Ref.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class KaButton;

class KeyFocus : public engine::KeyDelegate {
public:
    enum class Direction { Up, Down, Left, Right };

    KeyFocus() = default;
    ~KeyFocus() override;
    KeyFocus(const KeyFocus&) = delete;
    KeyFocus& operator=(const KeyFocus&) = delete;

    // The frame goes into `parent` at depth `z`; without a parent nothing is drawn.
    void attach(engine::Node* parent, int z);
    // A button, pressed through its own click. A press the button refuses (disabled, buttons
    // switched off) is not used: the key goes on to the screen.
    void add(KaButton* button);
    // Any node; `press` runs when the player presses it.
    void add(engine::Node* node, std::function<void()> press);
    // Forgets every item (the frame hides).
    void clear();
    void setBack(std::function<void()> back) { back_ = std::move(back); }
    // Returns true when it handled the direction (the focus then stays where it is unless the
    // handler called setCurrent).
    void setEdgeHandler(std::function<bool(Direction)> handler) { edge_ = std::move(handler); }
    void setModal(bool modal) { modal_ = modal; }
    // Presses and back keys among `keys` in the first `frames` frames after activate() are
    // ignored: a panel that opens while the player is still hammering a play key (the
    // controller's A rotates, B drops) is not pressed or left by it.
    void setPressGuard(int frames, std::vector<std::string> keys) {
        pressGuard_ = frames;
        guardedKeys_ = std::move(keys);
    }
    // Whether space presses (true by default). A game's panels leave space to the drop key.
    void setSpacePresses(bool on) { spacePresses_ = on; }
    // Told the new item after a key moved the frame (a paged screen shows the item's page).
    void setOnMove(std::function<void(engine::Node*)> onMove) { onMove_ = std::move(onMove); }

    // Joins the key dispatcher (as its first delegate) and leaves it.
    void activate();
    void deactivate();
    bool isActive() const { return active_; }

    // The item framed now (null without items) and its index.
    engine::Node* current() const;
    int currentIndex() const { return current_; }
    int itemCount() const { return static_cast<int>(items_.size()); }
    // Frames `node` (when it is an item) or item `index`.
    void setCurrent(engine::Node* node);
    void setCurrentIndex(int index);
    // Whether the frame is shown (after the first key).
    bool isShown() const { return shown_; }
    // Shows the frame without waiting for a key.
    void show();
    // The frame's outer rectangle in world space as last drawn (empty while it is hidden).
    engine::Rect frameBox() const;

    // What the keys do, for callers that route keys themselves.
    bool move(Direction direction);
    bool step(int delta);
    bool pressCurrent();
    bool goBack();

    bool onKeyDown(const std::string& name) override;
    void onKeyUp(const std::string& name) override;

    // Key names by role, shared with screens that bind the same keys.
    static bool isPressKey(const std::string& name);
    static bool isBackKey(const std::string& name);

private:
    struct Item {
        engine::RefPtr<engine::Node> node;
        std::function<bool()> press;  // false: refused
    };
    bool usable(int index) const;
    void moveTo(int index);
    void addItem(engine::Node* node, std::function<bool()> press);
    bool guarded(const std::string& name) const;
    int firstUsable() const;
    void flash();

    std::vector<Item> items_;
    int current_ = 0;
    std::function<void()> back_;
    std::function<bool(Direction)> edge_;
    std::function<void(engine::Node*)> onMove_;
    engine::RefPtr<engine::Node> frame_;
    bool modal_ = false;
    int pressGuard_ = 0;
    std::vector<std::string> guardedKeys_;
    bool spacePresses_ = true;
    std::uint64_t activatedAt_ = 0;
    bool active_ = false;
    bool shown_ = false;
    bool shiftHeld_ = false;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while active
};
