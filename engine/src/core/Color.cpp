/*
 * Turns float colour channels into bytes, clamped to 0..1 and rounded: 0.5 becomes 128.
 */
#include "engine/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color4B Color4F::toBytes() const {
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {ch(r), ch(g), ch(b), ch(a)};
}

}  // namespace engine
