#pragma once
// The Action stage select: five pages of twenty stage boxes with their best grades. A stage may
// be started when every stage before it has a grade; the first one without is marked. Pages turn
// with the two arrow buttons, a horizontal swipe of more than 30 units, Page Up and Page Down or
// the controller's shoulder buttons; a tap on an open box starts that stage in the Classic scene
// in Action mode.
//
// Keys and controller (KeyFocus): the arrows move the frame over the boxes and the buttons below
// them, across the edge of a page onto the next one (the page turns with it); Return or A starts
// the framed stage or presses the framed button; Escape or B goes home.
//
// The screen is rebuilt from the saved records every time it is entered and always opens on
// page 0.
#include "ActionStagePages.h"
#include "Common.h"
#include "KeyFocus.h"
#include "SelectHeader.h"

#include <engine/DelegateRegistration.h>
#include <engine/Keyboard.h>

#include <memory>
#include <optional>

namespace engine {
class SpriteBatchNode;
class Touch;
}  // namespace engine

class Action : public CommonScreen<Action, 9995>, public engine::KeyDelegate {
public:
    enum Tag { kTagHome = 100, kTagPrevious = 101, kTagNext = 102 };
    static constexpr int kOverlayTagOffset = 100;  // box n's cleared overlay: n + 100
    static constexpr int kMarkerTagOffset = 200;   // box n's next-stage marker: n + 200
    static constexpr int kTimeTagOffset = 300;     // box n's best time (cleared stages): n + 300

    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    bool onKeyDown(const std::string& name) override;

    void callbackClick(engine::Node* sender);
    void moveToPreviousPage();
    void moveToNextPage();
    void cleanLayer();

    int pageIndex() const { return pages_ ? pages_->pageIndex() : 0; }
    // The title and the page above the boxes.
    const SelectHeader* header() const { return header_.get(); }
    int openStage() const { return openStage_; }
    // Page i (0 to 4) as a node, for tests.
    engine::Node* page(int i) const;
    KeyFocus& focus() { return focus_; }

private:
    void displayBackground();
    void displayStage();
    void displayMainMenu();
    void turnPages(float dx);
    void startStage(int stage);
    void goHome();
    void buildFocus();
    // After a page turn the frame keeps its place on the new page.
    void followPage(int delta);
    void showPageOf(engine::Node* item);

    engine::SpriteBatchNode* boxSheet_ = nullptr;
    engine::SpriteBatchNode* clearedSheet_ = nullptr;
    engine::SpriteBatchNode* starSheet_ = nullptr;
    std::unique_ptr<ActionStagePages> pages_;
    engine::Node* pageClip_ = nullptr;  // the pages' parent, a child of designRoot
    engine::Vec2 touchStart_;
    int openStage_ = ActionStagePages::kStages + 1;
    bool leaving_ = false;
    KeyFocus focus_;
    std::optional<engine::TouchRegistration> touchRegistration_;  // while on stage
    std::optional<engine::KeyRegistration> keyRegistration_;      // while on stage
    engine::RefPtr<SelectHeader> header_;
};
