/*
 * Searches the grades once, in the constructor, for the first 0 and answers for every box from
 * that stage and its own copy of the grades, so a record saved later shows only in a new object.
 */
#include "BrickSelectPages.h"

#include <algorithm>

BrickSelectPages::BrickSelectPages(const std::array<int, kStages>& grades) : grades_(grades) {
    for (int stage = 1; stage <= kStages; ++stage) {
        if (grades_[stage - 1] == 0) {
            openStage_ = stage;
            break;
        }
    }
    page_ = openStage_ > 0 ? pageOf(openStage_) : 1;
}

BrickSelectPages::Box BrickSelectPages::box(int stage) const {
    if (stage < 1 || stage > kStages) return Box::None;
    const int grade = grades_[stage - 1];
    if (grade > 0) return Box::Cleared;
    return stage == openStage_ ? Box::Open : Box::Locked;
}

bool BrickSelectPages::playable(int stage) const {
    const Box b = box(stage);
    return b == Box::Cleared || b == Box::Open;
}

int BrickSelectPages::stars(int stage) const {
    return box(stage) == Box::Cleared ? std::min(grades_[stage - 1], 3) : 0;
}

int BrickSelectPages::movePage(bool back) {
    // The ends do not wrap: back from page 0 stays on 0.
    page_ = std::clamp(page_ + (back ? -1 : 1), 0, kPages - 1);
    return page_;
}

engine::Vec2 BrickSelectPages::boxPosition(int stage, engine::Size boxSize) {
    const int i = (stage - 1) % kPerPage;
    // Stage 27 gives i = 1, so column 1 of row 0: x is 320 less one box width, y is 325 plus two
    // steps of box height + 10.
    return {320 + static_cast<float>(i % kColumns - 2) * boxSize.width,
            325 + static_cast<float>(2 - i / kColumns) * (boxSize.height + 10)};
}

float BrickSelectPages::numberX(int stage) {
    if (stage < 10) return 84;
    return stage < 100 ? 60 : 36;
}
