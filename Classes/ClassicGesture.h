#pragma once
// The gesture control of the Classic board: one touch at a time becomes play commands.
//
// ClassicGesture knows nothing of sprites or timers. The screen feeds it the touch in
// design-frame units and the base-layer clock in milliseconds, and carries out the
// returned commands in order. What the screen may rely on:
// - a step is recognised when the finger has travelled more than kStepUnits since the
//   last recognised step (down first, then left, then right); smaller movements add up;
// - a touch that never made a step is a tap and rotates on release;
// - a release more than kFlickUnits below the start within kFlickMs of the touch
//   beginning is a flick and hard-drops;
// - gestures only count for touches that began on the board and while gestures are on.
#include <vector>

class ClassicGesture {
public:
    static constexpr float kStepUnits = 40.0f;
    static constexpr float kFlickUnits = 60.0f;
    static constexpr float kFlickMs = 500.0f;

    enum class Command {
        SoftDrop,        // one fall step now and start the soft-drop repeat
        StartLeftHold,   // move left now and keep repeating while held
        StartRightHold,  // move right now and keep repeating while held
        ReleaseHolds,    // release the left and right holds that are shown
        StopSoftDrop,    // stop the soft-drop repeat
        Rotate,
        HardDrop,
    };

    // A new touch at (x, y). onBoard: the point lies inside the board box.
    void begin(float x, float y, float nowMs, bool onBoard);
    // The finger is at (x, y) now.
    std::vector<Command> move(float x, float y, bool gestureOn);
    // The finger left the screen at (x, y). The first command is always ReleaseHolds.
    std::vector<Command> end(float x, float y, float nowMs, bool gestureOn);

    // A step was recognised during this touch (sideways repeats then run slower).
    bool gestureMoved() const { return moved_; }
    bool boardTouch() const { return boardTouch_; }

private:
    float startX_ = 0, startY_ = 0;
    float lastX_ = 0, lastY_ = 0;
    float startMs_ = 0;
    bool boardTouch_ = false;
    bool moved_ = false;
};
