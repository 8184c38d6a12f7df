#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "BoardCell.h"
#include "BoardGrid.h"
#include "TblockShapes.h"
#include "TenTenEvent.h"
#include "engine/Geometry.h"

// A slot of the 1010 grid; either part may lie outside 0 to 9 (a cell off the grid).
struct GridSlot {
    int col = 0;
    int row = 0;
    friend bool operator==(const GridSlot&, const GridSlot&) = default;
};

// The rules of 1010 without drawing: the 10 x 10 grid, the tray of three pieces, picking up,
// dragging, the drop test, fixing, clearing full rows and columns, scoring with the chain bonus
// and the fit test that ends the game. Positions are in the 640 x 960 design frame. The screen
// calls the operations below from its touches, keys and delayed call-backs, then drains
// takeEvents() for sounds, sprites and labels. The 0.3 s clear is the screen's: it calls
// finishClearing() when the cells have shrunk away.
//
// Every random draw goes through the draw function given at construction (by default the
// engine's random source), three pieces per tray in slot order. Operations that do not apply
// (nothing picked, a finished game, an empty slot) change nothing and report nothing. No
// operation throws.
class TenTenBoard {
public:
    using RandomDraw = std::function<std::uint32_t()>;

    static constexpr int kColumns = 10;
    static constexpr int kRows = 10;
    static constexpr int kTraySlots = 3;
    static constexpr int kNoSelection = -999;
    static constexpr int kChainSoundCap = 8;

    // Geometry of the design frame; the grid and the tray move up by the layout offset.
    static constexpr float kCellPitch = 55.f;
    static constexpr float kGridLeft = 45.f;
    static constexpr float kGridBottom = 205.f;
    static constexpr float kGridSide = kCellPitch * kColumns;
    static constexpr float kPieceSide = 165.f;  // content size of a piece: three cells
    // High enough that a three-cell piece and the keys' slot frame around it (66 units each way)
    // clear the bottom banner (80 units) under the 640 x 960 frame, low enough to clear the grid.
    static constexpr float kTrayY = 115.f;
    static constexpr float kLift = 100.f;  // a dragged piece floats this far above the finger

    // A piece of the tray: where its centre is (its tray place, or where it is dragged) and
    // whether it is being dragged.
    struct Piece {
        int kind = 0;
        engine::Vec2 position;
        bool selected = false;
    };

    // An empty grid and an empty tray: nothing is dealt until newGame().
    // `layoutOffset` is 0 or 35. An empty `draw` means engine::random().
    explicit TenTenBoard(int layoutOffset = 0, RandomDraw draw = {});

    // Empties the grid and the tray, sets the score and the chain to 0 and deals a tray (which
    // may end the game at once). Any clear in progress is dropped.
    void newGame();

    // --- Picking up, dragging, dropping ---
    // A touch began at `touch`: the tray piece whose unscaled 165 x 165 square contains it
    // (edges excluded) is picked up and floats 100 above the touch. False when none is hit, a
    // piece is already picked up or the game is finished.
    bool pickAt(engine::Vec2 touch);
    // Picks up the piece of tray slot `slot` and puts its centre at `centre`.
    bool pick(int slot, engine::Vec2 centre);
    // The touch moved: the picked-up piece floats 100 above it.
    void dragTo(engine::Vec2 touch);
    // Puts the picked-up piece's centre at `centre`.
    void moveSelectedTo(engine::Vec2 centre);
    // The touch ended: the piece is fixed when checkDropable(), else it returns to the tray.
    void drop();
    // The piece returns to the tray as after a drop that does not fit (a cancelled touch, a
    // put-back key).
    void putBack();

    // The end of the clear: its cells leave the grid, then the game-over test (or a new tray).
    void finishClearing();
    // Ends the game now (quit from the pause panel); cells of a clear in progress leave the grid.
    void quit();

    // --- Tests ---
    // Whether the picked-up piece may be fixed where it is.
    bool checkDropable() const;
    // The slot under cell `cellIndex` of the picked-up piece ({-1, -1} when none is picked up).
    GridSlot getMatrixIndex(int cellIndex) const;
    // The slot under a cell at `offset` from a piece centred at `centre` (at scale 1).
    GridSlot matrixIndexAt(engine::Vec2 centre, HalfOffset offset) const;
    // Whether no remaining tray piece fits anywhere on the grid.
    bool isGameOver() const;
    // Whether a piece of `kind` fits somewhere on the grid as it is.
    bool fitsAnywhere(int kind) const;

    // --- Geometry ---
    engine::Vec2 slotCentre(int col, int row) const;
    engine::Vec2 trayPosition(int slot) const;
    // The centre that puts a piece's cells on slot centres with its anchor on (col, row): cell
    // i then lies on (col, row) + footprint(kind)[i].
    engine::Vec2 centreForAnchor(int kind, int col, int row) const;
    // The anchors that keep every cell of `kind` on the grid: columns and rows from `low` to
    // `high` inclusive.
    struct AnchorRange {
        GridSlot low, high;
    };
    static AnchorRange anchorRange(int kind);

    // --- State ---
    using Grid = BoardGrid<kColumns, kRows>;
    static bool onGrid(int col, int row) { return Grid::inBoard(col, row); }
    // The cell in (col, row): a placeholder when empty or off the grid.
    const BoardCell& cellAt(int col, int row) const;
    bool isFilled(int col, int row) const { return grid_.isFilled(col, row); }
    // Filled cells, slot order (row by row from the bottom).
    std::vector<BoardCell> filledCells() const;
    const std::optional<Piece>& trayPiece(int slot) const;
    int selectedIndex() const { return selectedIndex_; }
    // The picked-up piece, or null.
    const Piece* selectedPiece() const;
    const std::vector<int>& clearList() const { return clearList_; }
    bool clearing() const { return clearing_; }
    bool finished() const { return finished_; }
    int score() const { return score_; }
    int chainCount() const { return chainCount_; }
    int layoutOffset() const { return layoutOffset_; }

    // Places a cell of image `image` in (col, row) (set-up of a position); false off the grid or
    // on a filled slot.
    bool placeCell(int col, int row, int image);
    // Replaces the tray with pieces of these kinds (a negative kind leaves the slot empty);
    // nothing is tested and nothing is reported.
    void setTray(const std::array<int, kTraySlots>& kinds);

    // The events since the last call, oldest first; the list is emptied.
    std::vector<TenTenEvent> takeEvents();

private:
    std::uint32_t draw();
    void emit(TenTenEventKind kind, int value = 0, std::vector<int> ids = {});
    void addScore(int points);
    void deal();
    void fixBlock();
    void clearLine();
    void removeClearedCells();
    void checkGameOver();
    void endGame();
    Piece* selected();

    int layoutOffset_;
    RandomDraw draw_;
    Grid grid_;
    std::array<std::optional<Piece>, kTraySlots> tray_{};
    std::vector<int> clearList_;
    std::vector<TenTenEvent> events_;
    int selectedIndex_ = kNoSelection;
    bool clearing_ = false;
    bool finished_ = false;
    int score_ = 0;
    int chainCount_ = 0;
    int nextId_ = 1;
};
