#pragma once

#include <string>

#include "BoardCell.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"

// The square cell sprite of the falling-block board and of the 1010 pieces: a sprite that also
// carries the fields of its model cell (`posX`, `posY`, `willPosX`, `willPosY`, `empty`, tile,
// id). On the board it is only a view: the board model owns the truth and the screen calls
// show() after every board operation; the sprite never decides anything itself.
//
// Ownership follows the engine: every factory returns an autoreleased cell, or null when the
// sprite cannot be made. Keep it with a parent (addChild) or an engine::RefPtr.
class Cell : public engine::Sprite, public BoardCell {
public:
    // Pitch and cell size on the square board, in design units.
    static constexpr float kBoardPitch = 38.f;
    static constexpr float kTileSize = 36.f;

    // A placeholder: no texture, `empty` set; never drawn.
    static Cell* create();
    // A filled cell showing `rect` of `texture`.
    static Cell* createWithTexture(engine::Texture* texture, const engine::Rect& rect);
    // A filled cell showing the whole image file; null when the image does not load.
    static Cell* create(const std::string& file);
    // The view of a board cell: tile `model.tile` of the cell sheet `sheet` (36 x 36 tiles in
    // one row), placed at the model's board position. Null for a placeholder model.
    static Cell* createForBoard(engine::Texture* sheet, const BoardCell& model);

    // A new filled or empty cell with the same texture and rectangle, the same model fields and
    // the same sprite position.
    Cell* copy() const;

    // Takes the model's fields and moves the sprite to its board position.
    void show(const BoardCell& model);

    // Centre of the cell in column `col`, row `row`, inside the board sprite.
    static engine::Vec2 boardPosition(int col, int row) {
        return {kBoardPitch * col + 44.f, kBoardPitch * row + 48.f};
    }
    // Rectangle of tile `tile` in a 36 x 36 cell sheet.
    static engine::Rect tileRect(int tile) { return {kTileSize * tile, 0.f, kTileSize, kTileSize}; }
};
