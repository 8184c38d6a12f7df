#pragma once
// The brick stage select: 150 stage boxes on six pages of a paged scroll view, each with its
// number and stars; cleared stages and the first uncleared one may be played, later ones are
// locked. The paging buttons step one page (a 0.2 s slide), the home button goes to the menu, and
// a tap on a playable box opens the brick breaker on that stage. Keys and controllers: the arrows
// (or the d-pad) move a highlight over the boxes and turn the pages at the sides, Return (or A)
// opens the highlighted stage when it may be played, Escape (or B, Back) goes home.
//
// The list is built from the records every time the screen is made (every quit from the brick
// breaker comes back through a new one).
#include "BrickSelectPages.h"
#include "Common.h"
#include "GameStatus.h"

#include <engine/Keyboard.h>

#include <array>
#include <memory>
#include <string>

class KaScrollView;

class BrickSelect : public CommonScreen<BrickSelect, kSceneBrickSelect>, public engine::KeyDelegate {
public:
    enum Tag { kTagHome = 900, kTagPrevious = 901, kTagNext = 902, kTagPageBase = 1 };

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~BrickSelect() override;
    bool onKeyDown(const std::string& name) override;

    void callbackClick(engine::Node* sender);
    void movePage(bool back);

    const BrickSelectPages& pages() const { return *pages_; }
    KaScrollView* scrollView() const { return scroll_; }
    // Page p (0 to 5) as a node, and the box of a stage on it (null when the stage has none).
    engine::Node* page(int p) const;
    engine::Node* stageBox(int stage) const;
    engine::Node* highlight() const { return highlight_; }

private:
    void createBg();
    void createList();
    void openStage(int stage);
    void placeHighlight();

    std::unique_ptr<BrickSelectPages> pages_;
    std::array<engine::Node*, BrickSelectPages::kPages> pageNodes_{};  // in the scroll view
    std::array<engine::Node*, BrickSelectPages::kStages> boxes_{};     // on their pages

    KaScrollView* scroll_ = nullptr;     // child of the design frame
    engine::Node* highlight_ = nullptr;  // retained; on the highlighted box while shown
    bool leaving_ = false;
};
