#pragma once
// The frame of the falling-block screens (Classic, Action and Hexa) over GameScreen: the play
// controls with the touches and commands that feed them, the pause menu and its resume, the
// digital labels, the level picture, the combo picture, the board's bounce and the landing pulse.
//
// A screen derives through CommonScreen (`CommonScreen<Hexa, kSceneHexa, BlockGameScreen>`),
// builds its board frame (boardBox_) in initLayer, and supplies the steps of its entry
// (displayBackground, displayGameButtons, enterGame), its board's single steps (stepCommand, for
// the buttons' and the keys' repeats alike) and its other play commands (playBoardCommand).
#include "GameScreen.h"
#include "PlayControls.h"

#include <engine/DelegateRegistration.h>
#include <engine/Ref.h>
#include <engine/Sprite.h>
#include <engine/TextLabel.h>
#include <engine/Texture.h>

#include <functional>
#include <optional>
#include <string>

class BlockGameScreen : public GameScreen {
public:
    // Where the new-best mark sits on the score and stage results: in the free band under the
    // title, where it covers none of the captions the result pictures print above their values.
    static constexpr float kResultNewBestY = 755;
    // The pause menu's and the score result's buttons.
    enum PanelTag { kTagResume = 101, kTagNewGame = 102, kTagQuit = 103, kTagRanking = 104, kTagRetry = 106 };

    // GameScreen's set-up, then the game's own (initLayer).
    bool init() override;
    // Entering the stage, in this order: the touch delegate (registered before the children
    // enter, so that the buttons, asked first being added later, see their touches before the
    // board does), GameScreen's keys, the current scene in GameStatus, the background, the play
    // controls, the game's own buttons, the game music, the rest of the game's entry and the
    // bottom banner.
    void onEnter() override;
    // The touch delegate goes, then GameScreen's keys; textures no longer used are dropped.
    void onExit() override;

    // Touches: the screen's delegate (targeted, priority -128, swallowing) hands them to the
    // play controls. A touch is claimed only while acceptsTouch() holds.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // The pause menu (resume, new game, quit) over the dimmed screen; the whole engine stops.
    // Nothing while leaving, after the game ended or when already paused.
    void displayPauseMenu() override;
    void doResume() override;

    // The layer of the four play controls (null before the screen entered the stage).
    engine::Node* controls() const { return controls_ ? controls_->controlsLayer() : nullptr; }
    const PlayControls* playControls() const { return controls_.get(); }
    // The board's frame: gestures start in it, the board's cells and pictures are drawn in it.
    engine::Node* boardBox() const { return boardBox_.get(); }

    // Text in the digital font and the labels' gold, centred in a w x h box.
    static engine::TextLabel* makeLabel(const std::string& text, float size, float w, float h);
    // "level_txt.png" and the level in the digit atlas, in a 220 x 80 layer.
    static engine::Node* levelPicture(int level);
    // The picture of `combo` (1 to 30) cut from the combo sheet at (214, 500) in `board`; it
    // fades out over 1 s and goes.
    // Above the end strips (13) and the level banners (14) of a board that clears as it combos.
    static constexpr int kComboZ = 15;
    static void showComboPicture(engine::Node* board, engine::Texture* sheet, int combo);
    // The board's bounce after a hard drop, and a landed cell's pulse.
    static void bounceBoard(engine::Node* board);
    static void pulseCell(engine::Node* cell);

protected:
    // The game's own steps of init (initLayer) and of onEnter (the others).
    virtual int sceneTag() const = 0;
    virtual void initLayer() = 0;
    virtual void displayBackground() = 0;
    virtual void displayGameButtons() {}  // right after the play controls
    virtual void enterGame() = 0;         // after the music: labels, preview, level picture ...

    // `file` at the design centre, below everything else.
    void addBackground(const std::string& file);
    // The drifting particles along the window's bottom edge (particles_).
    void addBackgroundParticles();
    // The empty node the preview of the next pieces is drawn in (previewNode_).
    void addPreviewNode();
    // Ends the game in GameStatus and resets its level, score and line count.
    virtual void clearAllLevelSetting();
    // Starting over and quitting: click, clear the level settings, leave for `makeScene`.
    // Quitting empties the screen at once, so that the fade shows only the window frame.
    void restartTo(const std::function<engine::Scene*()>& makeScene);
    void quitTo(const std::function<engine::Scene*()>& makeScene);
    // The failure sound and picture over the board at game over.
    void showGameOverPicture();

    // Moves the falling piece of `board` by one held command's step (Left, Right, SoftDrop), or
    // turns or drops it (Rotate, Drop). False, with nothing done, for any other command.
    template <class Board>
    static bool stepPiece(Board& board, GameCommand command);
    template <class Board>
    static bool turnOrDropPiece(Board& board, GameCommand command);

    // The score result's panel: ranking (runs `onRanking`), retry and home, over `background`.
    void showScoreResult(const std::string& background, std::function<void()> onRanking);
    // The play commands other than the held ones (rotate, drop, hold).
    virtual void playBoardCommand(GameCommand command) = 0;
    virtual bool acceptsTouch() const { return acceptsPlayInput(); }

    void playCommand(GameCommand command) override;
    void releaseCommand(GameCommand command) override;
    void showKeySide(std::optional<GameCommand> side) override;
    // The score result's best score, as the rules show it: the best stored before this game.
    // Beaten, its caption reads "PREVIOUS BEST" and the new-best mark shows under the title.
    void showBestScore(int storedBest, int score);
    // A caption in the text face and the panels' caption colour, centred at (x, y) on the overlay.
    engine::TextLabel* overlayCaption(const std::string& text, float x, float y);
    // A label on the overlay (pause and result panels) at (x, y).
    engine::TextLabel* overlayLabel(const std::string& text, float size, float w, float h, float x, float y);

    engine::RefPtr<engine::Sprite> boardBox_;
    engine::RefPtr<engine::Sprite> previewNode_;
    engine::RefPtr<engine::Node> particles_;

private:
    void addPlayControls();

    engine::RefPtr<PlayControls> controls_;
    std::optional<engine::TouchRegistration> touchRegistration_;  // while on stage
};

template <class Board>
bool BlockGameScreen::stepPiece(Board& board, GameCommand command) {
    switch (command) {
        case GameCommand::Left: board.blockMoveLeft(); return true;
        case GameCommand::Right: board.blockMoveRight(); return true;
        case GameCommand::SoftDrop: board.blockMoveDown(); return true;
        default: return false;
    }
}

template <class Board>
bool BlockGameScreen::turnOrDropPiece(Board& board, GameCommand command) {
    switch (command) {
        case GameCommand::Rotate: board.blockRotate(); return true;
        case GameCommand::RotateBack: board.blockRotateBack(); return true;
        case GameCommand::Drop: board.blockFall(); return true;
        default: return false;
    }
}
