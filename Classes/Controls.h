#pragma once
// The options' controls page (tag 9993): how held keys repeat and which key and controller button
// each command has, on four tabs:
// - TIMING: the first delay, the repeat interval and the soft drop's time per row, each with −
//   and + buttons and a slider (a tap on the track sets it), in whole frames shown as ms;
// - BLOCKS (Classic, Action, Hexa), BRICKS and 1010: one row per command that game hears, with
//   its key and its controller button; the moves and Pause are shared by every game (and say so).
//   Pressing a slot waits for the next key (a key slot) or controller button (a controller slot),
//   which takes the slot unless it is fixed (Escape, the controller's Back, F11, 1010's 1, 2, 3
//   and Return). A name another command of the same game holds is not taken: the message names
//   that command and offers the swap, which the same name pressed again makes (the other command
//   takes this one's old name). Escape (or Back) while a slot waits keeps it as it was.
// - Defaults puts the standard set back; Done goes back to the options.
// Every change goes to GameBindings and the settings store at once (ControlSettings).
//
// Keyboard and controller (KeyFocus): the arrows (d-pad) move the frame to the nearest button that
// way, Tab steps through them in reading order; Return, space or A press; Page Up and Page Down
// (the shoulder buttons) turn the tabs; Escape or B go back to the options. While a slot waits,
// the focus steps aside so the page hears every key.
#include "Common.h"
#include "GameBindings.h"
#include "GameStatus.h"
#include "KeyFocus.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>
#include <engine/Ref.h>
#include <engine/TextLabel.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class KaButton;

class Controls : public CommonScreen<Controls, kSceneControls>, public engine::KeyDelegate {
public:
    enum Tab { kTabTiming, kTabBlocks, kTabBricks, kTabTenTen, kTabCount };
    enum : int {
        kTagDone = 200,
        kTagDefaults = 201,
        kTagMinus = 210,    // + timing row (0 to 2)
        kTagPlus = 220,     // + timing row
        kTagTrack = 230,    // + timing row
        kTagTab = 240,      // + tab
        kTagKeySlot = 300,  // + row of the tab shown
        kTagPadSlot = 320,  // + row of the tab shown
    };
    struct TimingRow {
        const char* caption;  // localized keys
        const char* format;
        int KeyTiming::*value;
        KeyTiming::Range range;
    };
    static const std::vector<TimingRow>& timingRows();
    // The commands a key tab lists, in its order (none for the timing tab).
    static std::vector<GameCommand> tabCommands(int tab);
    // The games' group of a key tab.
    static unsigned tabGroup(int tab);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    bool onKeyDown(const std::string& name) override;

    // What the buttons do.
    void showTab(int tab);
    void adjust(int row, int delta);
    void setTiming(int row, int frames);
    void startCapture(GameCommand command, GameBindings::Slot slot);
    void restoreDefaults();
    void goBack();

    // State, for the harness.
    struct Capture {
        GameCommand command;
        GameBindings::Slot slot;
    };
    const std::optional<Capture>& capture() const { return capture_; }
    // The name a swap is offered for (pressing it again swaps), or empty.
    const std::string& swapOffer() const { return swapOffer_; }
    int tab() const { return tab_; }
    std::string message() const { return message_ ? message_->getString() : std::string(); }
    // A button of the page (the tab's rows included), by tag.
    KaButton* button(int tag) const;
    std::string slotText(int tag) const;
    std::string valueText(int row) const;
    KeyFocus& focus() { return focus_; }

    // "left" → "LEFT", "left shift" → "LEFT SHIFT", "pad_dpleft" → "D-PAD ←", "pad_a" → "A".
    static std::string displayName(const std::string& name);
    static std::string commandCaption(GameCommand command);

private:
    void buildTabs();
    void buildTimings();
    void buildKeys(int tab);
    void refocus(engine::Node* current);
    KaButton* plateButton(const char* image, const std::string& caption, float x, float y, int tag,
                          std::function<void()> action, engine::Node* parent,
                          engine::RefPtr<engine::TextLabel>* label = nullptr);
    engine::TextLabel* text(const std::string& s, float size, float width, engine::TextHAlign align,
                            const engine::Color3B& colour, int lines = 1);
    void refresh();
    void say(const std::string& text);
    void finishCapture(const std::string& name);
    void endCapture();

    KeyFocus focus_;
    int tab_ = kTabBlocks;
    engine::RefPtr<engine::Node> content_;  // the tab shown: rebuilt on every turn
    engine::RefPtr<engine::Sprite> tabMark_;
    std::vector<engine::RefPtr<KaButton>> tabs_, fixedButtons_;
    engine::RefPtr<engine::TextLabel> message_;
    std::vector<engine::RefPtr<engine::TextLabel>> values_;               // per timing row (timing tab)
    std::vector<engine::RefPtr<engine::Sprite>> knobs_;                   // per timing row
    std::vector<engine::RefPtr<engine::TextLabel>> keyTexts_, padTexts_;  // per row (key tabs)
    std::vector<GameCommand> rows_;                                       // per row (key tabs)
    std::optional<Capture> capture_;
    std::string swapOffer_;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while on stage
};
