#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "HexaCell.h"
#include "HexaEvent.h"
#include "HexaMatrix.h"

// What a Hexa board needs from the shared game state when it is built; the board keeps its own
// copy of the level and score from then on (read them back with level() and score()).
struct HexaSetup {
    int level = 1;
    int score = 0;
    bool forecastOn = false;
};

// The rules of the Hexa board, without drawing: the 7 x 13 `matrix`, the falling column of three
// cells and its ghost, the queue of the next two pieces, moves, the colour cycle, the hard drop,
// landing, the chain of removal steps, gravity, scoring, combos, the level and the colours dealt.
// The Hexa screen owns one board per game, calls the operations below from its timers and
// touches, drains takeEvents() for sounds, effects and labels, and redraws from drawnCells().
//
// A landing starts a chain of steps that the screen paces: whenever StepScheduled is reported,
// it calls runChainStep() HexaRules::kChainStepSeconds later (a marking is then cleared, or a
// cleared board checked again). When the chain ends on a stable board, the next piece spawns at
// once, or, after LevelRose, when the screen calls createBlockPool() at the end of its banner.
//
// Every random draw goes through the draw function given at construction (by default the
// engine's random source), in a fixed order, so a seeded source replays a game exactly.
// Operations that do not apply (no active piece, a blocked move, a chain step not due) change
// nothing and report nothing. No operation throws.
class HexaBoard {
public:
    using RandomDraw = std::function<std::uint32_t()>;
    using Types = std::array<int, 3>;  // a piece's colour types, bottom first

    static constexpr int kSpawnColumn = 3;
    static constexpr int kSpawnRow = 10;  // the piece spawns in rows 10 to 12
    static constexpr int kStartTypeCount = 4;
    static constexpr int kMaxType = 7;

    // Builds the empty board with 4 colour types and deals the next two pieces. No piece falls
    // yet: the screen calls createBlockPool() when play starts. An empty `draw` means
    // engine::random(), the engine's one random source.
    explicit HexaBoard(const HexaSetup& setup, RandomDraw draw = {});

    // --- Dealing and spawning ---
    int setBlockType();             // one random type from 1 to blockTypeCount()
    void createBlockPool();         // the next piece spawns (or the game ends) and the queue moves on
    bool canMakeMoreBlock() const;  // none of the three spawn slots is filled

    // --- Moves (all need an active piece) ---
    bool canMoveLeft() const;
    bool canMoveRight() const;
    bool canMoveDown() const;
    void blockMoveLeft();
    void blockMoveRight();
    void blockMoveDown();    // one row down, or the landing when it cannot
    void blockFall();        // hard drop, then the landing
    void blockRotate();      // the bottom colour jumps to the top, the other two move down one
    void blockRotateBack();  // the top colour jumps to the bottom, the other two move up one

    // --- The chain after a landing ---
    enum class ChainStep { None, Clear, Check };
    ChainStep pendingStep() const { return pendingStep_; }
    void runChainStep();  // runs the due step; nothing when none is due

    // Fills slot (col, row) with a cell of `type` (1 to 7), replacing what was there; for
    // prepared boards. False and nothing changed off the board or for another type.
    bool placeCell(int col, int row, int type);
    // Replaces the two coming pieces (entry 0 spawns next); for prepared boards. Types outside
    // 1 to 7 are refused and nothing changes.
    bool setNextBlockTypes(const std::array<Types, 2>& next);

    // --- State ---
    const HexaMatrix& matrix() const { return matrix_; }
    const std::vector<HexaCell>& blockCells() const { return blockCells_; }        // the falling piece
    const std::vector<HexaCell>& forecastCells() const { return forecastCells_; }  // its ghost
    const std::array<Types, 2>& nextBlockTypes() const { return nextBlockTypes_; }
    int blockTypeCount() const { return blockTypeCount_; }
    float fallInterval() const { return fallInterval_; }
    int totalRemoved() const { return totalRemoved_; }
    int landingRemoved() const { return landingRemoved_; }
    int comboCount() const { return comboCount_; }
    bool pieceActive() const { return pieceActive_; }      // the piece moves and falls
    bool isBlockActive() const { return isBlockActive_; }  // from the first spawn to game over
    bool isGameOver() const { return gameOver_; }
    int level() const { return level_; }
    int score() const { return score_; }

    // Every cell that is drawn, once each: the settled board, the falling piece, its ghost, and
    // a piece left over the stack by a game over.
    struct DrawnCell {
        HexaCell cell;
        bool ghost = false;  // a forecast cell (drawn translucent, below the piece)
    };
    std::vector<DrawnCell> drawnCells() const;

    // The events since the last call, oldest first; the list is emptied.
    std::vector<HexaEvent> takeEvents();

private:
    std::uint32_t draw();
    int newId() { return nextId_++; }
    Types dealPiece();
    void emit(HexaEventKind kind, int value = 0, std::vector<HexaCell> cells = {});
    bool canMove(int dc, int dr) const;
    void moveBlock(int dc, int dr);
    bool acceptsInput() const { return isBlockActive_ && pieceActive_; }
    void createBlock();
    void displayNextBlock();
    void checkForecast();
    void clearForecast() { forecastCells_.clear(); }
    void fixCellAtMatrix();
    void removeCell();
    void clearCell();
    bool setDifficulty();
    void gameOver();

    HexaSetup setup_;
    RandomDraw draw_;
    HexaMatrix matrix_;
    std::vector<HexaCell> blockCells_;
    std::vector<HexaCell> forecastCells_;
    std::vector<HexaCell> strayCells_;  // drawn but in no list: a piece left by a game over
    std::array<Types, 2> nextBlockTypes_{};
    std::vector<HexaEvent> events_;
    ChainStep pendingStep_ = ChainStep::None;
    int blockTypeCount_ = kStartTypeCount;
    float fallInterval_ = 0;
    int totalRemoved_ = 0;
    int landingRemoved_ = 0;
    int comboCount_ = 0;
    bool pieceActive_ = false;
    bool isBlockActive_ = false;
    bool gameOver_ = false;
    bool waitingForSpawn_ = true;  // before the first spawn and during a level banner
    int level_ = 1;
    int score_ = 0;
    int nextId_ = 1;
};
