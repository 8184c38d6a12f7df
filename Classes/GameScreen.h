#pragma once
// The frame every game scene shares, under the game's own rules and drawing:
// - the dim layer (black, window-sized, hidden; designRoot z 999) and the overlay node in it, on
//   which the pause and result panels are built from a table of buttons;
// - one way out of the scene, leaveTo(), which runs at most once and stops everything of the old
//   game before the fade starts;
// - the end strips shown row by row at game over and level clear, with one counter for the whole
//   process (a game continues where the previous one stopped);
// - the ready-go drop that starts play;
// - the commands (GameBindings) from keys and game controllers, and from the game's own buttons
//   and gestures, all through runCommand()'s guards; held keys repeat by KeyRepeat (the keys' own
//   timing, ticked by a per-frame timer), the buttons and gestures by the game's own timers;
// - the pause keys, which pause whenever the trip to the background would (also during the start
//   sequence);
// - pauseForBackground(), which the shell calls when the app leaves the foreground.
//
// Derive through CommonScreen: `class Hexa : public CommonScreen<Hexa, kSceneHexa, GameScreen>`.
#include "Common.h"
#include "GameBindings.h"
#include "KeyFocus.h"
#include "KeyRepeat.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>
#include <engine/Ref.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class KaButton;

class GameScreen : public Common, public engine::KeyDelegate {
public:
    enum class Panel { None, Pause, Result };

    struct PanelButton {
        const char* normal;    // image keys, localized (KALocalizedString) and suffixed
        const char* selected;  // pressed look
        float x, y;            // on the overlay, in design units
        int tag;               // the button's tag on the overlay
        std::function<void()> action;
        bool inPopup = false;  // works while GameStatus.buttonsEnabled is false
    };

    static constexpr int kDimZ = 999;
    static constexpr int kOverlayZ = 15;
    static constexpr int kPanelBackgroundZ = 16;
    static constexpr int kPanelButtonZ = 17;
    static constexpr int kNewBestTag = 190;  // the new-best mark on the overlay
    static constexpr const char* kNewBestSound = "Sound/newbest.wav";
    // A panel's buttons take no press from the controller's A (it rotates in play) in their first
    // half second, and a result is not left by B (it drops): either may still be hammered when
    // the result appears. B resumes from the pause menu at once.
    static constexpr int kPanelPressGuardFrames = 30;

    static int endStripCounter;  // the next strip to reveal; lives for the whole process

    // Common's frames, then the dim layer and the overlay.
    bool init() override;
    void onEnter() override;  // adds the key delegate
    void onExit() override;   // removes it
    // The dim layer covers the window's whole visible area (it widens in full screen) and the
    // panels stay on the design centre.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    // Opens the pause menu when a game is starting or being played; nothing otherwise.
    virtual void displayPauseMenu() = 0;
    // What the shell calls when the app goes to the background (and the desktop window loses
    // focus): the pause menu, unless a game says otherwise.
    virtual void pauseForBackground() { displayPauseMenu(); }

    // One command from any source. Play commands (moves, rotate, drop, hold, opening the pause
    // menu) need acceptsPlayInput(); Pause closes an open pause menu; Restart and Quit need the
    // pause menu, Back and Retry a result. False when the command was refused.
    bool runCommand(GameCommand command);
    // The end of a held command (key up, finger lifted): stops its repeat.
    void endCommand(GameCommand command);
    // A falling piece is under control, the game is neither ended nor paused, and no scene
    // change is under way.
    virtual bool acceptsPlayInput() const;
    // Whether this game plays `command` now; a refused command lets the key's next binding try.
    // By default the falling-block moves (left, right, soft drop, both rotations, drop, hold).
    virtual bool acceptsCommand(GameCommand command) const;
    // The games' group whose keys this screen hears (GameBindings): the falling-block games by
    // default.
    virtual unsigned bindingGroup() const { return kGroupBlocks; }

    // Keys and controller buttons through GameBindings. A held Left, Right or SoftDrop steps at
    // once and then repeats by KeyRepeat; Pause opens the pause menu whenever
    // pauseForBackground would.
    bool onKeyDown(const std::string& name) override;
    void onKeyUp(const std::string& name) override;
    // The side the held keys move (Left, Right) or none.
    std::optional<GameCommand> keySide() const { return keyRepeat_.side(); }

