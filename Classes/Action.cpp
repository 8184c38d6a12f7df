/*
 * Builds the stage-select screen and turns taps, swipes, keys and buttons into page turns or a
 * stage start. ActionStagePages decides what is open and which page shows, while the code here
 * keeps the page nodes in step with its index. Arrow buttons, swipes and page keys meet in
 * moveToPreviousPage() and moveToNextPage(); taps and the key focus meet in startStage(). Pages,
 * boxes and the marks on them are found again by tag, so the tags set in displayStage() and the
 * later lookups must agree. onEnter() has to create the boxes and buttons before buildFocus()
 * collects them.
 */
#include "Action.h"

#include "GameList.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaUtil.h"
#include "SelectHeader.h"

#include <engine/ActionInterval.h>
#include <engine/Array.h>
#include <engine/CharMapLabel.h>
#include <engine/Dictionary.h>
#include <engine/Director.h>
#include <engine/Renderer.h>
#include <engine/SpriteBatchNode.h>

#include <cstdio>

namespace {

// Played for a refused request: a page turn past either end or a tap on a stage that is not open
// yet.
constexpr const char* kLockedSound = "Sound/button_click.wav";

// Holds the pages side by side and draws only what lies inside the design frame: on a window
// wider than the frame the neighbouring pages would otherwise show in the side bands.
class PageClip : public engine::Node {
public:
    static PageClip* create() {
        auto* clip = new PageClip();
        clip->setContentSize({640, 960});
        clip->setAnchorPoint({0, 0});
        return engine::autoreleased(clip);
    }
    // The clip is pushed around the whole subtree and popped right after it, so siblings drawn
    // later are not cut. Without a renderer, or while hidden, the base class is called without a
    // clip, which keeps push and pop paired.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override {
        if (!renderer || !isVisible()) {
            engine::Node::visit(renderer, parentToWorld);
            return;
        }
        const engine::Size size = getContentSize();
        // The clip rectangle needs this node's own transform included, because it is given in
        // world space. The base visit() below still receives the parent's transform, not this one.
        const engine::AffineTransform toWorld = parentToWorld * nodeToParentTransform();
        renderer->pushClip(toWorld.applyToRect(engine::Rect(0, 0, size.width, size.height)));
        engine::Node::visit(renderer, parentToWorld);
        renderer->popClip();
    }
};

std::string image(const char* name) { return Common::addImageSuffix(name, "Images/"); }

}  // namespace

bool Action::init() {
    if (!Common::init()) return false;
    // The box and cleared sheets get no sprites of their own here; displayStage() takes their
    // textures, so that the hundred boxes share one picture each.
    boxSheet_ = engine::SpriteBatchNode::create(image("list_action_box3.png"), 29);
    clearedSheet_ = engine::SpriteBatchNode::create(image("list_action_box2.png"), 29);
    starSheet_ = engine::SpriteBatchNode::create(image("list_action_star_0.png"), 29);
    for (engine::SpriteBatchNode* sheet : {boxSheet_, clearedSheet_, starSheet_})
        if (sheet) designRoot->addChild(sheet, 0);
    // 101 stands for no frontier stage; displayStage() replaces it with the value from the
    // records.
    openStage_ = ActionStagePages::kStages + 1;
    return true;
}

// The order matters: displayStage() creates the page model and the boxes, displayMainMenu() the
// buttons, and buildFocus() looks both up by tag, so it finds nothing if it runs earlier.
void Action::onEnter() {
    // Registered before the buttons enter, so that they are asked first.
    touchRegistration_.emplace(this, -128, true);
    Common::onEnter();
    keyRegistration_.emplace(this);
    GameStatus::getInstance()->currentScene = kTag;
    setLocalBanner(this, &Action::moveToLink);
    displayBackground();
    displayStage();
    if (SelectHeader* header = SelectHeader::create("select_title_action", ActionStagePages::kPages,
                                                    [this] { return pageIndex(); })) {
        designRoot->addChild(header, 5);
        header_ = header;
    }
    displayMainMenu();
    buildFocus();
    focus_.activate();
}

void Action::onExit() {
    focus_.deactivate();
    Common::onExit();
    touchRegistration_.reset();
    keyRegistration_.reset();
}

