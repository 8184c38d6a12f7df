#pragma once
// The main menu (tag 9991), the hub every game returns to.
//
// Building the layer counts the visit ("USER_DEF_PLAY_TIMES"; the first visit also writes the
// option defaults) and loads the four option switches into GameStatus. Entering the stage
// completes the records file, builds the screen, shows the cross-promotion banner once per process
// (when its image is on disk), starts the menu music, offers the rating dialog on every 30th
// visit until the player has chosen to rate, and signs in to the game service.
//
// Buttons: five game modes (the four mode buttons overlap the Classic button in the middle; the
// pixel test and their higher touch priority decide which one a touch presses), more games,
// ranking, achievements, options and help. A game whose screen is not part of this build is
// refused with a log line. While the cross-promotion banner shows, the menu buttons do nothing
// (they log "sender is null"); its close button brings them back. The bottom banner always works.
// More games shows the banner again, or opens the default store page when there is none.
//
// Keys and controller (KeyFocus): the arrows and the d-pad move the frame over the buttons,
// Return, space or A press, Escape or B asks whether to quit (the game ends on yes). While the
// cross-promotion banner shows, the frame moves between the banner and its close button, and
// Escape closes it.
#include "Common.h"
#include "GameStatus.h"
#include "KeyFocus.h"

#include <engine/Scene.h>

#include <cstdint>

class KaButton;

class Menu : public CommonScreen<Menu, kSceneMenu> {
public:
    // Button tags.
    enum : int {
        kClassic = 100,
        kAction = 101,
        kHexa = 102,
        kBurster = 103,
        k1010 = 104,
        kMore = 105,
        kRanking = 106,
        kAchieve = 107,
        kOption = 108,
        kHelp = 109,
        kCrossBanner = 111,
        kCrossBannerClose = 112,
    };
    static constexpr int kRatingInterval = 30;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Shows the cross-promotion banner: unless `force`, only when it has not been shown yet in
    // this process; never when its image is missing or does not load.
    void createCrossBanner(bool force);
    // Creates and completes the records file.
    static void initUserData();
    // Copies the four saved option switches (music, effects, forecast, gesture; 1 when absent)
    // into GameStatus, as every menu build does.
    static void loadOptionSwitches();
    // Starts the rating dialog; the answer arrives in callbackRate.
    void doReviewAlert();

    // The quit question (ChoicePanel): quitting asks the host to end the program.
    void askQuit();
    KeyFocus& focus() { return focus_; }
    KeyFocus& bannerFocus() { return bannerFocus_; }

    void callbackClick(engine::Ref* sender);
    void callbackBanner(engine::Ref* sender);
    void callbackRate(engine::Ref* object);

    int32_t playTimes = 0;   // "USER_DEF_PLAY_TIMES" after this visit was counted
    int32_t reviewed = 0;    // "USER_DEF_REVIEWED" as read when the layer was built
    bool menuActive = true;  // false while the cross-promotion banner shows

private:
    void buildContent();
    void closeCrossBanner(engine::Node* banner);
    KaButton* addButton(int tag, const char* normal, const char* pressed, float x, float y, int32_t priority,
                        bool ignoreTransparent);

    GameStatus* status_ = nullptr;
    bool built_ = false;
    KeyFocus focus_;
    KeyFocus bannerFocus_;  // the cross-promotion banner's two buttons, while it shows
};
