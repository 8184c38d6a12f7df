/*
 * Holds a shot's state and tests it against a brick's bottom face.
 */
#include "Bullet.h"

#include <algorithm>
#include <cmath>

Bullet::Bullet(int id, engine::Vec2 position, engine::Size size)
    : id_(id), position_(position), size_(size) {}

bool Bullet::isCollision(engine::Size brickSize, engine::Vec2 brickPosition) const {
    const float minX = brickPosition.x - brickSize.width / 2, maxX = minX + brickSize.width;
    const float minY = brickPosition.y - brickSize.height / 2;
    const engine::Vec2 p = position_;
    if (p.x < minX - size_.width / 2 || p.x > maxX + size_.width / 2 || p.y < minY - size_.height / 2)
        return false;
    const double qx = std::clamp(p.x, minX, maxX);
    // The test above already limits how far below the face a hit counts; this distance limits how
    // far above.
    return std::hypot(p.x - qx, double(p.y) - minY) <= size_.height;
}
