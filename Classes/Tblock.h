#pragma once
// A 1010 piece on screen: an empty sprite of 165 x 165 design units (three cells of 55),
// anchored at its centre, holding its cells as children (tag = the cell's index, depth 0). It
// is the view of one tray piece of TenTenBoard, which decides everything: the screen moves it
// where the board says and turns the board's events into setSelect() and setRestoreBlock().
//
// Looks: made at scale 0 and opacity 0; fadeIn() brings it to the tray look (scale 0.75) in
// 0.3 s; picked up it is drawn at scale 1 above everything (depth 999), and it keeps that depth
// when it goes back to the tray at 0.75.
#include "Cell.h"

#include <engine/Sprite.h>

#include <string>
#include <vector>

class Tblock : public engine::Sprite {
public:
    static constexpr float kSide = 165.f;
    static constexpr float kCellPitch = 55.f;
    static constexpr float kTrayScale = 0.75f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kDragDepth = 999;

    // A new piece of `kind` for tray slot `trayIndex`, autoreleased; null when the kind is not
    // one of the 21 or its cell image does not load.
    static Tblock* create(int trayIndex, int kind);
    bool initBlock(int trayIndex, int kind);
    // Makes cell `index` of `kind` from image number `image` and appends it to the cells.
    bool createBlock(int index, int kind, int image);

    unsigned getType() const { return type; }
    int getTrayIndex() const { return trayIndex; }
    int getChildCount() const { return static_cast<int>(cells.size()); }
    // The cell, or null when `index` is negative or not below the count.
    Cell* getCell(int index) const;

    // Fades in over 0.3 s while growing to the tray scale.
    void fadeIn();
    // Remembers the current position to return to; scale 1, depth 999. Stops the fade-in, so a
    // piece picked up while it appears keeps the look of a picked-up piece.
    void setSelect(bool selected);
    bool isSelected() const { return selected; }
    const engine::Vec2& getRestorePosition() const { return restorePosition; }
    // If selected: back to the remembered position, not selected, tray scale.
    void setRestoreBlock();

    // The file of cell image `image` (1 to 8).
    static std::string cellImage(int image);
    // The image-name rule of the screens.
    static std::string addImageSuffix(const std::string& name, const std::string& folder);

private:
    std::vector<Cell*> cells;  // children, in creation order
    unsigned type = 0;
    int trayIndex = 0;
    bool selected = false;
    engine::Vec2 restorePosition;
};
