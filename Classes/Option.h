#pragma once
// The options screen (tag 9994): four on/off switches (background music, sound effects, the
// forecast piece, gesture control), a button to the controls page (keys and their repeat) and a
// button back to the menu. A switch changes its GameStatus
// flag and its setting at once (flushed), so the next game scene and the next run both see it.
// Music is paused, resumed or started on the spot. A switch button shows its pressed image while
// the switch is on.
//
// Above the switches, the player's name for the local rankings (PlayerName): pressing it starts
// typing (letters, digits, space and - _ . with the keyboard; Backspace deletes), Return keeps
// the name, Escape gives the old one back. An empty name goes back to the account's name.
//
// Keys and controller (KeyFocus): the arrows move the frame, Return, space or A press, Escape or
// B go back to the menu.
#include "Common.h"
#include "GameStatus.h"
#include "KeyFocus.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>

#include <optional>

class KaLabelTTF;

class Option : public CommonScreen<Option, kSceneOption>, public engine::KeyDelegate {
public:
    enum : int {
        kMusic = 100,
        kEffects = 101,
        kForecast = 102,
        kGesture = 103,
        kDone = 104,
        kName = 105,
        kControls = 106
    };

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Typing the player's name (the name button starts it).
    void startNameEntry();
    void finishNameEntry(bool keep);
    bool isEnteringName() const { return entering_; }
    const std::string& nameDraft() const { return draft_; }
    // Edits come as keys; letters as keys too unless the host sends typed text (any script, input
    // method or layout then: Hangul, accents), which onTextInput adds.
    bool onKeyDown(const std::string& name) override;
    void onKeyUp(const std::string& name) override;
    bool onTextInput(const std::string& utf8) override;
    KeyFocus& focus() { return focus_; }

    // Shows the switch's state on its button (pressed look = on); other buttons are released.
    void setOnOffBtn(engine::Ref* sender);
    void callbackClick(engine::Ref* sender);
    void bgMusicOnOff();
    void effectOnOff();
    void forecastOnOff();
    void gestureOnOff();

    // Whether the menu music had been started when the screen opened, or has been started here.
    bool musicStarted = false;

private:
    void showName();
    void buildNameRow();
    // Adds whole characters of `text` while the draft is shorter than a name may be.
    void addToDraft(const std::string& text);

    GameStatus* status_ = nullptr;
    KeyFocus focus_;
    KaLabelTTF* nameLabel_ = nullptr;
    std::string draft_;
    bool entering_ = false;
    bool shiftHeld_ = false;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while the name is typed
};
