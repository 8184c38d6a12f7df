/*
 * Runs a 1010 game over the grid, the tray and one selected slot, and queues what happened as
 * events. A drop that passes checkDropable() goes through fixBlock() to clearLine(). With no full
 * line the turn ends in checkGameOver(), which deals a new tray if the old one is used up or ends
 * the game if nothing fits. Otherwise finishClearing() later removes the cells and makes the same
 * test; meanwhile drops are refused. A dragged piece stays in its tray slot until it is fixed, so
 * selectedIndex_ and that slot together tell what is in the hand.
 */
#include "TenTenBoard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Random.h"

namespace {

const std::optional<TenTenBoard::Piece> kNoPiece;

// floor((floor(v) - origin) / pitch) as a slot number; far-off or non-finite positions give a
// slot that is simply off the grid.
int slotNumber(float v, float origin) {
    // NaN would pass through the clamp, and casting it to int is undefined; -1 is off the grid.
    if (!std::isfinite(v)) return -1;
    // With origin 45, v = 99.9 gives 54 / 55 and slot 0, while v = 100 gives slot 1. The clamp
    // comes before the cast because a double beyond the range of int must not be cast.
    const double s = std::floor((std::floor(static_cast<double>(v)) - origin) / TenTenBoard::kCellPitch);
    return static_cast<int>(std::clamp(s, -1000.0, 1000.0));
}

}  // namespace

TenTenBoard::TenTenBoard(int layoutOffset, RandomDraw draw)
    : layoutOffset_(layoutOffset), draw_(std::move(draw)) {}

std::uint32_t TenTenBoard::draw() { return draw_ ? draw_() : engine::random(); }

void TenTenBoard::emit(TenTenEventKind kind, int value, std::vector<int> ids) {
    events_.push_back(TenTenEvent{kind, value, std::move(ids)});
}

std::vector<TenTenEvent> TenTenBoard::takeEvents() { return std::exchange(events_, {}); }

void TenTenBoard::addScore(int points) {
    if (points == 0) return;
    score_ += points;
    emit(TenTenEventKind::ScoreChanged, score_);
}

// ---------------------------------------------------------------------------- game

void TenTenBoard::newGame() {
    // nextId_ is not reset, so the ids of the new game differ from those of the one before.
    grid_ = Grid();
    for (auto& piece : tray_) piece.reset();
    clearList_.clear();
    clearing_ = false;
    // Has to be reset before deal(), whose endGame() returns at once on a finished game.
    finished_ = false;
    selectedIndex_ = kNoSelection;
    chainCount_ = 0;
    addScore(-score_);
    deal();
}

void TenTenBoard::deal() {
    for (int i = 0; i < kTraySlots; ++i) {
        tray_[i] = Piece{TblockShapes::selectType([this] { return draw(); }), trayPosition(i), false};
    }
    emit(TenTenEventKind::TrayDealt);
    if (isGameOver()) endGame();
}

void TenTenBoard::checkGameOver() {
    if (finished_) return;
    const bool anyLeft = std::any_of(tray_.begin(), tray_.end(), [](const auto& p) { return p.has_value(); });
    // An empty tray must be dealt first: isGameOver() is true when no piece is left. deal() makes
    // the fit test itself.
    if (!anyLeft) {
        deal();
    } else if (isGameOver()) {
        endGame();
    }
}

void TenTenBoard::endGame() {
    if (finished_) return;
    putBack();  // a piece still in the hand goes home before the banner
    finished_ = true;
    emit(TenTenEventKind::GameOver);
}

void TenTenBoard::quit() {
    if (finished_) return;
    // Done without finishClearing(), whose checkGameOver() could deal a new tray just before the
    // end.
    if (clearing_) removeClearedCells();
    endGame();
}

// ---------------------------------------------------------------------------- the hand

const TenTenBoard::Piece* TenTenBoard::selectedPiece() const {
    if (selectedIndex_ < 0 || selectedIndex_ >= kTraySlots || !tray_[selectedIndex_]) return nullptr;
    return &*tray_[selectedIndex_];
}

TenTenBoard::Piece* TenTenBoard::selected() {
    return const_cast<Piece*>(std::as_const(*this).selectedPiece());
}

bool TenTenBoard::pickAt(engine::Vec2 touch) {
    if (finished_ || selected()) return false;
    const float half = kPieceSide / 2;
    for (int i = 0; i < kTraySlots; ++i) {
        if (!tray_[i]) continue;
        const float left = tray_[i]->position.x - half, bottom = tray_[i]->position.y - half;
        if (left < touch.x && touch.x < left + kPieceSide && bottom < touch.y &&
            touch.y < bottom + kPieceSide) {
            return pick(i, {touch.x, touch.y + kLift});
        }
    }
    return false;
}