void Action::displayBackground() {
    if (auto* bg = engine::Sprite::create(image("list_action_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
}

// Fills the clip node with five page nodes side by side, at x 0, 640, 1280, 1920 and 2560, each
// holding twenty boxes. Replacing pages_ also puts the page index back to 0, which matches these
// starting positions.
void Action::displayStage() {
    static_assert(ActionStagePages::kStages == GameRecords::kActionStages);
    pages_ = std::make_unique<ActionStagePages>(GameRecords::actionGrades());
    // With stages 1 to 6 graded and 7 not, this is 7; with all graded it is 101.
    openStage_ = pages_->openStage();

    engine::Texture* boxTexture = boxSheet_ ? boxSheet_->getTexture() : nullptr;
    engine::Texture* clearedTexture = clearedSheet_ ? clearedSheet_->getTexture() : nullptr;
    const engine::Rect boxRect(0, 0, 120, 120);
    pageClip_ = PageClip::create();
    designRoot->addChild(pageClip_, 1);
    for (int i = 0; i < ActionStagePages::kPages; ++i) {
        auto* page = engine::Sprite::create();
        page->setContentSize({640, 960});
        page->setAnchorPoint({0, 0});
        page->setPosition(ActionStagePages::kPageWidth * static_cast<float>(i), 0);
        // Tags start at 1, so page i carries i + 1; page() adds the same 1.
        pageClip_->addChild(page, 1, i + 1);
        for (int j = 0; j < ActionStagePages::kPerPage; ++j) {
            // Stage numbers run on across pages: page 2 (the third), box 3 gives 20 * 2 + 3 + 1 =
            // 44.
            const int n = ActionStagePages::kPerPage * i + j + 1;
            engine::Sprite* box = boxTexture ? engine::Sprite::createWithTexture(boxTexture, boxRect)
                                             : engine::Sprite::create();
            // Without the picture the sprite has no size of its own, so the box gets the usual 120
            // by 120 for placing its children and testing touches.
            if (!boxTexture) box->setContentSize({120, 120});
            box->setPosition(ActionStagePages::boxX(n), ActionStagePages::boxY(n));
            page->addChild(box, 10, n);

            if (auto* number = engine::CharMapLabel::create(std::to_string(n), image("list_action_all.png"),
                                                            24, 40, '0')) {
                // The number ends at x 108: stage 7 starts at 84, stage 42 at 60, and stage 100,
                // drawn at 0.8, at 108 - 24 * 3 * 0.8 = 50.4, just right of the lock's edge at 48.
                number->setPosition(ActionStagePages::numberX(n), ActionStagePages::numberY(n));
                number->setScale(ActionStagePages::numberScale(n));
                box->addChild(number, 3);
            }
            // A cleared stage's best time, left of its number (under it for the three digits of 100).
            if (const double best = GameRecords::actionBestTime(n); best > 0 && pages_->clearedOverlay(n)) {
                // The fraction is cut, not rounded: 95.7 seconds show as 1:35.
                const int whole = static_cast<int>(best);
                if (auto* time = engine::TextLabel::create(
                        KaUtil::string_format("%d:%02d", whole / 60, whole % 60),
                        KALocalizedString("font_text", nullptr), 15, engine::Size(52, 22),
                        engine::TextHAlign::Center, engine::TextVAlign::Center)) {
                    time->setFontFillColor(engine::Color3B(255, 255, 255));
                    time->enableStroke(engine::Color3B(20, 22, 48), 3);
                    time->setPosition(32, n >= 100 ? 56 : 90);
                    // The offsets keep the marks of a box apart: overlays use 101 to 200, markers
                    // 201 to 300 and times 301 to 400.
                    box->addChild(time, 4, n + kTimeTagOffset);
                }
            }
            char starName[40];
            // stars() returns 0 for a grade outside 0 to 3, so the name refers to one of four
            // pictures and fits the buffer.
            std::snprintf(starName, sizeof starName, "list_action_star_%d.png", pages_->stars(n));
            if (auto* stars = engine::Sprite::create(image(starName))) {
                stars->setPosition(60, 34);
                box->addChild(stars, 3);
            }
            if (clearedTexture) {
                auto* cleared = engine::Sprite::createWithTexture(clearedTexture, boxRect);
                cleared->setPosition(60, 60);
                // The overlay exists on every box and is only shown on graded ones, while the
                // marker below is created for the frontier box alone.
                cleared->setVisible(pages_->clearedOverlay(n));
                box->addChild(cleared, 1, n + kOverlayTagOffset);
            }
            // Once all hundred stages are graded the open stage is 101, so no box gets a marker.
            if (pages_->frontierMarker(n)) {
                if (auto* marker = engine::Sprite::create(image("list_action_box1.png"))) {
                    marker->setPosition(60, 60);
                    box->addChild(marker, 2, n + kMarkerTagOffset);
                }
            }
        }
    }
}

void Action::displayMainMenu() {
    struct ButtonPlace {
        std::string normal, selected;
        float x, y;
        int tag;
    };
    const ButtonPlace buttons[] = {
        {image(KALocalizedString("game_result_home.png", nullptr)),
         image(KALocalizedString("game_result_home_on.png", nullptr)), 320, 140, kTagHome},
        {image("list_action_next1.png"), image("list_action_next1.png"), 100, 140, kTagPrevious},
        {image("list_action_next2.png"), image("list_action_next2.png"), 540, 140, kTagNext},
    };
    for (const ButtonPlace& b : buttons) {
        if (KaButton* button =
                KaButton::create(this, b.normal, b.selected, &Action::callbackClick, KaButton::kTypeImage)) {
            button->setPosition(b.x, b.y);
            designRoot->addChild(button, 10, b.tag);
        }
    }
}

engine::Node* Action::page(int i) const { return pageClip_ ? pageClip_->getChildByTag(i + 1) : nullptr; }

void Action::callbackClick(engine::Node* sender) {
    if (!sender || leaving_) return;
    switch (sender->getTag()) {
        case kTagHome: goHome(); break;
        case kTagPrevious: moveToPreviousPage(); break;
        case kTagNext: moveToNextPage(); break;
        default: break;
    }
}

void Action::goHome() {
    playSound(kClickSound);
    cleanLayer();
    // Runs before leaving, while pageIndex() still names the page on screen, which is the one
    // kept.
    leaving_ = true;
    replaceFadeScene(this, GameList::returnScene("action-select"));
}

// Moves the pages themselves, not their clip node, so the visible window stays put. The move is
// relative: after one forward turn page 2 goes from x 1280 to 640. Pages already removed are
// skipped.
void Action::turnPages(float dx) {
    for (int i = 0; i < ActionStagePages::kPages; ++i)
        if (engine::Node* p = page(i)) p->runAction(engine::MoveBy::create(0.3f, {dx, 0}));
}

void Action::moveToPreviousPage() {
    // turnPrevious() changes the index itself when it succeeds; on page 0 it changes nothing and
    // just the refusal sound plays.
    if (!pages_ || !pages_->turnPrevious()) {
        playSound(kLockedSound);
        return;
    }
    turnPages(ActionStagePages::kPageWidth);
    followPage(-1);
    playSound(kClickSound);
}

void Action::moveToNextPage() {
    if (!pages_ || !pages_->turnNext()) {
        playSound(kLockedSound);
        return;
    }
    turnPages(-ActionStagePages::kPageWidth);
    followPage(+1);
    playSound(kClickSound);
}

void Action::cleanLayer() {
    for (int i = 0; i < ActionStagePages::kPages; ++i) {
        if (i == pageIndex()) continue;
        if (engine::Node* p = page(i)) p->removeFromParent(true);
    }
}

bool Action::onTouchBegan(engine::Touch* touch) {
    // Kept in design units, so the swipe threshold means the same distance at any window size.
    touchStart_ = designRoot->convertTouchToNodeSpace(touch);
    return true;
}

void Action::onTouchEnded(engine::Touch* touch) {
    if (leaving_) return;
    const engine::Vec2 p = designRoot->convertTouchToNodeSpace(touch);
    // Only sideways travel counts, and exactly 30 units is still a tap. A mostly vertical drag is
    // therefore a tap too, tested at the point where the finger lifts.
    switch (ActionStagePages::swipeDirection(p.x - touchStart_.x)) {
        case -1: moveToPreviousPage(); return;
        case +1: moveToNextPage(); return;
        default: break;
    }
    engine::Node* shown = page(pageIndex());
    if (!shown) return;
    // Only the shown page is searched: on page 2 the boxes are 41 to 60.
    const int first = ActionStagePages::kPerPage * pageIndex() + 1;
    for (int n = first; n < first + ActionStagePages::kPerPage; ++n) {
        engine::Node* box = shown->getChildByTag(n);
        if (box && isTouchSpriteTouchPoint(box, p)) {
            startStage(n);
            return;
        }
    }
}

void Action::startStage(int n) {
    // The frontier stage itself passes: with openStage_ 7, stages 1 to 7 start and 8 is refused.
    if (n > openStage_) {
        playSound(kLockedSound);
        return;
    }
    GameStatus* st = GameStatus::getInstance();
    st->isActionMode = true;
    st->actionStage = n;
    if (engine::Node* box = page(pageIndex()) ? page(pageIndex())->getChildByTag(n) : nullptr) {
        // The frontier box carries the marker and an earlier one the cleared overlay: with
        // openStage_ 7, stage 7 hides tag 207 and stage 3 hides tag 103.
        const int tag = n == openStage_ ? n + kMarkerTagOffset : n + kOverlayTagOffset;
        if (engine::Node* mark = box->getChildByTag(tag)) mark->setVisible(false);
    }
    playSound(kClickSound);
    // Nothing in this class clears the flag again; touches, button clicks and the page keys test
    // it and do nothing during the fade.
    leaving_ = true;
    replaceFadeScene(this, GameList::sceneNamed("action", n));
}

// Returns true for a page key even when the turn was refused at an end, since the key was still
// dealt with here; other keys are reported as not handled.
bool Action::onKeyDown(const std::string& name) {
    if (leaving_) return false;
    if (name == "page up" || name == "pad_leftshoulder")
        moveToPreviousPage();
    else if (name == "page down" || name == "pad_rightshoulder")
        moveToNextPage();
    else
        return false;
    return true;
}

void Action::buildFocus() {
    focus_.clear();
    for (int n = 1; n <= ActionStagePages::kStages; ++n) {
        engine::Node* p = page(ActionStagePages::pageOf(n));
        if (engine::Node* box = p ? p->getChildByTag(n) : nullptr)
            focus_.add(box, [this, n] { startStage(n); });
    }
    for (int tag : {kTagPrevious, kTagHome, kTagNext})
        focus_.add(dynamic_cast<KaButton*>(designRoot->getChildByTag(tag)));
    focus_.attach(designRoot, 20);
    // The frame starts on the first stage to play when it is on the first page.
    const int start = openStage_ <= ActionStagePages::kPerPage ? openStage_ : 1;
    if (engine::Node* p = page(0)) focus_.setCurrent(p->getChildByTag(start));
    focus_.setBack([this] {
        if (!leaving_) goHome();
    });
    focus_.setOnMove([this](engine::Node* item) { showPageOf(item); });
}

void Action::showPageOf(engine::Node* item) {
    const int n = item ? item->getTag() : 0;
    if (n < 1 || n > ActionStagePages::kStages || item->getParent() == nullptr) return;
    const int wanted = ActionStagePages::pageOf(n);
    while (pageIndex() < wanted && pages_->turnNext()) turnPages(-ActionStagePages::kPageWidth);
    while (pageIndex() > wanted && pages_->turnPrevious()) turnPages(ActionStagePages::kPageWidth);
}

void Action::followPage(int delta) {
    engine::Node* item = focus_.current();
    const int n = item ? item->getTag() : 0;
    if (n < 1 || n > ActionStagePages::kStages) return;
    // The frame keeps its row and column: from stage 7 a forward turn leads to 27.
    const int moved = n + delta * ActionStagePages::kPerPage;
    engine::Node* p = page(ActionStagePages::pageOf(moved));
    if (moved >= 1 && moved <= ActionStagePages::kStages && p) focus_.setCurrent(p->getChildByTag(moved));
}
