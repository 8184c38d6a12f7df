/*
 * Picks an explosion's colour and particle image from plain values, keeping no state.
 */
#include "HexaEffects.h"

engine::Color4F HexaEffects::explosionColor(int type) {
    switch (type) {
        case 1: return {0.97f, 0.17f, 0.21f, 0.5f};
        case 3: return {0.2f, 0.3f, 0.97f, 0.5f};
        case 4: return {0.91f, 0.19f, 0.76f, 0.5f};
        case 5: return {0.09f, 0.81f, 0.9f, 0.5f};
        case 6: return {0.32f, 0.94f, 0.32f, 0.5f};
        default: return {0.99f, 0.93f, 0.34f, 0.5f};  // type 2, and 7 with it
    }
}

const char* HexaEffects::explosionImage(std::uint32_t draw) {
    // Remainders 0 to 2 take the first image: draw 8 leaves 2, draw 9 leaves 3.
    return draw % 6 < 3 ? "game_light_1.png" : "game_light.png";
}
