#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "BoardCell.h"
#include "ClassicBoardEvent.h"
#include "ClassicCellMatrix.h"
#include "ClassicLevel.h"

// What a board needs from the shared game state when it is built; the board keeps its own copy
// of the score and line count from then on (read them back with score() and lineCount()).
struct ClassicSetup {
    int level = 1;
    bool isActionMode = false;
    bool forecastOn = false;
    int score = 0;
    int lineCount = 0;
};

// The rules of the square falling-block board, without drawing: the `matrix`, the falling block
// and its ghost, the queue and the hold, moves, rotation, landing, line clears, scoring, combos
// and rising rows. The Classic screen owns one board per level (or stage), calls the operations
// below from its timers and touches, then drains takeEvents() for sounds, animations and labels
// and redraws the cells from drawnCells().
//
// Every random draw goes through the draw function given at construction (by default the
// engine's random source), in a fixed order, so a seeded source replays a game exactly.
// Operations that do not apply (no active block, a blocked move) change nothing and report
// nothing. No operation throws.
class ClassicBoard {
public:
    using RandomDraw = std::function<std::uint32_t()>;

    // Builds the empty 10 x 18 board, draws the three queued types and sets the level parameters.
    // No block falls yet: the screen calls createBlockPool() when play starts. An empty `draw`
    // means engine::random(), the engine's one random source (tests seed or replace it).
    explicit ClassicBoard(const ClassicSetup& setup, RandomDraw draw = {});

    // --- Dealing, spawning, hold ---
    int setBlockType();       // one random type allowed at this level
    void createBlockPool();   // queue entry 0 falls, a new type is queued, the preview changes
    void createBlock();       // spawns currentBlockType() at its spawn cells (may end the game)
    void currentBlockHold();  // first hold: the falling type is held; later: swap with the held
    bool canMakeMoreBlock() const;

    // --- Moves ---
    bool canMoveLeft() const;
    bool canMoveRight() const;
    bool canMoveDown() const;  // a single cell passes through filled cells to a lower empty slot
    bool canRotate() const;    // every rotation target lies on the board on an empty slot
    void blockMoveLeft();
    void blockMoveRight();
    void blockMoveDown();    // one row down, or the landing when it cannot
    void blockFall();        // hard drop, then the landing
    void blockRotate();      // a clockwise quarter turn with the edge corrections
    void blockRotateBack();  // a counter-clockwise quarter turn, the same corrections

    // --- Board events from outside the block ---
    void createUpBlock();  // rising rows (Classic mode only; nothing in Action mode)
    void checkForeCast();  // places the ghost where a hard drop would put the block
    bool forecastCanMoveDown() const;
    // Ends play from outside the board (the stage timer ran out): no block is active any more;
    // its cells stay drawn where they are.
    void endPlay();
    // Fills slot (col, row) with a cell of `tile` (a stage's pre-filled cells). Returns false and
    // changes nothing when (col, row) is off the visible board or the tile is not 0 to 9. A cell
    // already in that slot is replaced and no longer drawn.
    bool placeCell(int col, int row, int tile);

    // 340 - 20 h, h the highest filled visible row (0 for an empty board). A landing that meets
    // the level target adds it by itself; this is for display and tests.
    int levelClearBonus() const;

    // --- State ---
    const ClassicCellMatrix& matrix() const { return matrix_; }
    const std::vector<BoardCell>& blockCells() const { return blockCells_; }
    const std::vector<BoardCell>& forecastCells() const { return forecastCells_; }
    // Entries 0-2: the next three types, nearest first; entry 3 (after the first hold): held.
    const std::vector<int>& blockQueue() const { return blockQueue_; }
    int heldType() const { return blockQueue_.size() > 3 ? blockQueue_[3] : -1; }
    int currentBlockType() const { return currentBlockType_; }
    int rotationAngle() const { return rotationAngle_; }
    bool holdUsed() const { return holdUsed_; }
    bool isBlockActive() const { return isBlockActive_; }
    bool isActionMode() const { return setup_.isActionMode; }
    int level() const { return setup_.level; }
    int score() const { return score_; }
    int lineCount() const { return lineCount_; }
    int linesLeft() const { return params_.linesLeft; }
    const ClassicLevel& params() const { return params_; }
    int comboCount() const { return comboCount_; }
    bool lastFixCleared() const { return lastFixCleared_; }
    int blocksSinceUpBlock() const { return blocksSinceUpBlock_; }

    // Every cell that is drawn, once each: the filled slots of every row (also those pushed above
    // the top), the falling block, the ghost, and a block left over the stack by a game over.
    struct DrawnCell {
        BoardCell cell;
        bool ghost = false;  // a forecast cell (drawn translucent, below the block)
    };
    std::vector<DrawnCell> drawnCells() const;

    // The events since the last call, oldest first; the list is emptied.
    std::vector<ClassicBoardEvent> takeEvents();

private:
    std::uint32_t draw();
    int newId() { return nextId_++; }
    void emit(ClassicBoardEventKind kind, int value = 0, std::vector<int> ids = {});
    void addScore(int points);
    void moveBlock(int dx, int dy);
    void applyEdgeCorrection();
    void turn(bool clockwise);
    bool fallTest(const std::vector<BoardCell>& cells) const;
    void fixCellAtMatrix();
    void clearLine();
    void levelClear();

    ClassicSetup setup_;
    ClassicLevel params_;
    RandomDraw draw_;
    ClassicCellMatrix matrix_;
    std::vector<BoardCell> blockCells_;
    std::vector<BoardCell> forecastCells_;
    std::vector<BoardCell> strayCells_;  // drawn but in no list: a block left by a game over
    std::vector<int> blockQueue_;
    std::vector<ClassicBoardEvent> events_;
    int currentBlockType_ = 0;
    int rotationAngle_ = 0;
    bool holdUsed_ = false;
    bool isBlockActive_ = false;
    int score_ = 0;
    int lineCount_ = 0;
    int blocksSinceUpBlock_ = 0;
    int clearRow_ = 0;
    bool lastFixCleared_ = false;
    int comboCount_ = 0;
    int nextId_ = 1;
};
