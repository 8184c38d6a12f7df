/*
 * Builds a piece's sprite from the tables in TblockShapes and switches it between its tray and
 * dragged looks. create() runs initBlock(), which adds one Cell per table offset; fadeIn() then
 * makes the piece visible. setSelect() saves the position that setRestoreBlock() later returns to,
 * so it must run before the piece is moved.
 */
#include "Tblock.h"

#include "Common.h"
#include "TblockShapes.h"

#include <engine/ActionInterval.h>

#include <cstdio>

namespace {
constexpr int kFadeActionTag = 6101;
}

Tblock* Tblock::create(int trayIndex, int kind) {
    return engine::initOrRelease(
        new Tblock(), [&](Tblock& piece) { return piece.init() && piece.initBlock(trayIndex, kind); });
}

bool Tblock::initBlock(int trayIndex_, int kind) {
    if (!TblockShapes::isValidKind(kind)) return false;
    setContentSize({kSide, kSide});
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setScale(0);
    setOpacity(0);
    trayIndex = trayIndex_;
    type = static_cast<unsigned>(kind);
    for (int i = 0; i < TblockShapes::cellCount(kind); ++i) {
        // One cell that cannot be made fails the whole piece, so a partly built one is never
        // handed out.
        if (!createBlock(i, kind, TblockShapes::imageNumber(kind))) return false;
    }
    return true;
}

bool Tblock::createBlock(int index, int kind, int image) {
    const auto offsets = TblockShapes::cellOffsets(kind);
    if (index < 0 || index >= static_cast<int>(offsets.size())) return false;
    Cell* cell = Cell::create(cellImage(image));
    if (cell == nullptr) return false;
    const float centre = kSide / 2;
    // Offsets count half cells, hence half the pitch: x2 = -1 gives 82.5 - 27.5 = 55, and x2 = 0
    // stays at 82.5.
    cell->setPosition(centre + kCellPitch / 2 * offsets[index].x2,
                      centre + kCellPitch / 2 * offsets[index].y2);
    addChild(cell, 0, index);
    cells.push_back(cell);
    return true;
}

Cell* Tblock::getCell(int index) const {
    if (index < 0 || index >= getChildCount()) return nullptr;
    return cells[index];
}

void Tblock::fadeIn() {
    engine::Action* appear = engine::Spawn::create(engine::FadeIn::create(kFadeSeconds),
                                                   engine::ScaleTo::create(kFadeSeconds, kTrayScale));
    // The tag lets setSelect() find and stop this action.
    appear->setTag(kFadeActionTag);
    runAction(appear);
}

void Tblock::setSelect(bool selected_) {
    // Stopped before opacity and scale are set, since a running fade would go on changing both.
    stopActionByTag(kFadeActionTag);
    setOpacity(255);
    selected = selected_;
    restorePosition = getPosition();
    setScale(1.0f);
    if (getParent() != nullptr) {
        getParent()->reorderChild(this, kDragDepth);
    } else {
        setZOrder(kDragDepth);
    }
}

void Tblock::setRestoreBlock() {
    // Without this test, a piece that was never picked up would jump to an unset position.
    if (!selected) return;
    setPosition(restorePosition);
    selected = false;
    setScale(kTrayScale);
}

std::string Tblock::cellImage(int image) {
    char name[32];
    // Two digits with a leading zero: image 3 gives "1010/block_03.png".
    std::snprintf(name, sizeof name, "1010/block_%02d.png", image);
    return addImageSuffix(name, "Images/");
}

std::string Tblock::addImageSuffix(const std::string& name, const std::string& folder) {
    return Common::addImageSuffix(name, folder);
}
