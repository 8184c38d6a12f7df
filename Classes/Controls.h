#pragma once
// The options' controls page (tag 9993): how held keys repeat and which key and controller button
// each command has.
// - Three timings, each with − and + buttons and a slider (a tap on the track sets it): the first
//   delay, the repeat interval and the soft drop's time per row, in whole frames shown as ms.
// - One row per command with its key and its controller button: pressing a slot waits for the
//   next key (a key slot) or controller button (a controller slot), which takes the slot unless it
//   is fixed (Escape, the controller's Back, F11) or another command's; the message says why.
//   Escape (or Back) while a slot waits keeps it as it was.
// - Defaults puts the standard set back; Done goes back to the options.
// Every change goes to GameBindings and the settings store at once (ControlSettings).
//
// Keyboard and controller (KeyFocus): the arrows (d-pad) move the frame to the nearest button that
// way, Tab steps through them in reading order; Return, space or A press; Escape or B go back to
// the options. While a slot waits, the focus steps aside so the page hears every key.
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
    enum : int {
        kTagDone = 200,
        kTagDefaults = 201,
        kTagMinus = 210,    // + timing row (0 to 2)
        kTagPlus = 220,     // + timing row
        kTagTrack = 230,    // + timing row
        kTagKeySlot = 300,  // + command row (0 to 6)
        kTagPadSlot = 320,  // + command row
    };
    struct TimingRow {
        const char* caption;  // localized keys
        const char* format;
        int KeyTiming::*value;
        KeyTiming::Range range;
    };
    static const std::vector<TimingRow>& timingRows();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    bool onKeyDown(const std::string& name) override;

    // What the buttons do.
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
    std::string message() const { return message_ ? message_->getString() : std::string(); }
    std::string slotText(int tag) const;
    std::string valueText(int row) const;
    KeyFocus& focus() { return focus_; }

private:
    void buildTimings();
    void buildKeys();
    KaButton* plateButton(const char* image, const std::string& caption, float x, float y, int tag,
                          std::function<void()> action, engine::RefPtr<engine::TextLabel>* label = nullptr);
    engine::TextLabel* text(const std::string& s, float size, float width, engine::TextHAlign align,
                            const engine::Color3B& colour);
    void refresh();
    void say(const std::string& text);
    void finishCapture(const std::string& name);
    void endCapture();
    static std::string displayName(const std::string& name);
    static std::string commandCaption(GameCommand command);

    KeyFocus focus_;
    engine::RefPtr<engine::TextLabel> message_;
    std::vector<engine::RefPtr<engine::TextLabel>> values_;  // per timing row
    std::vector<engine::RefPtr<engine::Sprite>> knobs_;      // per timing row
    std::vector<engine::RefPtr<engine::TextLabel>> keyTexts_, padTexts_;
    std::optional<Capture> capture_;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while on stage
};
