#pragma once
// The arithmetic of the brick stage select: how each of the 150 boxes looks, which stages may be
// played, the page the screen opens on, the paging buttons' page and where boxes lie on a page.
//
// A stage with a grade above 0 is cleared and playable; the first stage in order with grade 0 is
// open (playable); every later stage with grade 0 is locked. A cleared stage after an uncleared
// one stays playable.
#include <engine/Geometry.h>

#include <array>

class BrickSelectPages {
public:
    static constexpr int kStages = 150;
    static constexpr int kPages = 6;
    static constexpr int kPerPage = 25;
    static constexpr int kColumns = 5;

    enum class Box { None, Cleared, Open, Locked };  // None: no such stage

    // grades[0] is stage 1.
    explicit BrickSelectPages(const std::array<int, kStages>& grades);

    Box box(int stage) const;
    bool playable(int stage) const;
    int stars(int stage) const;                   // the grade of a cleared stage, 0 for the others
    int openStage() const { return openStage_; }  // 0 when every stage is cleared

    // The paging buttons' page: the open stage's page, or page 1 when no stage is open.
    int page() const { return page_; }
    // One page back or forward, kept inside 0..5; returns the page to show.
    int movePage(bool back);

    static int pageOf(int stage) { return (stage - 1) / kPerPage; }
    // The box centre of `stage` on its page (a page is 640 x 650; the first stage is top-left).
    static engine::Vec2 boxPosition(int stage, engine::Size boxSize);
    // x of the stage number inside its box: further left the more digits it has.
    static float numberX(int stage);

private:
    std::array<int, kStages> grades_;
    int openStage_ = 0;
    int page_ = 1;
};
