/*
 * Builds piece cells and steps their colour cycle: slot 0 at row 5 goes to row 7, slot 2, and
 * back.
 */
#include "HexaCell.h"

HexaCell HexaCell::create(int index, int type, int id) {
    HexaCell cell;
    cell.index = index;
    cell.rotate = index;
    cell.type = type;
    cell.id = id;
    return cell;
}

void HexaCell::setRotate() {
    posY += rotate == 0 ? 2 : -1;
    rotate = rotate == 0 ? 2 : rotate - 1;
}

void HexaCell::setRotateBack() {
    posY += rotate == 2 ? -2 : 1;
    rotate = rotate == 2 ? 0 : rotate + 1;
}
