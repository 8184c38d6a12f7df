#pragma once
// The brick stage select: 150 stage boxes on six pages of a paged scroll view, each with its
// number and stars; cleared stages and the first uncleared one may be played, later ones are
// locked. The paging buttons step one page (a 0.2 s slide), the home button goes to the menu, and
// a tap on a playable box opens the brick breaker on that stage. Keys and controllers: the arrows
// (or the d-pad) move the keys' frame over the boxes and buttons and turn the pages at the sides,
// Return (or A) presses what it frames (a locked box only clicks), Escape (or B, Back) goes home;
// Page Up and Page Down (or the shoulder buttons) step a page as the paging buttons do.
//
// The list is built from the records every time the screen is made (every quit from the brick
// breaker comes back through a new one).
#include "BrickSelectPages.h"
#include "Common.h"
#include "GameStatus.h"
#include "KeyFocus.h"
#include "SelectHeader.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

class KaButton;
class KaScrollView;


class BrickSelect : public CommonScreen<BrickSelect, kSceneBrickSelect>, public engine::KeyDelegate {
public:
    enum Tag { kTagHome = 900, kTagPrevious = 901, kTagNext = 902, kTagPageBase = 1 };

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onKeyDown(const std::string& name) override;

    void callbackClick(engine::Node* sender);
    void movePage(bool back);
    // The title and the page above the boxes (the page the view shows, also after a drag).
    const SelectHeader* header() const { return header_.get(); }

    const BrickSelectPages& pages() const { return *pages_; }
    KaScrollView* scrollView() const { return scroll_; }
    // Page p (0 to 5) as a node, and the box of a stage on it (null when the stage has none).
    engine::Node* page(int p) const;
    engine::Node* stageBox(int stage) const;
    // The keys' frame: over the shown page's boxes and the three buttons.
    const KeyFocus& focus() const { return focus_; }

private:
    void createBg();
    void createList();
    void openStage(int stage);
    void goHome();
    // Puts the shown page's boxes and the buttons under the keys' frame, framing the box at
    // `place` (0 to 24) on the page, or the open stage's box when place is -1.
    void focusPage(int place);
    int placeOf(const engine::Node* node) const;  // a box's place on its page, or -1
    bool turnAtSide(KeyFocus::Direction direction);

    std::unique_ptr<BrickSelectPages> pages_;
    std::array<engine::Node*, BrickSelectPages::kPages> pageNodes_{};  // in the scroll view
    std::array<KaButton*, BrickSelectPages::kStages> boxes_{};         // on their pages

    KaScrollView* scroll_ = nullptr;  // child of the design frame
    KeyFocus focus_;
    bool leaving_ = false;
    std::optional<engine::KeyRegistration> keyRegistration_;  // while on stage
    engine::RefPtr<SelectHeader> header_;
};
