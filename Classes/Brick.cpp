/*
 * Keeps the state of a single brick and works out where a ball meets it. Damage goes in through
 * remove, which lowers the hit points and finally marks the brick as removed; from then on
 * isCollision reports no contact. The collision test only reads that state, so the caller decides
 * what a contact does.
 */
#include "Brick.h"

#include <cmath>


namespace {

double distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

}  // namespace

Brick::Brick(int type, int column, int row, engine::Vec2 position, engine::Size size)
    : type_(type),
      column_(column),
      row_(row),
      position_(position),
      size_(size),
      hitPoints_(type == kSteelType    ? -1
                 : type == kStrongType ? 30
                                       : 10) {}

engine::Vec2 Brick::getGridPos() const { return {float(column_), float(row_)}; }

bool Brick::remove(int damage) {
    if (type_ == kSteelType || isRemoved_) return false;
    hitPoints_ -= damage;
    if (hitPoints_ > 0) {
        if (type_ == kStrongType) {
            // The stage follows the points left, not the number of hits: 20 damage to an intact
            // brick leaves 10 and goes straight to stage 2, while 5 damage leaves 25 and stays at
            // stage 0.
            const int stage = 3 - static_cast<int>(std::ceil(hitPoints_ / 10.0));
            if (stage > damageStage_) damageStage_ = stage;
        }
        return false;
    }
    isRemoved_ = true;
    return true;
}

int Brick::isCollision(engine::Vec2 p, engine::Size s, engine::Vec2 v, float k) const {
    if (isRemoved_) return 0;
    const engine::Vec2 c = position_;
    const float minX = c.x - size_.width / 2, maxX = minX + size_.width;
    const float minY = c.y - size_.height / 2, maxY = minY + size_.height;
    // Quick way out for a ball more than its own size away from the brick.
    if (p.x < minX - s.width || p.x > maxX + s.width || p.y < minY - s.height || p.y > maxY + s.height)
        return 0;
    // The faster the ball, the earlier a contact counts.
    const float ax = std::fabs(v.x) * k, ay = std::fabs(v.y) * k;
    const bool inRowSpan = minY <= p.y && p.y <= maxY;
    const bool inColumnSpan = minX <= p.x && p.x <= maxX;

    // Sides come before corners, and the row span before the column span. Left and right are
    // measured to the middle of that side.
    if (inRowSpan) {
        engine::Vec2 q = c;
        int code = 3;
        if (p.x < minX) {
            q = {minX, c.y};
            code = 1;
        } else if (p.x > maxX) {
            q = {maxX, c.y};
        }
        if (distance(p, q) <= s.width / 2 + ax) return code;
    }
    if (inColumnSpan) {
        engine::Vec2 q = c;
        int code = 4;
        if (p.y < minY) {
            q = {c.x, minY};
        } else if (p.y > maxY) {
            q = {c.x, maxY};
            code = 2;
        }
        if (distance(p, q) <= s.height / 2 + ay) return code;
    }

    const float kk = s.height / 4;
    int base = -99;
    engine::Vec2 q = c;
    if (p.x < c.x && p.y < c.y) {
        base = 0;
        q = {minX + kk + ax, minY + kk + ay};
    } else if (p.x < c.x && p.y > c.y) {
        base = 3;
        q = {minX + kk + ax, maxY - kk - ay};
    } else if (p.x > c.x && p.y > c.y) {
        base = 6;
        q = {maxX - kk - ax, maxY - kk - ay};
    } else if (p.x > c.x && p.y < c.y) {
        base = 9;
        q = {maxX - kk - ax, minY + kk + ay};
    }
    // For example, upper right within the row span gives 6 + 5 + 2 = 13. A centre level with the
    // brick's own in x or y keeps base -99, which ends in the no-contact codes.
    if (distance(p, q) <= s.width / 2 + kk + (ax + ay) / 2) {
        return base + 5 + (inColumnSpan ? 1 : inRowSpan ? 2 : 0);
    }
    return -1;
}

int Brick::getNearBrick(int direction) const {
    return (direction >= 1 && direction <= 4) ? nearBrick_[direction - 1] : -1;
}

void Brick::setNearBrick(int direction, int index) {
    if (direction >= 1 && direction <= 4) nearBrick_[direction - 1] = index;
}

// Lets links be set in pairs: if B is to the right (2) of A, A is to the left (1) of B.
int Brick::oppositeDirection(int direction) {
    switch (direction) {
        case 1: return 2;
        case 2: return 1;
        case 3: return 4;
        case 4: return 3;
        default: return -1;
    }
}

std::string Brick::imageName() const {
    if (type_ == kStrongType && damageStage_ > 0)
        return "Images/game_block_9_" + std::to_string(damageStage_) + "-hd.png";
    return "game_block_" + std::to_string(type_) + ".png";
}
