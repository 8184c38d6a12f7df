// The explosion of a removed cell: its colour by type (type 7 and unknown types share type 2's)
// and its texture by the random draw.

#include <gtest/gtest.h>

#include "HexaEffects.h"

namespace {

struct ColourCase {
    int type;
    engine::Color4F colour;
};

const ColourCase kColours[] = {
    {1, {0.97f, 0.17f, 0.21f, 0.5f}}, {2, {0.99f, 0.93f, 0.34f, 0.5f}}, {3, {0.2f, 0.3f, 0.97f, 0.5f}},
    {4, {0.91f, 0.19f, 0.76f, 0.5f}}, {5, {0.09f, 0.81f, 0.9f, 0.5f}},  {6, {0.32f, 0.94f, 0.32f, 0.5f}},
    {7, {0.99f, 0.93f, 0.34f, 0.5f}}, {0, {0.99f, 0.93f, 0.34f, 0.5f}}, {9, {0.99f, 0.93f, 0.34f, 0.5f}},
};

TEST(Effects, ExplosionColourByType) {
    for (const ColourCase& c : kColours)
        EXPECT_EQ(HexaEffects::explosionColor(c.type), c.colour) << "type " << c.type;
}

TEST(Effects, ExplosionTextureByDraw) {
    const std::pair<std::uint32_t, const char*> kDraws[] = {
        {0, "game_light_1.png"}, {2, "game_light_1.png"}, {3, "game_light.png"},
        {5, "game_light.png"},   {6, "game_light_1.png"}, {0xffffffffu, "game_light.png"},
    };
    for (const auto& [draw, image] : kDraws) EXPECT_STREQ(HexaEffects::explosionImage(draw), image) << draw;
}

}  // namespace
