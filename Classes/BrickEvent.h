#pragma once

#include <engine/Geometry.h>

// What the brick field reports to its screen, in the order it happened. The field changes its
// own state; the screen plays the sounds, runs the animations and updates the labels and
// sprites (by the ids of balls, items and bullets, and by a brick's index in the wall).
enum class BrickEventKind {
    WallBounce,      // id: the ball; a side or top wall turned it
    BallLost,        // id: the ball that crossed the death line (the last one costs a life)
    PaddleBounce,    // id: the ball that bounced off the paddle
    MagneticCatch,   // id: the ball the magnetic paddle caught (it rests on the paddle)
    BrickContact,    // id: the ball; value: the brick's index (every ball contact, tick sound)
    BrickDamaged,    // value: the brick's index; a type 9 brick shows its next damage image
    BrickBroken,     // value: the brick's index; at: its centre (the burst plays there)
    BulletBreak,     // value: the brick's index a bullet broke (tick sound)
    ItemDropped,     // id: the item; value: its type; at: where it starts falling
    ItemCaught,      // id: the item; value: its type; at: where the paddle caught it
    CoinGained,      // value: the coin's score; at: where the "+value" label floats up
    BallAdded,       // id: an extra ball launched from the paddle
    BallLaunched,    // id: a resting ball was launched by a tap
    SuperBall,       // id: the ball that became the big ball
    PaddleChanged,   // value: the paddle's new type
    Volley,          // the shooter fired two bullets
    ScoreChanged,    // value: the new score
    LifeAdded,       // value: lives after it (the new icon is number value - 1)
    LifeRemoved,     // value: lives after it
    TexturesUnused,  // a lost life or a cleared stage: the screen may release unused textures
    LifeOver,        // value: lives left (> 0): the next life starts 1.0 s later
    StageFailed,     // no life left: the failure result follows
    StageCleared,    // no breakable brick left: the clear result follows
};

struct BrickEvent {
    BrickEventKind kind;
    int value = 0;
    int id = 0;
    engine::Vec2 at{};

    // The sound this event plays ("Sound/..."), or nullptr for a silent event.
    const char* sound() const;
};
