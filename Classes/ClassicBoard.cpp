/*
 * Runs the rules of the falling-block board and records what happened as events, which the caller
 * collects with takeEvents. A spawned block stays in blockCells_, apart from the matrix, while
 * moves and turns change its coordinates; landing copies it into the matrix, clears full rows,
 * scores them and then either ends the level or deals the next block. Move, turn and hold commands
 * do nothing unless isBlockActive_ is set. Ghost cells follow the block and are lowered again
 * after each change of its position.
 */
#include "ClassicBoard.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "ClassicBlockShapes.h"
#include "engine/Random.h"

namespace {

// A replaceable random source may be scripted; a script that keeps answering a refused value
// must not stall the game, so the redraw loops give up after this many refusals.
constexpr int kMaxRedraws = 1000;

// The first tile number after the block types 0 to 8, and also the highest one placeCell accepts.
constexpr int kRisingRowTile = 9;

}  // namespace

ClassicBoard::ClassicBoard(const ClassicSetup& setup, RandomDraw draw)
    : setup_(setup),
      params_(ClassicLevel::initLevel(setup.level, setup.isActionMode)),
      draw_(std::move(draw)),
      score_(setup.score),
      lineCount_(setup.lineCount) {
    // Dealing reads setup_ and draw_, so both must be set by now. This fills only the preview
    // queue; the first block appears when createBlockPool runs.
    for (int i = 0; i < 3; ++i) blockQueue_.push_back(setBlockType());
}

std::uint32_t ClassicBoard::draw() { return draw_ ? draw_() : engine::random(); }

void ClassicBoard::emit(ClassicBoardEventKind kind, int value, std::vector<int> ids) {
    events_.push_back(ClassicBoardEvent{kind, value, std::move(ids)});
}

// Hands over the events in the order they were emitted and leaves the list empty, so each one is
// delivered once.
std::vector<ClassicBoardEvent> ClassicBoard::takeEvents() { return std::exchange(events_, {}); }

void ClassicBoard::addScore(int points) {
    score_ += points;
    emit(ClassicBoardEventKind::ScoreChanged, score_);
}

// ---------------------------------------------------------------- dealing, spawning, hold

int ClassicBoard::setBlockType() {
    // In Classic mode a type whose first level is not reached yet is drawn again: at level 3,
    // types 5 and 8 are refused. After kMaxRedraws refusals the single cell, type 0, is dealt,
    // which every level from 1 allows.
    for (int attempt = 0; attempt < kMaxRedraws; ++attempt) {
        const int r = static_cast<int>(draw() % ClassicBlockShapes::kTypeCount);
        if (setup_.isActionMode || setup_.level >= ClassicBlockShapes::firstClassicLevel(r)) return r;
    }
    return 0;
}

void ClassicBoard::createBlockPool() {
    currentBlockType_ = blockQueue_.front();
    blockQueue_.erase(blockQueue_.begin());
    // Slots 0 to 2 are the preview and slot 3, if present, is the held type. Inserting at index 2
    // instead of appending keeps the held type in slot 3.
    blockQueue_.insert(blockQueue_.begin() + 2, setBlockType());
    createBlock();
    emit(ClassicBoardEventKind::PreviewChanged);
}

// Spawns currentBlockType_, for a dealt block as well as for one swapped out of hold, so both
// count towards the rising rows and earn the 2 points.
void ClassicBoard::createBlock() {
    blockCells_.clear();
    forecastCells_.clear();
    rotationAngle_ = 0;
    for (const BoardPos& pos : ClassicBlockShapes::spawnCells(currentBlockType_)) {
        blockCells_.push_back(BoardCell::filled(currentBlockType_, newId(), pos.col, pos.row));
    }
    if (setup_.forecastOn) {
        // A ghost starts on its block cell; checkForeCast moves it down.
        for (const BoardCell& cell : blockCells_) {
            forecastCells_.push_back(BoardCell::filled(cell.tile, newId(), cell.posX, cell.posY));
        }
    }
    if (!setup_.isActionMode) {
        // The counter goes up on upBlockEvery spawns and the one after them raises rows: with a
        // value of 10 and a counter at 0, the eleventh spawn does. This comes before the spawn
        // test, so a stack pushed into the spawn cells ends the game.
        if (blocksSinceUpBlock_ < params_.upBlockEvery) {
            ++blocksSinceUpBlock_;
        } else {
            createUpBlock();
            blocksSinceUpBlock_ = 0;
        }
    }
    if (!canMakeMoreBlock()) {
        endPlay();
        emit(ClassicBoardEventKind::GameOver);
        return;
    }
    checkForeCast();
    isBlockActive_ = true;
    emit(ClassicBoardEventKind::Spawned, currentBlockType_);
    addScore(2);
}

