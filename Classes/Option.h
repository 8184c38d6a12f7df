#pragma once
// The options screen (tag 9994): four on/off switches (background music, sound effects, the
// forecast piece, gesture control), a button to the controls page (keys and their repeat) and a
// button back to the menu. A switch changes its GameStatus
// flag and its setting at once (flushed), so the next game scene and the next run both see it.
// Music is paused, resumed or started on the spot. A switch button shows its pressed image while
// the switch is on.
#include "Common.h"
#include "GameStatus.h"

class Option : public CommonScreen<Option, kSceneOption> {
public:
    enum : int {
        kMusic = 100,
        kEffects = 101,
        kForecast = 102,
        kGesture = 103,
        kDone = 104,
        kControls = 105
    };

    bool init() override;
    void onEnter() override;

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
    GameStatus* status_ = nullptr;
};