// Allowed while a clear runs, but checkDropable() then refuses, so a drop before finishClearing()
// sends the piece back.
bool TenTenBoard::pick(int slot, engine::Vec2 centre) {
    if (finished_ || selected() || slot < 0 || slot >= kTraySlots || !tray_[slot]) return false;
    tray_[slot]->selected = true;
    tray_[slot]->position = centre;
    selectedIndex_ = slot;
    emit(TenTenEventKind::Picked, slot);
    return true;
}

void TenTenBoard::dragTo(engine::Vec2 touch) { moveSelectedTo({touch.x, touch.y + kLift}); }

void TenTenBoard::moveSelectedTo(engine::Vec2 centre) {
    if (Piece* piece = selected(); piece && !finished_) piece->position = centre;
}

void TenTenBoard::drop() {
    if (!selected() || finished_) return;
    if (checkDropable()) {
        fixBlock();
    } else {
        putBack();
    }
    selectedIndex_ = kNoSelection;
}

void TenTenBoard::putBack() {
    Piece* piece = selected();
    if (!piece) return;
    piece->selected = false;
    piece->position = trayPosition(selectedIndex_);
    emit(TenTenEventKind::Returned, selectedIndex_);
    selectedIndex_ = kNoSelection;
}

// ---------------------------------------------------------------------------- fixing and clearing

void TenTenBoard::fixBlock() {
    const int slotIndex = selectedIndex_;
    const Piece piece = *tray_[slotIndex];
    const int cells = TblockShapes::cellCount(piece.kind);
    std::vector<int> ids;
    for (int i = 0; i < cells; ++i) {
        // Reads the piece through the selection, so the slot and selectedIndex_ may be emptied
        // only after this loop.
        const GridSlot s = getMatrixIndex(i);
        const int id = nextId_++;
        grid_.put(BoardCell::filled(TblockShapes::imageNumber(piece.kind), id, s.col, s.row));
        ids.push_back(id);
    }
    tray_[slotIndex].reset();
    // Must precede clearLine(): that may deal a new piece into this slot, and endGame() would take
    // it for the one in the hand.
    selectedIndex_ = kNoSelection;
    emit(TenTenEventKind::Fixed, slotIndex, std::move(ids));
    addScore(2 * cells);
    clearLine();
}

void TenTenBoard::clearLine() {
    clearList_.clear();
    int lines = 0;
    // Only marks, removing nothing, so a cell on a full row and a full column helps complete both.
    // Its id is listed once: such a crossing gives 2 lines and 19 ids.
    auto takeLine = [&](bool isRow, int n) {
        for (int k = 0; k < kColumns; ++k) {
            if (!isFilled(isRow ? k : n, isRow ? n : k)) return;
        }
        ++lines;
        for (int k = 0; k < kColumns; ++k) {
            const int id = cellAt(isRow ? k : n, isRow ? n : k).id;
            if (std::find(clearList_.begin(), clearList_.end(), id) == clearList_.end())
                clearList_.push_back(id);
        }
    };
    for (int row = 0; row < kRows; ++row) takeLine(true, row);
    for (int col = 0; col < kColumns; ++col) takeLine(false, col);

    if (clearList_.empty()) {
        chainCount_ = 0;
        checkGameOver();
        return;
    }
    ++chainCount_;
    // The full lines still fill the grid, so the fit test waits for finishClearing().
    clearing_ = true;
    emit(TenTenEventKind::LinesCleared, std::min(chainCount_, kChainSoundCap), clearList_);
    // The chain is not capped here, unlike in the event: two lines at a chain count of 3 give 20 +
    // 15 = 35.
    addScore(10 * lines + 5 * chainCount_);
}

void TenTenBoard::removeClearedCells() {
    // filledCells() returns copies, so the grid can change during the loop.
    for (const BoardCell& cell : filledCells()) {
        if (std::find(clearList_.begin(), clearList_.end(), cell.id) == clearList_.end()) continue;
        BoardCell emptied = BoardCell::placeholder();
        // put() is given no slot of its own, so the emptied cell has to carry the position.
        emptied.posX = cell.posX;
        emptied.posY = cell.posY;
        grid_.put(emptied);
    }
    emit(TenTenEventKind::CellsRemoved, 0, std::exchange(clearList_, {}));
    clearing_ = false;
}

void TenTenBoard::finishClearing() {
    // After newGame() or quit() has ended the clear, a late call-back stops here unless a new
    // clear has begun.
    if (!clearing_) return;
    removeClearedCells();
    checkGameOver();
}

// ---------------------------------------------------------------------------- tests

GridSlot TenTenBoard::matrixIndexAt(engine::Vec2 centre, HalfOffset offset) const {
    // The cell's place inside the piece, less half the content, plus the piece's centre.
    const float half = kPieceSide / 2;
    const float cx = half + kCellPitch / 2 * offset.x2, cy = half + kCellPitch / 2 * offset.y2;
    // half cancels out, leaving centre + 27.5 x offset: kind 1 centred at x = 100 has cells at
    // 72.5 and 127.5, columns 0 and 1.
    return {slotNumber(cx - half + centre.x, kGridLeft),
            slotNumber(cy - half + centre.y, kGridBottom + layoutOffset_)};
}

