#pragma once

#include <engine/Geometry.h>

// A shot of the shooter paddle, without drawing: it flies up 5 units a frame until it hits a
// brick or the top wall.
class Bullet {
public:
    static constexpr float kStep = 5;

    Bullet(int id, engine::Vec2 position, engine::Size size);

    int id() const { return id_; }
    bool getIsRemove() const { return isRemove_; }
    engine::Vec2 position() const { return position_; }
    engine::Size size() const { return size_; }

    // Hits a brick (size, centre) when it lies in the brick's column span (widened by half the
    // bullet) and within a bullet's height of the brick's bottom face.
    bool isCollision(engine::Size brickSize, engine::Vec2 brickPosition) const;
    void removeBullet() { isRemove_ = true; }
    void step() { position_.y += kStep; }

private:
    int id_;
    engine::Vec2 position_;
    engine::Size size_;
    bool isRemove_ = false;
};
