#pragma once

#include <cstdint>
#include <string>

#include <engine/Geometry.h>

// A power-up or coin falling from a broken brick, without drawing. It falls in a straight line
// from the brick to the paddle's height in 3.0 to 5.9 s, one 1/60 s frame per step(), and is
// flagged at the end of its fall or when the paddle catches it.
//
// Types: 1 shooter, 2 magnetic, 3 big paddle, 4 small paddle, 5 life, 6 die, 7 one more ball,
// 8 two more balls, 9 big ball, 10 to 16 coins of 10, 30, 50, 100, 200, 300, 500.
class Item {
public:
    static constexpr int kFirstCoin = 10;
    static constexpr int kLastCoin = 16;
    static constexpr int kDie = 6;

    // `fallDraw` is one draw of the random source: the fall lasts (fallDraw mod 30) x 0.1 + 3 s.
    Item(int id, int type, engine::Vec2 from, engine::Vec2 target, std::uint32_t fallDraw);

    int id() const { return id_; }
    int getType() const { return type_; }
    bool getIsRemove() const { return isRemove_; }
    bool wasCaught() const { return caught_; }
    engine::Vec2 position() const { return position_; }
    int fallFrames() const { return fallFrames_; }
    // Fades in over 0.3 s, holds, and fades out over the last 0.2 s of the fall.
    float opacity() const;

    // One frame of the fall; the frame that reaches the target flags the item.
    void step();
    void removeItem() { isRemove_ = true; }
    // Caught: flagged (the screen flashes it once).
    void renderGain();

    // Caught when the item's centre has come down to the paddle's centre line and lies within
    // half an item width of the paddle's span.
    bool isCollisionCheck(engine::Size paddleSize, engine::Vec2 paddlePosition, engine::Size itemSize) const;

    bool isCoin() const { return type_ >= kFirstCoin && type_ <= kLastCoin; }
    // The score a coin adds (0 for a power-up).
    int coinValue() const;
    // "game_item_%d.png": the type for power-ups, 0 for every coin (through the image-name rule).
    std::string imageName() const;

private:
    int id_;
    int type_;
    engine::Vec2 from_;
    engine::Vec2 target_;
    engine::Vec2 position_;
    int fallFrames_;
    int frame_ = 0;
    bool isRemove_ = false;
    bool caught_ = false;
};
