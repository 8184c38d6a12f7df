#pragma once
// The options screen (tag 9994): four on/off switches (background music, sound effects, the
// forecast piece, gesture control), a button to the controls page (keys and their repeat) and a
// button back to the menu. A switch changes its GameStatus
// flag and its setting at once (flushed), so the next game scene and the next run both see it.
// Music is paused, resumed or started on the spot. A switch button shows its pressed image while
// the switch is on.
//
// Under the music and the effects switch, each one's volume (SoundVolumes): − and + buttons step
// it by a tenth, and a tap or a drag on the track between them sets it. The switches keep their
// settings keys; a switched-off sound keeps its volume for when it is on again.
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
#include <engine/Ref.h>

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
        kControls = 106,
        kMusicDown = 107,  // the volume rows' buttons and tracks
        kMusicUp = 108,
        kEffectsDown = 109,
        kEffectsUp = 110,
        kMusicTrack = 111,
        kEffectsTrack = 112
    };
    static constexpr float kTrackWidth = 300;
    static constexpr float kVolumeRowBelow =
        78;  // a volume row's centre below its switch's (nearer it than the next)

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
    // Volume rows: 0 music, 1 effects.
    void setVolume(int row, int percent);
    int volume(int row) const;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

    // Whether the menu music had been started when the screen opened, or has been started here.
    bool musicStarted = false;

private:
    void buildVolumeRow(int row, float y);
    // Sets the volume of the track under the touch; false when it is on neither track.
    bool volumeFromTouch(engine::Touch* touch, bool began);
    void showVolumes();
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
    engine::RefPtr<engine::Node> knobs_[2];
    int draggedTrack_ = -1;  // the track a touch began on
};