bool ClassicBoard::canMakeMoreBlock() const {
    return std::none_of(blockCells_.begin(), blockCells_.end(),
                        [this](const BoardCell& cell) { return matrix_.isFilled(cell.posX, cell.posY); });
}

void ClassicBoard::currentBlockHold() {
    if (holdUsed_ || !isBlockActive_) return;
    blockCells_.clear();  // the falling block leaves the board
    // Three entries mean nothing is held yet: the current type becomes the fourth entry and the
    // next one is dealt from the front. Otherwise the held and current types trade places and the
    // queue does not advance.
    if (blockQueue_.size() == 3) {
        blockQueue_.push_back(currentBlockType_);
        emit(ClassicBoardEventKind::PreviewChanged);
        createBlockPool();
    } else {
        std::swap(blockQueue_[3], currentBlockType_);
        emit(ClassicBoardEventKind::PreviewChanged);
        createBlock();
    }
    // Set only after the spawn; fixCellAtMatrix resets it, so one hold is allowed per landing.
    holdUsed_ = true;
    emit(ClassicBoardEventKind::HoldShown);
    checkForeCast();
}

// ---------------------------------------------------------------- moves

bool ClassicBoard::canMoveLeft() const {
    return std::none_of(blockCells_.begin(), blockCells_.end(), [this](const BoardCell& cell) {
        return cell.posX == 0 || matrix_.isFilled(cell.posX - 1, cell.posY);
    });
}

bool ClassicBoard::canMoveRight() const {
    return std::none_of(blockCells_.begin(), blockCells_.end(), [this](const BoardCell& cell) {
        return cell.posX == ClassicCellMatrix::kColumns - 1 || matrix_.isFilled(cell.posX + 1, cell.posY);
    });
}

// Shared by the block and its ghost so that both stop at the same height. An empty list cannot
// fall, which also ends the loops that repeat this test.
bool ClassicBoard::fallTest(const std::vector<BoardCell>& cells) const {
    if (cells.empty()) return false;
    for (const BoardCell& cell : cells) {
        if (cell.posY <= 0) return false;
    }
    if (currentBlockType_ == 0) {
        // The single cell passes through filled cells while any slot below it is empty.
        const BoardCell& cell = cells.front();
        // With rows 0, 1, 3 and 4 filled and row 2 empty, a cell at row 5 passes through 4 and 3
        // and stops at 2, where no slot below is empty.
        for (int r = 0; r < cell.posY; ++r) {
            if (!matrix_.isFilled(cell.posX, r)) return true;
        }
        return false;
    }
    return std::none_of(cells.begin(), cells.end(),
                        [this](const BoardCell& cell) { return matrix_.isFilled(cell.posX, cell.posY - 1); });
}

bool ClassicBoard::canMoveDown() const { return fallTest(blockCells_); }

bool ClassicBoard::forecastCanMoveDown() const { return fallTest(forecastCells_); }

void ClassicBoard::moveBlock(int dx, int dy) {
    for (BoardCell& cell : blockCells_) {
        cell.posX += dx;
        cell.posY += dy;
    }
}

void ClassicBoard::blockMoveLeft() {
    if (!isBlockActive_ || !canMoveLeft()) return;
    moveBlock(-1, 0);
    emit(ClassicBoardEventKind::Moved);
    checkForeCast();
}

void ClassicBoard::blockMoveRight() {
    if (!isBlockActive_ || !canMoveRight()) return;
    moveBlock(1, 0);
    emit(ClassicBoardEventKind::Moved);
    checkForeCast();
}

void ClassicBoard::blockMoveDown() {
    if (!isBlockActive_) return;
    if (canMoveDown()) {
        moveBlock(0, -1);
    } else {
        fixCellAtMatrix();
    }
    // Emitted after a landing too, so it then follows the landing's own events and those of the
    // next spawn.
    emit(ClassicBoardEventKind::Stepped);
}

void ClassicBoard::blockFall() {
    if (!isBlockActive_) return;
    while (canMoveDown()) moveBlock(0, -1);
    // Emitted before the block is fixed, so that it precedes the Landed event.
    emit(ClassicBoardEventKind::HardDropped);
    fixCellAtMatrix();
}

// ---------------------------------------------------------------- rotation

