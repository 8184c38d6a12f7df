/*
 * Turns one touch into play commands by comparing each finger position with the last recognised
 * step while moving, and with the touch's start on release.
 */
#include "ClassicGesture.h"

void ClassicGesture::begin(float x, float y, float nowMs, bool onBoard) {
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    startMs_ = nowMs;
    boardTouch_ = onBoard;
    // A touch that was cancelled never saw its end; its steps must not turn the next
    // tap into a drag.
    moved_ = false;
}

std::vector<ClassicGesture::Command> ClassicGesture::move(float x, float y, bool gestureOn) {
    std::vector<Command> out;
    if (!boardTouch_ || !gestureOn) return out;
    if (lastY_ - y > kStepUnits) {
        out = {Command::SoftDrop, Command::ReleaseHolds};
    } else if (lastX_ - x > kStepUnits) {
        out = {Command::StartLeftHold};
    } else if (x - lastX_ > kStepUnits) {
        out = {Command::StartRightHold};
    } else {
        return out;
    }
    moved_ = true;
    // Both axes restart here, so a downward step also discards sideways travel: 30 units of drift
    // gathered before it no longer count towards the 40.
    lastX_ = x;
    lastY_ = y;
    return out;
}

std::vector<ClassicGesture::Command> ClassicGesture::end(float x, float y, float nowMs, bool gestureOn) {
    (void)x;
    std::vector<Command> out{Command::ReleaseHolds};
    if (!boardTouch_ || !gestureOn) return out;
    if (!moved_) {
        out.push_back(Command::Rotate);
        boardTouch_ = false;
    } else {
        moved_ = false;
        out.push_back(Command::StopSoftDrop);
    }
    // Measured from the touch's start, not the last step: dragging 100 units down within 300 ms
    // yields StopSoftDrop, then HardDrop.
    if (startY_ - y > kFlickUnits && nowMs - startMs_ < kFlickMs) out.push_back(Command::HardDrop);
    return out;
}
