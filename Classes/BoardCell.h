#pragma once

// One slot of the square board, or one cell of a falling block or its ghost: the model
// behind every `Cell` sprite. A placeholder (empty slot) has `empty` set, tile -1 and id 0.
// A filled cell has a tile of the cell sheet and an id that is unique within its board, so
// that a view can keep one sprite per id.
struct BoardCell {
    int posX = 0;      // board column, 0 (left) to 9
    int posY = 0;      // board row, 0 (bottom) upwards
    int willPosX = 0;  // column the cell takes if the rotation being tried succeeds
    int willPosY = 0;  // row the cell takes if the rotation being tried succeeds
    bool empty = true;
    int tile = -1;  // tile index in the cell sheet (0-8 block colours, 9 rising-row grey)
    int id = 0;

    static BoardCell placeholder() { return BoardCell{}; }
    static BoardCell filled(int tile, int id, int col, int row);

    void setWillRotatePosition();  // will = current
    void setRotationPosition();    // current = will
    bool isEmpty() const { return empty; }
    void setFill() { empty = false; }
};