void ClassicBoard::applyEdgeCorrection() {
    // Shifts the whole turned block by one offset, so its shape is kept. A leftmost column of -1
    // gives dx = 1, and a top cell one row above the visible area gives dy = -1. Nothing is
    // corrected at the floor; canRotate judges the shifted targets.
    int minCol = ClassicCellMatrix::kColumns, maxCol = -1, maxRow = -1;
    for (const BoardCell& cell : blockCells_) {
        minCol = std::min(minCol, cell.willPosX);
        maxCol = std::max(maxCol, cell.willPosX);
        maxRow = std::max(maxRow, cell.willPosY);
    }
    int dx = 0;
    if (minCol < 0) {
        dx = -minCol;
    } else if (maxCol > ClassicCellMatrix::kColumns - 1) {
        dx = ClassicCellMatrix::kColumns - 1 - maxCol;
    }
    const int dy =
        maxRow > ClassicCellMatrix::kVisibleRows - 1 ? ClassicCellMatrix::kVisibleRows - 1 - maxRow : 0;
    for (BoardCell& cell : blockCells_) {
        cell.willPosX += dx;
        cell.willPosY += dy;
    }
}

bool ClassicBoard::canRotate() const {
    return std::all_of(blockCells_.begin(), blockCells_.end(), [this](const BoardCell& cell) {
        return ClassicCellMatrix::inBoard(cell.willPosX, cell.willPosY) &&
               !matrix_.isFilled(cell.willPosX, cell.willPosY);
    });
}

void ClassicBoard::blockRotate() { turn(true); }

void ClassicBoard::blockRotateBack() { turn(false); }

// Clockwise: the deltas of the state the block is in. Back: the state before it, undone.
void ClassicBoard::turn(bool clockwise) {
    if (!isBlockActive_) return;
    // A clockwise turn from 270 stores 360, so the angle is wrapped here before it selects a state
    // from 0 to 3.
    rotationAngle_ %= 360;
    const int k = rotationAngle_ / 90;
    if (currentBlockType_ != 0) {
        // Turning back subtracts the deltas that led into the current state: from state 0 it uses
        // those of state 3, and the angle becomes 270. The single cell skips all this and changes
        // only its angle.
        const auto deltas =
            ClassicBlockShapes::rotationDeltas(currentBlockType_, clockwise ? k : (k + 3) % 4);
        const int sign = clockwise ? 1 : -1;
        for (std::size_t i = 0; i < blockCells_.size(); ++i) {
            BoardCell& cell = blockCells_[i];
            cell.setWillRotatePosition();
            if (i < deltas.size()) {
                cell.willPosX += sign * deltas[i].col;
                cell.willPosY += sign * deltas[i].row;
            }
        }
        applyEdgeCorrection();
        // The block's real positions have not been touched yet, so a refused turn leaves it where
        // it was, with no event.
        if (!canRotate()) return;
        for (BoardCell& cell : blockCells_) cell.setRotationPosition();
    }
    rotationAngle_ = clockwise ? rotationAngle_ + 90 : (rotationAngle_ + 270) % 360;
    emit(ClassicBoardEventKind::Rotated);
    checkForeCast();
}

// ---------------------------------------------------------------- landing

void ClassicBoard::fixCellAtMatrix() {
    std::vector<int> landed;
    std::vector<int> replaced;
    for (const BoardCell& cell : blockCells_) {
        // put returns the cell it overwrote; the ids of filled ones are reported so that their
        // drawings can be dropped.
        const BoardCell old = matrix_.put(cell);
        landed.push_back(cell.id);
        if (!old.isEmpty()) replaced.push_back(old.id);
    }
    emit(ClassicBoardEventKind::Landed, 0, std::move(landed));
    if (!replaced.empty()) emit(ClassicBoardEventKind::CellsReplaced, 0, std::move(replaced));

    int cleared = 0;
    // Scanned from the top down because removing a row moves only the rows above it. With rows 2
    // and 1 full, row 1 is still at index 1 after row 2 is gone.
    for (int r = ClassicCellMatrix::kVisibleRows - 1; r >= 0; --r) {
        if (matrix_.isRowFull(r)) {
            clearRow_ = r;
            clearLine();
            ++cleared;
        }
    }
    // Comes on top of the 10 points per row from clearLine: two rows give 30 in total, three give
    // 55.
    if (cleared == 2) score_ += 10;
    if (cleared == 3) score_ += 25;
    emit(ClassicBoardEventKind::ScoreChanged, score_);

    holdUsed_ = false;
    emit(ClassicBoardEventKind::HoldHidden);

    if (cleared > 0) {
        // A combo needs clears on consecutive landings. After a landing without one, the first
        // clear adds nothing here, the second adds 10 and the third 20.
        if (lastFixCleared_) {
            ++comboCount_;
            addScore(10 * comboCount_);
            emit(ClassicBoardEventKind::Combo, comboCount_);
            switch (comboCount_) {
                case 3: emit(ClassicBoardEventKind::Achievement, 1); break;
                case 5: emit(ClassicBoardEventKind::Achievement, 2); break;
                case 10: emit(ClassicBoardEventKind::Achievement, 3); break;
                case 15: emit(ClassicBoardEventKind::Achievement, 4); break;
                default: break;
            }
        }
        lastFixCleared_ = true;
        if (params_.linesLeft == 0) {
            levelClear();
            // Returns without dealing, so no block is active once the level is cleared.
            return;
        }
    } else {
        lastFixCleared_ = false;
        comboCount_ = 0;
    }
    createBlockPool();
}

