/*
 * Runs the game as a small state machine that reports through a list of events. A spawn makes the
 * piece active; moves and turns change it until a landing copies it into the matrix and starts the
 * chain. removeCell() and clearCell() then alternate, each leaving the other as the pending step
 * for the caller to run, until no run is left and the next spawn is allowed. Three flags guard the
 * order: pieceActive_ admits moves, waitingForSpawn_ admits one spawn, and gameOver_ stops further
 * spawns.
 */
#include "HexaBoard.h"

#include <algorithm>
#include <utility>

#include "HexaRules.h"
#include "HexaRuns.h"
#include "engine/Random.h"

HexaBoard::HexaBoard(const HexaSetup& setup, RandomDraw draw)
    : setup_(setup),
      draw_(std::move(draw)),
      fallInterval_(HexaRules::fallInterval(setup.level)),
      level_(setup.level),
      score_(setup.score) {
    // Takes six draws, three per piece, so the draw function and the type count must be set by
    // now.
    for (Types& entry : nextBlockTypes_) entry = dealPiece();
}

std::uint32_t HexaBoard::draw() { return draw_ ? draw_() : engine::random(); }

void HexaBoard::emit(HexaEventKind kind, int value, std::vector<HexaCell> cells) {
    events_.push_back(HexaEvent{kind, value, std::move(cells)});
}

std::vector<HexaEvent> HexaBoard::takeEvents() { return std::exchange(events_, {}); }

// ---------------------------------------------------------------- dealing and spawning

int HexaBoard::setBlockType() {
    // With 4 types in play, a draw of 10 gives 10 % 4 + 1 = 3. The unsigned remainder cannot be
    // negative, so the result stays within 1 to blockTypeCount_.
    return static_cast<int>(draw() % static_cast<std::uint32_t>(blockTypeCount_)) + 1;
}

HexaBoard::Types HexaBoard::dealPiece() {
    Types types{};
    for (int& t : types) t = setBlockType();
    return types;
}

void HexaBoard::createBlockPool() {
    // Admits one spawn per stable board; a repeated call finds the flag cleared and changes
    // nothing.
    if (!waitingForSpawn_ || gameOver_) return;
    waitingForSpawn_ = false;
    // createBlock() reads entry 0 of the queue, so it must run before displayNextBlock() shifts
    // the queue.
    createBlock();
    displayNextBlock();
}

void HexaBoard::createBlock() {
    blockCells_.clear();
    clearForecast();
    for (int i = 0; i < 3; ++i) {
        HexaCell cell = HexaCell::create(i, nextBlockTypes_[0][i], newId());
        cell.setPos(kSpawnColumn, kSpawnRow + i);
        blockCells_.push_back(cell);
        if (setup_.forecastOn) {
            // The ghost gets its own id, as the screen keeps one sprite per id and draws both
            // cells at once.
            HexaCell ghost = HexaCell::create(i, cell.type, newId());
            ghost.setPos(kSpawnColumn, kSpawnRow + i);
            forecastCells_.push_back(ghost);
        }
    }
    // Tested only after the piece is built, so that gameOver() has cells to leave on show. A
    // blocked spawn earns no points.
    if (!canMakeMoreBlock()) {
        gameOver();
        return;
    }
    checkForecast();
    isBlockActive_ = true;
    score_ += HexaRules::kSpawnPoints;
    emit(HexaEventKind::Spawned);
    emit(HexaEventKind::ScoreChanged, score_);
}

void HexaBoard::displayNextBlock() {
    nextBlockTypes_[0] = nextBlockTypes_[1];
    nextBlockTypes_[1] = dealPiece();
    // After a blocked spawn the queue still moves on (the preview shows it), but nothing falls.
    pieceActive_ = !gameOver_;
    emit(HexaEventKind::PreviewChanged);
}

bool HexaBoard::canMakeMoreBlock() const {
    for (int i = 0; i < 3; ++i) {
        if (matrix_.isFilled(kSpawnColumn, kSpawnRow + i)) return false;
    }
    return true;
}

void HexaBoard::gameOver() {
    gameOver_ = true;
    isBlockActive_ = false;
    pieceActive_ = false;
    // The blocked piece cannot go into the matrix, where its slots are taken, so it moves to a
    // list that is only drawn.
    strayCells_.insert(strayCells_.end(), blockCells_.begin(), blockCells_.end());
    blockCells_.clear();
    clearForecast();  // never placed: it would sit under the piece
    emit(HexaEventKind::GameOver);
}

