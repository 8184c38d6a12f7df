#include "WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace desktop {

WindowFit fitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    WindowFit fit{frameWidth, frameHeight, 0};
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return fit;
    // In 64 bits: both products can pass 2^31 for the largest windows.
    const std::int64_t wide = std::int64_t{frameHeight} * outputWidth;
    if (wide <= std::int64_t{frameWidth} * outputHeight) return fit;
    const std::int64_t width = std::min<std::int64_t>(wide / outputHeight, std::int64_t{frameWidth} * 3);
    // Whole columns on each side: the frame stays on whole pixels.
    fit.left = static_cast<int>((width - frameWidth) / 2);
    fit.width = frameWidth + 2 * fit.left;
    return fit;
}

}  // namespace desktop
