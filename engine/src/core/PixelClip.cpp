/*
 * Turns a y-up rectangle into whole pixels counted from the top, cut to an outer clip; without
 * overlap the size is zero, not negative.
 */
#include "engine/PixelClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

PixelClip clipWithin(const Rect& rect, int targetHeight, const PixelClip& outer) {
    const float H = static_cast<float>(targetHeight);
    int x0 = static_cast<int>(std::lround(rect.getMinX()));
    int x1 = static_cast<int>(std::lround(rect.getMaxX()));
    // The flip trades the edges: at height 100, 10..30 becomes 70..90.
    int y0 = static_cast<int>(std::lround(H - rect.getMaxY()));
    int y1 = static_cast<int>(std::lround(H - rect.getMinY()));
    if (rect.size.width < 0) std::swap(x0, x1);
    if (rect.size.height < 0) std::swap(y0, y1);
    const int ix0 = std::max(x0, outer.x), iy0 = std::max(y0, outer.y);
    const int ix1 = std::min(x1, outer.x + outer.w), iy1 = std::min(y1, outer.y + outer.h);
    return PixelClip{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)};
}

}  // namespace engine
