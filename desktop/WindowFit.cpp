/*
 * Works out sizes by comparing shapes: fitFrame widens the visible area for a wide output, and
 * fitWindowToDisplay shrinks a window to a display.
 */
#include "WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace desktop {

WindowFit fitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    WindowFit fit{frameWidth, frameHeight, 0};
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return fit;
    // In 64 bits: both products can pass 2^31 for the largest windows.
    const std::int64_t wide = std::int64_t{frameHeight} * outputWidth;
    // Cross-multiplied to compare the shapes without rounding.
    if (wide <= std::int64_t{frameWidth} * outputHeight) return fit;
    // A 640 x 960 frame on 1920 x 1080 gives 1843200 / 1080 = 1706 columns, below the limit of
    // 1920, so left is 533.
    const std::int64_t width = std::min<std::int64_t>(wide / outputHeight, std::int64_t{frameWidth} * 3);
    // Whole columns on each side: the frame stays on whole pixels.
    fit.left = static_cast<int>((width - frameWidth) / 2);
    fit.width = frameWidth + 2 * fit.left;
    return fit;
}

WindowSize fitWindowToDisplay(int width, int height, int usableWidth, int usableHeight) {
    WindowSize size{width, height};
    if (width <= 0 || height <= 0) return size;
    const double room = std::max(1, usableWidth - kWindowMarginWidth);
    const double roomHigh = std::max(1, usableHeight - kWindowMarginHeight);
    // The 1.0 prevents enlarging. For 640 x 960 on a usable 1280 x 800, the height decides: 752 /
    // 960 gives 501 x 752.
    const double scale = std::min({1.0, room / width, roomHigh / height});
    if (scale >= 1.0) return size;
    size.width = std::max(1, static_cast<int>(width * scale + 0.5));
    size.height = std::max(1, static_cast<int>(height * scale + 0.5));
    return size;
}

}  // namespace desktop