// ---------------------------------------------------------------- moves

bool HexaBoard::canMove(int dc, int dr) const {
    // none_of() is true for an empty list, which would let a piece without cells move, and the
    // loop in blockFall() would never end.
    if (blockCells_.empty()) return false;
    return std::none_of(blockCells_.begin(), blockCells_.end(), [&](const HexaCell& cell) {
        const int c = cell.posX + dc, r = cell.posY + dr;
        return !HexaMatrix::inBoard(c, r) || matrix_.isFilled(c, r);
    });
}

bool HexaBoard::canMoveLeft() const { return canMove(-1, 0); }
bool HexaBoard::canMoveRight() const { return canMove(1, 0); }
bool HexaBoard::canMoveDown() const { return canMove(0, -1); }

// Checks nothing itself; callers test canMove() with the same offsets first.
void HexaBoard::moveBlock(int dc, int dr) {
    for (HexaCell& cell : blockCells_) cell.setPos(cell.posX + dc, cell.posY + dr);
}

void HexaBoard::blockMoveLeft() {
    if (!acceptsInput() || !canMoveLeft()) return;
    moveBlock(-1, 0);
    checkForecast();
    emit(HexaEventKind::Moved);
}

void HexaBoard::blockMoveRight() {
    if (!acceptsInput() || !canMoveRight()) return;
    moveBlock(1, 0);
    checkForecast();
    emit(HexaEventKind::Moved);
}

void HexaBoard::blockMoveDown() {
    if (!acceptsInput()) return;
    if (canMoveDown()) {
        // The ghost needs no update here: a step down in the same column leaves the landing place
        // as it was.
        moveBlock(0, -1);
    } else {
        fixCellAtMatrix();
    }
    // Also reported after a landing, so it follows the events of the landing and of any spawn that
    // came at once.
    emit(HexaEventKind::Stepped);
}

void HexaBoard::blockFall() {
    if (!acceptsInput()) return;
    while (canMoveDown()) moveBlock(0, -1);
    emit(HexaEventKind::HardDropped);
    fixCellAtMatrix();
}

void HexaBoard::blockRotate() {
    if (!acceptsInput()) return;
    // The colours change places within the same three slots, so no collision test is needed.
    for (HexaCell& cell : blockCells_) cell.setRotate();
    checkForecast();
    emit(HexaEventKind::Rotated);
}

void HexaBoard::blockRotateBack() {
    if (!acceptsInput()) return;
    for (HexaCell& cell : blockCells_) cell.setRotateBack();
    checkForecast();
    emit(HexaEventKind::Rotated);
}

// Lays the ghost over the piece, then lowers all of it by the free slots under its lowest cell.
// With 6 free slots, a piece in rows 10 to 12 gets its ghost in rows 4 to 6.
void HexaBoard::checkForecast() {
    if (!setup_.forecastOn || forecastCells_.size() != blockCells_.size() || blockCells_.empty()) return;
    for (std::size_t i = 0; i < blockCells_.size(); ++i) {
        forecastCells_[i].setPos(blockCells_[i].posX, blockCells_[i].posY);
    }
    const HexaCell& lowest =
        *std::min_element(forecastCells_.begin(), forecastCells_.end(),
                          [](const HexaCell& a, const HexaCell& b) { return a.posY < b.posY; });
    // Taken before the loop, because `lowest` refers to one of the cells the loop moves.
    const int drop = matrix_.emptyBelow(lowest.posX, lowest.posY);
    for (HexaCell& ghost : forecastCells_) ghost.posY -= drop;
}

// ---------------------------------------------------------------- landing and the chain

void HexaBoard::fixCellAtMatrix() {
    // Moves and fall ticks are ignored from here until the next spawn, so nothing can disturb the
    // chain.
    pieceActive_ = false;
    for (const HexaCell& cell : blockCells_) matrix_.put(cell);
    emit(HexaEventKind::Landed, 0, blockCells_);
    // The landed cells live in the matrix from now on (they may be removed or fall there).
    blockCells_.clear();
    // Counts for this landing only; comboCount_ is kept, so a combo can go on from one landing to
    // the next.
    landingRemoved_ = 0;
    removeCell();
}

void HexaBoard::runChainStep() {
    // The step is cleared before it runs, because the step itself may set the next one, which a
    // later reset would wipe out.
    const ChainStep step = std::exchange(pendingStep_, ChainStep::None);
    if (step == ChainStep::Clear) clearCell();
    if (step == ChainStep::Check) removeCell();
}

