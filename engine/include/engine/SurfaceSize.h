#pragma once
// The largest window or offscreen surface the engine makes: each side 1 to kMaxSurfaceSide
// pixels. Checked before any size reaches a renderer: SDL's surfaces compute pitch × height in
// an int, which larger sides overflow.
#include <string>

namespace engine {

inline constexpr int kMaxSurfaceSide = 16384;

// True when width × height may be made; else false with the reason in *error (if given).
inline bool surfaceSizeAllowed(int width, int height, std::string* error = nullptr) {
    // 16384² × 4 bytes is 2^30: the pitch × height of the largest surface still fits an int.
    const bool ok = width >= 1 && height >= 1 && width <= kMaxSurfaceSide && height <= kMaxSurfaceSide;
    if (!ok && error)
        *error = std::to_string(width) + " x " + std::to_string(height) + " is outside 1 to " +
                 std::to_string(kMaxSurfaceSide) + " pixels a side";
    return ok;
}

}  // namespace engine
