/*
 * Builds filled cells and copies a position to and from its will fields, so a turn can be tried
 * before posX and posY change.
 */
#include "BoardCell.h"

BoardCell BoardCell::filled(int tile, int id, int col, int row) {
    BoardCell cell;
    cell.posX = cell.willPosX = col;
    cell.posY = cell.willPosY = row;
    cell.empty = false;
    cell.tile = tile;
    cell.id = id;
    return cell;
}

void BoardCell::setWillRotatePosition() {
    willPosX = posX;
    willPosY = posY;
}

void BoardCell::setRotationPosition() {
    posX = willPosX;
    posY = willPosY;
}
