#pragma once

#include <engine/Geometry.h>

// The content sizes the brick breaker's rules measure with: the play field (the box) and the
// images of bricks, balls, paddles, items and bullets. The defaults are the sizes of the
// shipped art; a screen that loads other art fills these from its textures, and tests may use
// any sizes, since every threshold of the rules is derived from them.
struct BrickSizes {
    engine::Size box{640, 740};
    engine::Size brick{54, 28};
    engine::Size ball{22, 22};
    engine::Size bigBall{36, 36};
    // Paddle types 0 normal, 1 shooter, 2 magnetic, 3 big, 4 small.
    engine::Size paddles[5] = {{112, 24}, {112, 34}, {112, 24}, {168, 24}, {72, 24}};
    engine::Size item{44, 44};
    engine::Size bullet{10, 22};

    // An unknown type has the normal paddle's size (it shows the normal image).
    engine::Size paddle(int type) const;
    // The base speed s: every launch and every angled bounce gives a velocity of this length.
    float baseSpeed() const;
};
