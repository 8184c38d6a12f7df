#pragma once

// One hexagon cell of the Hexa board, of the falling piece or of its ghost: the model behind a
// "hex_block_%d.png" sprite. An empty slot is a cell with id 0. A real cell has an id that is
// unique within its board, so that a view can keep one sprite per id.
struct HexaCell {
    int posX = 0;            // column, 0 (left) to 6
    int posY = 0;            // row, 0 (bottom) to 12
    int index = 0;           // slot within its piece at creation, 0 to 2 (bottom first)
    int type = 0;            // colour type, 1 to 7
    int rotate = 0;          // current slot within the falling piece from the bottom, 0 to 2
    bool chkRemove = false;  // marked by a run of three or more
    int id = 0;

    // A piece cell of slot `index` (its rotate slot starts there), not yet placed.
    static HexaCell create(int index, int type, int id);

    bool isEmpty() const { return id == 0; }
    void setPos(int x, int y) {
        posX = x;
        posY = y;
    }
    // One colour-cycle step of a falling cell: the bottom slot (rotate 0) jumps up two rows to
    // the top, the others drop one; `rotate` counts down, 0 wrapping to 2.
    void setRotate();
    void setRotateBack();  // undoes setRotate
};
