#pragma once

#include <engine/Color.h>

#include <cstdint>

// What the explosion of a removed Hexa cell looks like, apart from drawing it.
class HexaEffects {
public:
    // The explosion colour of a cell type. Types without a colour of their own (7 and any
    // other) burst in the colour of type 2.
    static engine::Color4F explosionColor(int type);
    // "game_light_1.png" when draw % 6 < 3, else "game_light.png".
    static const char* explosionImage(std::uint32_t draw);

    static constexpr float kExplosionLife = 0.5f;
    static constexpr float kExplosionSizeVar = 60;
    static constexpr float kExplosionEndSize = 60;
    static constexpr int kExplosionParticles = 5;
};
