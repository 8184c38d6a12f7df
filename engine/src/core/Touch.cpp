/*
 * Tracks a touch's start, previous and current points: the first call sets all three alike, and
 * later calls move the current point to previous before storing the new one.
 */
#include "engine/Touch.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2 windowPoint, Vec2 location) {
    id_ = id;
    if (!started_) {
        started_ = true;
        start_ = previous_ = location;
        windowStart_ = windowPrevious_ = windowPoint;
    } else {
        previous_ = location_;
        windowPrevious_ = windowLocation_;
    }
    location_ = location;
    windowLocation_ = windowPoint;
}

}  // namespace engine