GridSlot TenTenBoard::getMatrixIndex(int cellIndex) const {
    const Piece* piece = selectedPiece();
    const auto offsets = piece ? TblockShapes::cellOffsets(piece->kind) : std::span<const HalfOffset>{};
    if (cellIndex < 0 || cellIndex >= static_cast<int>(offsets.size())) return {-1, -1};
    return matrixIndexAt(piece->position, offsets[cellIndex]);
}

bool TenTenBoard::checkDropable() const {
    const Piece* piece = selectedPiece();
    if (!piece || finished_ || clearing_) return false;
    const engine::Vec2 p = piece->position;
    const float bottom = kGridBottom + layoutOffset_;
    // Written as a negated test so that a NaN position, for which each comparison is false, is
    // refused.
    if (!(p.x >= kGridLeft && p.x <= kGridLeft + kGridSide && p.y >= bottom && p.y <= bottom + kGridSide)) {
        return false;
    }
    for (int i = 0; i < TblockShapes::cellCount(piece->kind); ++i) {
        const GridSlot s = getMatrixIndex(i);
        if (!onGrid(s.col, s.row) || isFilled(s.col, s.row)) return false;
    }
    return true;
}

bool TenTenBoard::fitsAnywhere(int kind) const {
    const auto steps = TblockShapes::footprint(kind);
    // all_of() is true for an empty range, so without this an invalid kind would fit.
    if (steps.empty()) return false;
    // Anchors on the grid are enough, as every footprint spans step 0 on both axes. The anchor
    // slot itself need not be free: kind 9 covers (0, 1), (1, 0) and (1, -1) from it.
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const bool fits = std::all_of(steps.begin(), steps.end(), [&](const GridStep& d) {
                return onGrid(c + d.dx, r + d.dy) && !isFilled(c + d.dx, r + d.dy);
            });
            if (fits) return true;
        }
    }
    return false;
}

bool TenTenBoard::isGameOver() const {
    for (const auto& piece : tray_) {
        if (piece && fitsAnywhere(piece->kind)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------- geometry and state

engine::Vec2 TenTenBoard::slotCentre(int col, int row) const {
    return {kGridLeft + kCellPitch / 2 + kCellPitch * col,
            kGridBottom + layoutOffset_ + kCellPitch / 2 + kCellPitch * row};
}

engine::Vec2 TenTenBoard::trayPosition(int slot) const {
    // Integer division: the centres are at x = 107, 320 and 533.
    return {static_cast<float>((slot - 1) * 640 / 3 + 320), kTrayY + layoutOffset_};
}

engine::Vec2 TenTenBoard::centreForAnchor(int kind, int col, int row) const {
    const float half = kCellPitch / 2;
    return slotCentre(col, row) +
           engine::Vec2{TblockShapes::halfOnX(kind) ? half : 0.f, TblockShapes::halfOnY(kind) ? half : 0.f};
}

TenTenBoard::AnchorRange TenTenBoard::anchorRange(int kind) {
    AnchorRange range{{0, 0}, {kColumns - 1, kRows - 1}};
    // The steps of kind 3 are 1, 0 and -1 in x, so its anchor columns run from 1 to 8. An invalid
    // kind has no steps and keeps the full range.
    for (const GridStep& d : TblockShapes::footprint(kind)) {
        range.low.col = std::max(range.low.col, -d.dx);
        range.low.row = std::max(range.low.row, -d.dy);
        range.high.col = std::min(range.high.col, kColumns - 1 - d.dx);
        range.high.row = std::min(range.high.row, kRows - 1 - d.dy);
    }
    return range;
}

const BoardCell& TenTenBoard::cellAt(int col, int row) const { return grid_.at(col, row); }

std::vector<BoardCell> TenTenBoard::filledCells() const {
    std::vector<BoardCell> out;
    for (const Grid::Row& row : grid_.rows()) {
        for (const BoardCell& cell : row) {
            if (!cell.empty) out.push_back(cell);
        }
    }
    return out;
}

const std::optional<TenTenBoard::Piece>& TenTenBoard::trayPiece(int slot) const {
    return slot >= 0 && slot < kTraySlots ? tray_[slot] : kNoPiece;
}

bool TenTenBoard::placeCell(int col, int row, int image) {
    if (!onGrid(col, row) || isFilled(col, row)) return false;
    grid_.put(BoardCell::filled(image, nextId_++, col, row));
    return true;
}

void TenTenBoard::setTray(const std::array<int, kTraySlots>& kinds) {
    selectedIndex_ = kNoSelection;
    for (int i = 0; i < kTraySlots; ++i) {
        if (TblockShapes::isValidKind(kinds[i])) {
            tray_[i] = Piece{kinds[i], trayPosition(i), false};
        } else {
            tray_[i].reset();
        }
    }
}
