#pragma once
// How the game's frame (the window size the scene was laid out for) fills an output of another
// shape. An output wider than the frame widens the area the window shows on both sides, the frame
// centred, so that screens can fill the bands with their own art; up to three frame widths, past
// which the rest is left black. A narrower (taller) output keeps the frame, scaled to fit, with
// black bars above and below.
#include "engine/Geometry.h"

namespace desktop {

struct WindowFit {
    int width = 0, height = 0;  // the logical size the renderer scales to the output
    int left = 0;               // frame columns shown left of the frame (as many on the right)

    // The area of the scene the window shows, in the frame's coordinates.
    engine::Rect visibleArea() const {
        return engine::Rect(static_cast<float>(-left), 0, static_cast<float>(width),
                            static_cast<float>(height));
    }
};

WindowFit fitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

// A window of `width` x `height` scaled down, its shape kept, to fit a display's usable area
// (less a margin for the window's frame and title); a window that fits is kept as it is. Sides
// stay at least 1.
struct WindowSize {
    int width = 0, height = 0;
};
WindowSize fitWindowToDisplay(int width, int height, int usableWidth, int usableHeight);
constexpr int kWindowMarginWidth = 16, kWindowMarginHeight = 48;

}  // namespace desktop
