#pragma once
// The 1010 screen: a 10 x 10 grid, a tray of three pieces below it, the score and the stored
// best above it. The rules live in TenTenBoard; this layer draws them (Tblock sprites for the
// tray, Cell sprites for the grid, both found by reference), turns touches, keys and controller
// buttons into board operations, runs the 0.3 s line clear and the flow around play: pause, the
// game-over banner and the result with the best score.
//
// What callers may rely on:
// - scene() builds a new scene holding a new layer under tag 9999; the best score is read from
//   the settings store ("1010_BestScore") when the layer is built; the first tray is dealt when
//   the screen is on stage (after the scene change);
// - one touch at a time moves a piece: a second finger is ignored, a cancelled touch returns the
//   piece to the tray;
// - nothing of a game runs after it ended or was left: a clear still running when the player
//   starts a new game, quits or leaves is dropped, and a pause holds it;
// - the game ends once: one banner, one result, one interstitial request per game.
//
// Keys and controller: 1, 2, 3 pick the piece of that tray slot; left/right choose a slot; with a
// piece picked the arrows (d-pad) move it and its outline one slot at a time, the outline telling
// whether it fits; space or Return (A) places it or picks the chosen slot's piece; Escape or
// Backspace (B) puts it back; P (Start) pauses. All but 1, 2, 3, Return and Escape follow the
// player's choices for 1010 (GameBindings).
#include "Cell.h"
#include "GameScreen.h"
#include "GameStatus.h"
#include "Tblock.h"
#include "TenTenBoard.h"

#include <engine/DelegateRegistration.h>
#include <engine/Ref.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KaLabelTTF.h"
namespace engine {
class Touch;
}

class _1010 : public CommonScreen<_1010, kScene1010, GameScreen> {
public:
    // Button tags: the pause button on the screen, the others on the panels.
    enum Tag {
        kTagPause = 1,
        kTagRanking = 2,
        kTagResume = 3,
        kTagNewGame = 4,  // also retry on the result
        kTagQuit = 5,
        kTagResultQuit = 6,
    };
    static constexpr const char* kBestScoreKey = "1010_BestScore";
    static constexpr float kClearSeconds = 0.3f;
    static constexpr float kResultDelay = 1.5f;

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Touches: targeted, priority -128, swallowing; registered before the children, so the pause
    // button is asked first.
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // The pause button.
    void callbackClick(engine::Node* sender);
    // Opens the pause panel during play; nothing after the end, while paused or while leaving.
    void displayPauseMenu() override;
    // Play commands need a game in play, no panel and no scene change under way.
    bool acceptsPlayInput() const override;
    bool acceptsCommand(GameCommand command) const override;
    unsigned bindingGroup() const override { return kGroupTenTen; }
    // Keys and controller buttons: the placement names first (placementCommand), then the shared
    // table (moves, their repeat, pause).
    bool onKeyDown(const std::string& name) override;
    // What a key name means in 1010 beyond the table (GameBindings, 1010's group): Escape puts
    // back a piece in hand (and pauses otherwise). Nothing for other names.
    std::optional<GameCommand> placementCommand(const std::string& name) const;

    // State for the tests and the bench (read only, but for boardForTests()).
    const TenTenBoard& board() const { return *board_; }
    TenTenBoard& boardForTests() { return *board_; }
    // Carries out the board's pending events and redraws the grid (after a test changed it).
    void syncBoard();
    int bestScore() const { return bestScore_; }
    int layoutOffset() const { return layoutOffset_; }
    Tblock* trayPiece(int slot) const;
    // The grid's cell sprite in (col, row), or null.
    Cell* gridCell(int col, int row) const;
    KaLabelTTF* scoreLabel() const { return scoreLabel_.get(); }
    KaLabelTTF* bestLabel() const { return bestLabel_.get(); }
    engine::Node* pauseButton() const { return pauseButton_.get(); }
    // The outline sprites shown under the piece picked with the keys (empty otherwise).
    const std::vector<engine::RefPtr<engine::Sprite>>& outline() const { return outline_; }
    bool outlineFits() const { return outlineFits_; }
    int chosenSlot() const { return chosenSlot_; }
    // The keys' frame around the chosen tray slot is on screen.
    bool slotFrameShown() const { return slotMarker_ && slotMarker_->isVisible(); }
    int resultsShown() const { return resultsShown_; }

protected:
    void playCommand(GameCommand command) override;
    void releaseCommand(GameCommand) override {}
    // A held arrow (or d-pad side) repeats: the outline, or the chosen slot, moves on.
    void stepCommand(GameCommand command) override;
    void doResume() override;
    void doRestart() override;
    void doQuit() override;

private:
    void initLayer();
    void playGame();
    void handleEvents();
    void handle(const TenTenEvent& event);
    void showTray();
    void syncGrid();
    void startClear(const std::vector<int>& ids);
    void removeCellNode();
    void removeAllPieces();
    void holdClear(bool hold);
    void displayGameOver();
    void displayResult();
    void displayLeaderboard();
    engine::Vec2 designPointOf(const engine::Touch* touch) const;

    // Keyboard and controller play.
    bool handByKeys() const { return keysHand_ && board_->selectedPiece(); }
    void pickWithKeys(int slot);
    void moveOutline(int dx, int dy);
    void chooseSlot(int step);
    void showOutline();
    void hideOutline();
    void showChosenSlot();
    void releaseHand();

    std::unique_ptr<TenTenBoard> board_;
    engine::RefPtr<engine::Node> playNode_;  // the grid cells, the tray and the outline
    std::array<engine::RefPtr<Tblock>, TenTenBoard::kTraySlots> pieces_;
    std::map<int, engine::RefPtr<Cell>> gridCells_;  // by the board's cell id
    engine::RefPtr<KaLabelTTF> scoreLabel_;
    engine::RefPtr<KaLabelTTF> bestLabel_;
    engine::RefPtr<engine::Node> pauseButton_;
    std::vector<engine::RefPtr<engine::Sprite>> outline_;
    engine::RefPtr<engine::Sprite> slotMarker_;
    int bestScore_ = 0;
    int layoutOffset_ = 0;
    int touchId_ = -1;  // the one touch that moves a piece; -1 when none
    bool keysHand_ = false;
    bool keysUsed_ = false;  // the chosen slot is shown once the keys were used
    int chosenSlot_ = 0;
    GridSlot cursor_{4, 4};
    bool outlineFits_ = false;
    int resultsShown_ = 0;
    bool started_ = false;
    std::optional<engine::TouchRegistration> touchRegistration_;  // while on stage
};
