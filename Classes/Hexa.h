#pragma once
// The Hexa game scene: columns of three hexagon cells on the 7 x 13 board. The rules live in
// HexaBoard; this layer draws them, runs the fall timer and paces the chain steps, turns
// touches, buttons, keys and controller buttons into moves (PlayControls, GameScreen's
// commands), and runs the flow around them: level picture and ready-go, the level banner,
// pause, game over and the result.
//
// What callers may rely on:
// - scene() builds a new scene holding a new layer under tag 9996; the level and score are
//   read from GameStatus when the layer is built;
// - displayPauseMenu() is safe to call in any state; it does nothing unless a game is starting
//   or being played (the shell calls it through pauseForBackground);
// - every timer, chain step and banner belongs to the layer and stops when the layer starts
//   leaving (GameScreen::leaveTo): nothing of the old game runs during the fade.
#include "BlockGameScreen.h"
#include "GameStatus.h"
#include "HexaBoard.h"

#include <engine/Ref.h>
#include <engine/Sprite.h>
#include <engine/TextLabel.h>
#include <engine/Texture.h>

#include <map>
#include <memory>
#include <string>

class Hexa : public CommonScreen<Hexa, kSceneHexa, BlockGameScreen> {
public:
    // The board frame's cells: column c, row r at (60 + 52 c, 57 + 52 r) inside it.
    static constexpr float kCellPitch = 52;
    static constexpr float kFirstCellX = 60;
    static constexpr float kFirstCellY = 57;
    static constexpr int kCellZ = 10;
    static constexpr int kGhostZ = 9;
    static constexpr unsigned char kGhostOpacity = 45;

    static engine::Vec2 cellPosition(int col, int row) {
        return {kFirstCellX + kCellPitch * static_cast<float>(col),
                kFirstCellY + kCellPitch * static_cast<float>(row)};
    }

    void doRestart() override;
    void doQuit() override;
    void displayLeaderboard();

    // State for the harness, the bench and the shell (read only).
    const HexaBoard& board() const { return *board_; }
    HexaBoard& boardForTests() { return *board_; }
    // The sprite drawn for board cell `id`, or null.
    engine::Sprite* cellSprite(int id) const;
    // Carries out the board's pending events and redraws its cells (after a test changed the
    // board directly).
    void syncBoard();

protected:
    void playBoardCommand(GameCommand command) override;
    void stepCommand(GameCommand command) override;
    int sceneTag() const override { return kTag; }
    void initLayer() override;
    void displayBackground() override;
    // The level and score labels, the preview and the level picture.
    void enterGame() override;
    // Also drops the textures no longer used.
    void clearAllLevelSetting() override;
    // Touches are claimed only while a piece falls under control.
    bool acceptsTouch() const override { return acceptsPlayInput() && board_->pieceActive(); }

private:
    void displayLabels();
    void displayLevelImage();
    void removeLevelImage(engine::Node* picture);
    void startGame();
    void onFallTimer(float dt);
    void runChainStep();

    void handleEvent(const HexaEvent& event);
    void redrawCells();
    void displayNextBlock();
    void explosionEffect(const HexaCell& cell);
    void levelSuccessImageDisplay(int level);
    void afterLevelBanner(engine::Node* banner);
    void pulseCells(const std::vector<HexaCell>& cells);

    void gameOver();
    void displayResult();

    std::unique_ptr<HexaBoard> board_;
    engine::RefPtr<engine::Texture> comboSheet_;
    engine::RefPtr<engine::TextLabel> levelLabel_;
    engine::RefPtr<engine::TextLabel> scoreLabel_;
    // One sprite per drawn cell id; kept while an effect runs on it.
    std::map<int, engine::RefPtr<engine::Sprite>> cellSprites_;
};
