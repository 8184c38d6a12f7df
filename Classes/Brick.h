#pragma once

#include <string>

#include <engine/Geometry.h>

// One brick of a wall, without drawing: its type, hit points, damage look, grid cell, neighbour
// links and the geometric test that tells where a ball touches it. Types 1 to 8 break at the
// first ball hit, type 9 takes three (and shows two damage images on the way), type 10 never
// breaks. Positions are in the play field's coordinates (the box), the centre of the brick.
class Brick {
public:
    static constexpr int kStrongType = 9;
    static constexpr int kSteelType = 10;

    Brick(int type, int column, int row, engine::Vec2 position, engine::Size size);

    int getType() const { return type_; }
    bool isBreakable() const { return type_ != kSteelType; }
    // Set the moment the brick breaks; a broken brick is never hit, damaged or counted again.
    bool getRemove() const { return isRemoved_; }
    int hitPoints() const { return hitPoints_; }
    int damageStage() const { return damageStage_; }  // 0 intact, 1, 2 (type 9 only)
    int column() const { return column_; }
    int row() const { return row_; }
    engine::Vec2 getGridPos() const;
    engine::Vec2 position() const { return position_; }
    engine::Size size() const { return size_; }

    // Applies `damage`; true when this hit breaks the brick. A type 9 brick moves to damage
    // stage 3 - ceil(hitPoints / 10) as its points fall (30 intact, 20 stage 1, 10 stage 2).
    bool remove(int damage);

    // The contact code of a ball with centre p, size s, velocity v and speed factor k: 1 left,
    // 2 top, 3 right (also a centre inside the brick), 4 bottom; 5 to 16 the four corners
    // (lower-left, upper-left, upper-right, lower-right, three codes each: pure corner, within
    // the column span, within the row span). 0, -1 and -94 to -92 mean no contact.
    int isCollision(engine::Vec2 p, engine::Size s, engine::Vec2 v, float k) const;

    // Directions 1 left, 2 right, 3 above, 4 below; -1 when there is no neighbour (and for a
    // direction outside 1..4, which setNearBrick ignores).
    int getNearBrick(int direction) const;
    void setNearBrick(int direction, int index);
    static int oppositeDirection(int direction);

    // The image the brick shows now: "game_block_%d.png" by type (through the image-name rule),
    // or for a damaged type 9 brick the loaded file "Images/game_block_9_%d-hd.png".
    std::string imageName() const;

private:
    int type_;
    int column_;
    int row_;
    engine::Vec2 position_;
    engine::Size size_;
    int hitPoints_;
    int damageStage_ = 0;
    bool isRemoved_ = false;
    int nearBrick_[4] = {-1, -1, -1, -1};
};