void HexaBoard::removeCell() {
    // Uses one draw per check, ahead of the draws for the next piece; removing it would change
    // every deal that follows from the same seed.
    if (draw() % 3 == 0) emit(HexaEventKind::PurgeTextures);
    if (HexaRuns::markRuns(matrix_)) {
        pendingStep_ = ChainStep::Clear;
        emit(HexaEventKind::StepScheduled);
        // The first marking makes the count 1 and reports no combo; the second makes it 2 and
        // does. The count stops at kMaxCombo.
        comboCount_ = std::min(comboCount_ + 1, HexaRules::kMaxCombo);
        if (comboCount_ >= 2) emit(HexaEventKind::Combo, comboCount_);
        return;
    }
    // A stable board.
    emit(HexaEventKind::ScoreChanged, score_);
    // Only a landing that removed nothing ends the combo.
    if (landingRemoved_ == 0) comboCount_ = 0;
    clearForecast();
    // Must be set before createBlockPool(), which otherwise refuses. After a level rise it stays
    // set until the screen makes that call.
    waitingForSpawn_ = true;
    if (setDifficulty()) {
        emit(HexaEventKind::LevelRose, level_);
    } else {
        createBlockPool();
    }
}

void HexaBoard::clearCell() {
    std::vector<HexaCell> removed;
    for (int r = 0; r < HexaMatrix::kRows; ++r) {
        for (int c = 0; c < HexaMatrix::kColumns; ++c) {
            const HexaCell* cell = matrix_.at(c, r);
            if (cell && cell->chkRemove) removed.push_back(matrix_.take(c, r));
        }
    }
    // Counted before the list is moved into the event, which leaves `removed` without its cells.
    const int n = static_cast<int>(removed.size());
    emit(HexaEventKind::Cleared, n, std::move(removed));
    matrix_.applyGravity();
    landingRemoved_ += n;
    totalRemoved_ += n;
    // Uses the combo count that removeCell() raised when it marked these cells.
    score_ += HexaRules::stepGain(n, comboCount_);
    emit(HexaEventKind::ScoreChanged, score_);
    clearForecast();
    pendingStep_ = ChainStep::Check;
    emit(HexaEventKind::StepScheduled);
}

bool HexaBoard::setDifficulty() {
    // Updated even when the level stays. The two queued pieces keep their types, so a new count
    // first shows in the piece dealt at the next spawn.
    blockTypeCount_ = HexaRules::typeCountFor(totalRemoved_);
    const int level = HexaRules::levelFor(totalRemoved_);
    // A game started at a high level keeps it until the removals call for more: from level 3, a
    // result of 2 changes nothing.
    if (level <= level_) return false;
    level_ = level;
    return true;
}

// ---------------------------------------------------------------- prepared boards, drawing

bool HexaBoard::placeCell(int col, int row, int type) {
    // Neither gravity nor the search for runs is started, so a cell placed in mid-air stays there
    // until a clearing step.
    if (!HexaMatrix::inBoard(col, row) || type < 1 || type > kMaxType) return false;
    HexaCell cell = HexaCell::create(0, type, newId());
    cell.setPos(col, row);
    return matrix_.put(cell);
}

bool HexaBoard::setNextBlockTypes(const std::array<Types, 2>& next) {
    for (const Types& entry : next) {
        for (int t : entry) {
            // Accepts every type up to kMaxType, even those that dealing does not use yet.
            if (t < 1 || t > kMaxType) return false;
        }
    }
    nextBlockTypes_ = next;
    emit(HexaEventKind::PreviewChanged);
    return true;
}

// No id appears twice, since a cell leaves blockCells_ when it lands or is left over by a game
// over; the screen's sprite map relies on this.
std::vector<HexaBoard::DrawnCell> HexaBoard::drawnCells() const {
    std::vector<DrawnCell> drawn;
    for (int r = 0; r < HexaMatrix::kRows; ++r) {
        for (int c = 0; c < HexaMatrix::kColumns; ++c) {
            if (const HexaCell* cell = matrix_.at(c, r)) drawn.push_back({*cell, false});
        }
    }
    for (const HexaCell& cell : blockCells_) drawn.push_back({cell, false});
    for (const HexaCell& cell : strayCells_) drawn.push_back({cell, false});
    for (const HexaCell& cell : forecastCells_) drawn.push_back({cell, true});
    return drawn;
}
