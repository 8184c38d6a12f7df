#pragma once
// The application object. Hosts create one, run it, and forward the app's trips to the background
// and back; the engine calls the three operations below on the GL thread.

#include "GameList.h"

#include <engine/Application.h>

#include <cstdint>

#include <functional>

namespace engine {
class Scene;
}

class GameApp : public engine::Application {
public:
    GameApp() = default;

    // Frame interval 1/60 s, statistics off, then the first scene (the intro unless the host chose
    // another one with setFirstScene). Returns true.
    bool onLaunchFinished() override;
    // Pauses the music (when the music switch is on), opens the running game's pause menu when a
    // Classic game is in play, stores "PauseTime" and stops the frames.
    void onEnterBackground() override;
    // Starts the frames, resumes the music, and after an absence of 28.8 s or more offers the
    // cross-promotion banner again; "PauseTime" goes back to "0".
    void onEnterForeground() override;

    // Wall-clock milliseconds (engine clock) as seconds × 1000 + microseconds / 1000 in 32 bits.
    // The value wraps about every 49.7 days: only differences (elapsedMilliseconds) mean anything.
    static int32_t getCurrentTime();
    // later − earlier in wrapping 32-bit arithmetic (defined for every pair of values).
    static int32_t elapsedMilliseconds(int32_t later, int32_t earlier);

    // Away at least this long (ms) and the cross-promotion banner is offered again.
    static constexpr int32_t kBannerAbsence = 28800;

    // A host that starts elsewhere than the intro (the desktop's --start) sets the factory of its
    // first scene before run(). Empty: the intro.
    using SceneFactory = std::function<engine::Scene*()>;
    static void setFirstScene(SceneFactory factory);

    // The files the game writes in the writable directory: at start-up the temporary files that
    // interrupted saves of these left behind are removed (no other file is touched). The records,
    // the settings and the banners are there; a host adds its own (the desktop's rankings).
    static void addOwnFile(const std::string& name);
    static const std::vector<std::string>& ownFiles();

    // Going to the background during play (not while the game is over or already paused) pauses
    // the running game when its row in `games` says so; any other screen is left alone.
    static void pauseRunningGame(const std::vector<GameList::Row>& games = GameList::games());

private:
    static bool musicSwitchOn();
    // Shows the cross-promotion banner on the main menu if it is the running screen.
    static void offerCrossBanner();
    static void flushSettings();
};
