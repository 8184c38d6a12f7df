#pragma once
// The clip rectangles the renderers keep: whole pixels of their target, rows top-down. A clip is
// never larger than the one it was pushed inside; an empty one (w or h 0) skips the draws.
#include "engine/Geometry.h"

namespace engine {

struct PixelClip {
    int x = 0, y = 0, w = 0, h = 0;
};

// `rect` (y up, in the target's pixels; a negative size counts from the other corner) rounded to
// whole pixels in the rows of a target `targetHeight` high, and cut to `outer`.
PixelClip clipWithin(const Rect& rect, int targetHeight, const PixelClip& outer);

}  // namespace engine
