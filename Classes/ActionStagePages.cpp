#include "ActionStagePages.h"

#include <algorithm>

ActionStagePages::ActionStagePages(const std::array<int, kStages>& grades) : grades_(grades) {
    for (int n = 1; n <= kStages; ++n) {
        if (grades_[n - 1] == 0) {
            openStage_ = n;
            break;
        }
    }
}

bool ActionStagePages::clearedOverlay(int stage) const {
    return stage >= 1 && stage <= kStages && grades_[stage - 1] != 0;
}

int ActionStagePages::stars(int stage) const {
    if (stage < 1 || stage > kStages) return 0;
    // The star pictures exist for 0 to 3; a damaged record shows no stars.
    const int g = grades_[stage - 1];
    return (g >= 0 && g <= 3) ? g : 0;
}

float ActionStagePages::boxX(int stage) {
    const int j = (stage - 1) % kPerPage;
    return 152.0f * static_cast<float>(j % kColumns) + 92.0f;
}

float ActionStagePages::boxY(int stage) {
    const int j = (stage - 1) % kPerPage;
    return 740.0f - 124.0f * static_cast<float>(j / kColumns);
}

float ActionStagePages::numberScale(int stage) {
    // Three digits at full size would run into the lock drawn on a locked box.
    return stage < 100 ? 1.0f : 0.8f;
}

float ActionStagePages::numberX(int stage) {
    const int digits = stage < 10 ? 1 : stage < 100 ? 2 : 3;
    return kNumberRight - kDigitWidth * static_cast<float>(digits) * numberScale(stage);
}

float ActionStagePages::numberY(int stage) {
    // A smaller number keeps the middle line of the full-size ones.
    return kNumberMiddle - kDigitHeight / 2.0f * numberScale(stage);
}

bool ActionStagePages::turnPrevious() {
    if (pageIndex_ < 1) return false;
    --pageIndex_;
    return true;
}

bool ActionStagePages::turnNext() {
    if (pageIndex_ > kPages - 2) return false;
    ++pageIndex_;
    return true;
}

int ActionStagePages::swipeDirection(float dx) {
    if (dx > kSwipeUnits) return -1;
    if (dx < -kSwipeUnits) return +1;
    return 0;
}