// Removes the row that the caller has stored in clearRow_.
void ClassicBoard::clearLine() {
    const int r = clearRow_;
    matrix_.removeRow(r);
    // Stops at 0, so extra rows in the same landing still meet the test for a finished level.
    params_.linesLeft = std::max(0, params_.linesLeft - 1);
    ++lineCount_;
    score_ += 10;
    emit(ClassicBoardEventKind::LineCleared, r);
    emit(ClassicBoardEventKind::ScoreChanged, score_);
}

void ClassicBoard::levelClear() {
    isBlockActive_ = false;
    blockCells_.clear();
    forecastCells_.clear();
    const int h = matrix_.highestFilledRow();
    score_ += levelClearBonus();
    emit(ClassicBoardEventKind::ScoreChanged, score_);
    emit(ClassicBoardEventKind::LevelCleared, h);
}

// The lower the stack, the higher the bonus: a highest filled row of 4 gives 340 - 80 = 260, and
// row 17 gives 0.
int ClassicBoard::levelClearBonus() const { return 340 - 20 * matrix_.highestFilledRow(); }

// ---------------------------------------------------------------- rows, ghost, play end

void ClassicBoard::createUpBlock() {
    if (setup_.isActionMode) return;
    const int rows = ClassicLevel::risingRowCount(setup_.level, [this] { return draw(); });
    for (int i = 0; i < rows; ++i) {
        ClassicCellMatrix::Row row;
        row.fill(BoardCell::placeholder());
        // Gives 7 to 9 filled cells, each in a column of its own, so the board needs at least 9
        // columns for the search below to end.
        const int count = 7 + static_cast<int>(draw() % 3);
        for (int n = 0; n < count; ++n) {
            int c = static_cast<int>(draw() % ClassicCellMatrix::kColumns);
            for (int attempt = 1; !row[c].isEmpty(); ++attempt) {
                // After too many taken columns it steps to the right, wrapping round, until it
                // meets a free one.
                c = attempt < kMaxRedraws ? static_cast<int>(draw() % ClassicCellMatrix::kColumns)
                                          : (c + 1) % ClassicCellMatrix::kColumns;
            }
            row[c] = BoardCell::filled(kRisingRowTile, newId(), c, 0);
        }
        matrix_.insertBottomRow(row);
    }
    emit(ClassicBoardEventKind::RowsRose, rows);
    checkForeCast();
}

void ClassicBoard::checkForeCast() {
    if (!setup_.forecastOn || blockCells_.empty()) return;
    // Ghosts that already exist keep their ids as they move; only empty entries get a new one.
    forecastCells_.resize(blockCells_.size());
    for (std::size_t i = 0; i < blockCells_.size(); ++i) {
        BoardCell& ghost = forecastCells_[i];
        if (ghost.isEmpty()) ghost = BoardCell::filled(blockCells_[i].tile, newId(), 0, 0);
        ghost.posX = blockCells_[i].posX;
        ghost.posY = blockCells_[i].posY;
    }
    while (forecastCanMoveDown()) {
        for (BoardCell& ghost : forecastCells_) --ghost.posY;
    }
}

void ClassicBoard::endPlay() {
    isBlockActive_ = false;
    // The block that could not spawn is kept here so that drawnCells still shows it after play
    // ends.
    strayCells_.insert(strayCells_.end(), blockCells_.begin(), blockCells_.end());
    blockCells_.clear();
}

bool ClassicBoard::placeCell(int col, int row, int tile) {
    if (!ClassicCellMatrix::inBoard(col, row) || tile < 0 || tile > kRisingRowTile) return false;
    matrix_.put(BoardCell::filled(tile, newId(), col, row));
    return true;
}

std::vector<ClassicBoard::DrawnCell> ClassicBoard::drawnCells() const {
    std::vector<DrawnCell> drawn;
    std::unordered_set<int> seen;
    auto add = [&](const BoardCell& cell, bool ghost) {
        // An id is listed once and the first source wins: matrix, then block, then stray cells,
        // then ghosts.
        if (!cell.isEmpty() && seen.insert(cell.id).second) drawn.push_back({cell, ghost});
    };
    for (const ClassicCellMatrix::Row& row : matrix_.rows()) {
        for (const BoardCell& cell : row) add(cell, false);
    }
    for (const BoardCell& cell : blockCells_) add(cell, false);
    for (const BoardCell& cell : strayCells_) add(cell, false);
    for (const BoardCell& cell : forecastCells_) add(cell, true);
    return drawn;
}
