#pragma once
// The arithmetic of the Action stage select: which stages may be started, how each box
// looks, where boxes lie on their page, and which page turns are allowed.
//
// Stages unlock in order: the frontier is the first stage without a grade, and every
// stage up to it may be started. With all stages graded there is no frontier and the
// open stage is one past the last.
#include <array>

class ActionStagePages {
public:
    static constexpr int kStages = 100;
    static constexpr int kPages = 5;
    static constexpr int kPerPage = 20;
    static constexpr int kColumns = 4;
    static constexpr float kPageWidth = 640.0f;
    static constexpr float kSwipeUnits = 30.0f;  // a horizontal travel above this turns the page

    // grades[0] is stage 1.
    explicit ActionStagePages(const std::array<int, kStages>& grades);

    int openStage() const { return openStage_; }  // 1 to 101
    bool canStart(int stage) const { return stage >= 1 && stage <= openStage_; }
    bool clearedOverlay(int stage) const;  // the stage has a grade
    bool frontierMarker(int stage) const { return stage == openStage_; }
    int stars(int stage) const;  // the stored grade, 0 to 3

    // Box centre of stage n inside its page (row 0 at the top).
    static float boxX(int stage);
    static float boxY(int stage);
    static int pageOf(int stage) { return (stage - 1) / kPerPage; }
    // The stage number inside its box (anchor at its bottom left): it ends at kNumberRight,
    // starting further left the more digits it has, and is drawn smaller when full-size
    // digits would reach the lock of a locked box (which ends at kLockRight).
    static constexpr float kDigitWidth = 24.0f;
    static constexpr float kNumberRight = 108.0f;
    static constexpr float kLockRight = 48.0f;
    static constexpr float kDigitHeight = 40.0f;
    static constexpr float kNumberMiddle = 90.0f;
    static float numberX(int stage);
    static float numberY(int stage);
    static float numberScale(int stage);

    int pageIndex() const { return pageIndex_; }
    // A page turn: returns false (and changes nothing) at the matching end.
    bool turnPrevious();
    bool turnNext();
    // What a touch that travelled dx units sideways does: -1 previous page (a right
    // swipe), +1 next page (a left swipe), 0 a tap.
    static int swipeDirection(float dx);

private:
    std::array<int, kStages> grades_;
    int openStage_ = kStages + 1;
    int pageIndex_ = 0;
};