    // Leaves for the scene `makeScene` builds, at most once: resumes the director, clears
    // GameStatus.isPaused, stops every action and timer of this layer and all its children (no
    // banner or delayed call-back of the old game runs after this), then fades to the new scene.
    // Returns false (and builds nothing) when a scene change is already under way.
    bool leaveTo(const std::function<engine::Scene*()>& makeScene);
    bool leaving() const { return leaving_; }

    // The keys' frame over the open panel's buttons: arrows (d-pad) move it, Return or A press
    // (not space: it is the drop key), Escape or B resume a pause and leave a result. Inactive
    // while no panel shows.
    KeyFocus& panelFocus() { return panelFocus_; }

    engine::Node* dimLayer() const { return dimLayer_.get(); }
    engine::Node* overlay() const { return overlay_.get(); }
    Panel panel() const { return panel_; }

    // "Images/" + the localized name of `key`, with the image suffix.
    static std::string localizedImage(const char* key);

protected:
    // Play commands after the guard passed (moves, rotate, drop, hold).
    virtual void playCommand(GameCommand command) = 0;
    // The end of a held play command.
    virtual void releaseCommand(GameCommand command) = 0;
    // One step of a held command (Left, Right, SoftDrop) for the keys' repeat, after the guard
    // passed: the move alone, without the game's own button repeat.
    virtual void stepCommand(GameCommand command) = 0;
    // The keys' side changed: show that side's button pressed (and the other released).
    virtual void showKeySide(std::optional<GameCommand> side) { (void)side; }
    // The panels' actions.
    virtual void doResume() = 0;
    virtual void doRestart() = 0;
    virtual void doQuit() = 0;

    // Sets GameStatus.isPaused, puts `background` (an image file, at the design centre) and the
    // buttons on the overlay, and shows the dim layer. Buttons whose image does not load are left
    // out.
    void showPanel(Panel kind, const std::string& background, const std::vector<PanelButton>& buttons);
    // The pause panel on "game_pause.jpg": resume (which works while the buttons are disabled),
    // new game and quit, under the game's own tags. With allWhileDisabled, new game and quit work
    // while the buttons are disabled too (the brick breaker's field disables them during play).
    void showPauseMenu(int resumeTag, int newGameTag, int quitTag, bool allWhileDisabled = false);
    // Marks a new best on the open panel: "result_new_best.png" centred at (x, y) bounces in and
    // keeps pulsing, a burst of sparks behind it, and "Sound/newbest.wav".
    void showNewBest(float x, float y);

    // Empties the overlay, hides the dim layer and clears GameStatus.isPaused.
    void closePanel();
    // A panel button's action that runs `command` through the guards.
    std::function<void()> commandAction(GameCommand command);

    // A hidden strip `image` with its bottom-left corner at (x, y) in `parent`, revealed in turn
    // by runEndStrips.
    void addEndStrip(engine::Node* parent, const std::string& image, float x, float y, int z);
    // `rounds` steps of 0.1 s, each revealing the next strip (wrapping), then `finalWait`
    // seconds, then `then`. Runs on this layer, so a pause holds it and leaving stops it.
    void runEndStrips(int rounds, float finalWait, std::function<void()> then);
    int endStripCount() const { return static_cast<int>(endStrips_.size()); }

    // "game_ready.png" and "game_go.png" drop from (x, top) in `parent`; `onGo` runs when the go
    // image has landed, carried by it, so that pausing during ready-go holds it too.
    void runReadyGo(engine::Node* parent, float x, float top, std::function<void()> onGo);

private:
    void revealNextStrip();
    void onKeyFrame(float dt);
    bool runKeyCommand(const std::string& key, GameCommand command);
    bool stepHeld(GameCommand command);
    std::function<void()> keptAlive(std::function<void()> fn);

    engine::RefPtr<engine::Node> dimLayer_;
    engine::RefPtr<engine::Node> overlay_;
    std::vector<engine::RefPtr<engine::Sprite>> endStrips_;
    KeyRepeat keyRepeat_;
    Panel panel_ = Panel::None;
    bool leaving_ = false;
    KeyFocus panelFocus_;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while on stage
};
