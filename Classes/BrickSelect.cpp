/*
 * Builds the paged stage picker and moves to another scene when a stage or home is chosen. The
 * stored grades are read once while the list is built and handed to pages_, which from then on
 * decides the current page, how each box looks and which stages may be opened. Page turns from the
 * buttons, the page keys and the sideways focus step all take the same path: pages_ changes the
 * page, scroll_ slides to it, and focusPage rebuilds the key targets for the boxes now shown. Once
 * leaving_ is set, further clicks, page keys and scene changes are refused.
 */
#include "BrickSelect.h"

#include "SelectHeader.h"

#include "GameList.h"
#include "GameRecords.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaScrollView.h"
#include "KaUtil.h"

#include <engine/CharMapLabel.h>
#include <engine/ColorLayer.h>
#include <engine/Dictionary.h>
#include <engine/Director.h>
#include <engine/TextureCache.h>

#include <algorithm>

namespace {

// Sizes both the scroll view and each page node, so one page fills the view exactly.
constexpr engine::Size kPageSize{640, 650};
constexpr float kFrameWidth = 6;

std::string image(const std::string& name) { return Common::addImageSuffix(name, "Images/"); }

// Every stage's stored grade; a stage without an entry is not cleared yet. The screen only
// reads the records (it writes the file only when there is none, from the default records).
std::array<int, BrickSelectPages::kStages> storedGrades() {
    GameRecords::createIfMissing();
    engine::Dictionary* records = GameRecords::load();
    std::array<int, BrickSelectPages::kStages> grades{};
    for (int stage = 1; stage <= BrickSelectPages::kStages; ++stage) {
        engine::Dictionary* entry = records->dictionaryForKey(GameRecords::brickKey(stage));
        // Stages count from 1 and the array from 0. A missing entry, a missing grade and a
        // negative grade all come out as 0.
        grades[stage - 1] = entry ? std::max(0, entry->intForKey("Grade", 0)) : 0;
    }
    return grades;
}

}  // namespace

bool BrickSelect::init() {
    if (!Common::init()) return false;
    createBg();
    createList();
    return true;
}

void BrickSelect::onEnter() {
    Common::onEnter();
    GameStatus::getInstance()->currentScene = kTag;
    focus_.attach(designRoot, 1000);
    focus_.setBack([this] {
        playSound(kClickSound);
        goHome();
    });
    focus_.setEdgeHandler([this](KeyFocus::Direction d) { return turnAtSide(d); });
    // With no place to keep, the frame starts on the open stage's box if that stage is on the
    // current page.
    focusPage(-1);
    focus_.activate();
    keyRegistration_.emplace(this);
}

void BrickSelect::onExit() {
    keyRegistration_.reset();
    focus_.deactivate();
    Common::onExit();
    engine::TextureCache::instance().removeUnusedTextures();
}

void BrickSelect::createBg() {
    if (auto* bg = engine::Sprite::create(image("list_brick_bg.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    struct Place {
        std::string normal, pressed;
        int32_t type;
        float x, y;
        int tag;
    };
    const Place buttons[] = {
        {image(KALocalizedString("game_result_home.png", nullptr)),
         image(KALocalizedString("game_result_home_on.png", nullptr)), KaButton::kTypeImage, 320, 140,
         kTagHome},
        {image("list_action_next1.png"), "", KaButton::kTypeTint, 100, 140, kTagPrevious},
        {image("list_action_next2.png"), "", KaButton::kTypeTint, 540, 140, kTagNext},
    };
    for (const Place& b : buttons) {
        if (KaButton* button =
                KaButton::create(this, b.normal, b.pressed, &BrickSelect::callbackClick, b.type)) {
            button->setPosition(b.x, b.y);
            designRoot->addChild(button, 1, b.tag);
        }
    }
}

void BrickSelect::createList() {
    // Must come before the box loop, which asks pages_ about every stage. The grades are a
    // snapshot: a record changed later does not alter these boxes.
    pages_ = std::make_unique<BrickSelectPages>(storedGrades());
    scroll_ = KaScrollView::create(scale, kPageSize);
    scroll_->setPosition(0, 480 - kPageSize.height / 2 + 30);
    scroll_->setScrollType(1);
    scroll_->setScrollMoveType(1);
    designRoot->addChild(scroll_, 999);

    for (int p = 0; p < BrickSelectPages::kPages; ++p) {
        engine::Node* pageNode = engine::Node::create();
        pageNode->setContentSize(kPageSize);
        pageNode->setTag(kTagPageBase + p);
        scroll_->addChildNode(pageNode);
        pageNodes_[static_cast<std::size_t>(p)] = pageNode;
        for (int stage = p * BrickSelectPages::kPerPage + 1; stage <= (p + 1) * BrickSelectPages::kPerPage;
             ++stage) {
            const BrickSelectPages::Box state = pages_->box(stage);
            // The stage's slot in boxes_ is not filled here, which is why focusPage tests each
            // slot for null.
            if (state == BrickSelectPages::Box::None) continue;
            const char* file = state == BrickSelectPages::Box::Cleared ? "list_action_box2.png"
                               : state == BrickSelectPages::Box::Open  ? "list_action_box1.png"
                                                                       : "list_action_box3.png";
            KaButton* box = KaButton::create(this, image(file), "", &BrickSelect::callbackClick,
                                             KaButton::kTypeTint, true, scroll_);
            if (!box) continue;
            const engine::Size size = box->getContentSize();
            const engine::Vec2 at = BrickSelectPages::boxPosition(stage, size);
            box->setPosition(at.x, at.y);
            // The tag carries the stage to callbackClick: stage 1 gets tag 0, stage 12 gets tag
            // 11. A box that may not be played gets -1, which callbackClick ignores after the
            // click sound.
            box->setTag(pages_->playable(stage) ? stage - 1 : -1);
            pageNode->addChild(box, 0);
            boxes_[static_cast<std::size_t>(stage - 1)] = box;
            if (auto* number = engine::CharMapLabel::create(std::to_string(stage),
                                                            image("list_action_all.png"), 24, 40, '0')) {
                number->setPosition(BrickSelectPages::numberX(stage), 70);
                box->addChild(number, 3);
            }
            const std::string stars = KaUtil::string_format("list_action_star_%d.png", pages_->stars(stage));
            if (auto* s = engine::Sprite::create(image(stars))) {
                s->setPosition(size.width / 2, 34);
                box->addChild(s, 3);
            }
        }
    }
    // The first page is set with a time of 0, where later turns pass 0.2.
    scroll_->setPage(pages_->page(), 0);
    if (SelectHeader* header = SelectHeader::create("select_title_bricks", BrickSelectPages::kPages,
                                                    [this] { return scroll_ ? scroll_->pageShown() : 0; })) {
        designRoot->addChild(header, 5);
        header_ = header;
    }
}

engine::Node* BrickSelect::page(int p) const {
    return p >= 0 && p < BrickSelectPages::kPages ? pageNodes_[static_cast<std::size_t>(p)] : nullptr;
}

engine::Node* BrickSelect::stageBox(int stage) const {
    return stage >= 1 && stage <= BrickSelectPages::kStages ? boxes_[static_cast<std::size_t>(stage - 1)]
                                                            : nullptr;
}

// The three button tags are matched before the default case, so none of them may equal a playable
// stage's tag (stage - 1). The default case adds the 1 back.
void BrickSelect::callbackClick(engine::Node* sender) {
    if (!sender || leaving_) return;
    playSound(kClickSound);
    const int tag = sender->getTag();
    switch (tag) {
        case kTagPrevious: movePage(true); break;
        case kTagNext: movePage(false); break;
        case kTagHome: goHome(); break;
        default:
            if (tag >= 0) openStage(tag + 1);
            break;
    }
}

// Returns true only for the four page keys and pad buttons; any other name is left unclaimed, as
// is everything once the screen is leaving.
bool BrickSelect::onKeyDown(const std::string& name) {
    if (leaving_) return false;
    const bool back = name == "page up" || name == "pad_leftshoulder";
    if (!back && name != "page down" && name != "pad_rightshoulder") return false;
    playSound(kClickSound);
    movePage(back);
    return true;
}

// The framed node has to be read first, because focusPage clears the targets. A framed box hands
// its place to the box at the same place on the new page. A framed button has place -1, so the
// frame is put back on it afterwards and repeated presses keep turning pages.
void BrickSelect::movePage(bool back) {
    engine::Node* framed = focus_.current();
    const int place = placeOf(framed);
    scroll_->setPage(pages_->movePage(back), 0.2f);
    focusPage(place);
    if (place < 0 && framed) focus_.setCurrent(framed);
}

void BrickSelect::goHome() {
    if (leaving_) return;
    leaving_ = true;
    replaceFadeScene(this, GameList::returnScene("brick-select"));
}

// A place of 0 or more frames the box at that offset on the page; a negative one frames the open
// stage. If no box matches, no frame is set here. Only the current page's boxes become targets, so
// this has to run after every page change.
void BrickSelect::focusPage(int place) {
    focus_.clear();
    const int first = pages_->page() * BrickSelectPages::kPerPage + 1;
    KaButton* framed = nullptr;
    for (int stage = first; stage < first + BrickSelectPages::kPerPage; ++stage) {
        KaButton* box = boxes_[static_cast<std::size_t>(stage - 1)];
        if (!box) continue;
        focus_.add(box);
        if (place >= 0 ? stage - first == place : stage == pages_->openStage()) framed = box;
    }
    for (int tag : {kTagPrevious, kTagHome, kTagNext})
        if (auto* button = dynamic_cast<KaButton*>(designRoot->getChildByTag(tag))) focus_.add(button);
    if (framed) focus_.setCurrent(framed);
}

// Gives the offset within a page, the same for matching boxes on different pages: index kPerPage +
// 2 gives 2. Null or a node that is no stage box gives -1.
int BrickSelect::placeOf(const engine::Node* node) const {
    for (int i = 0; i < BrickSelectPages::kStages; ++i)
        if (node && boxes_[static_cast<std::size_t>(i)] == node) return i % BrickSelectPages::kPerPage;
    return -1;
}

// Left of the first column or right of the last: the neighbouring page, on the same row.
bool BrickSelect::turnAtSide(KeyFocus::Direction direction) {
    if (direction != KeyFocus::Direction::Left && direction != KeyFocus::Direction::Right) return false;
    const bool back = direction == KeyFocus::Direction::Left;
    const int place = placeOf(focus_.current());
    // Buttons have no row to keep, and the first page has no left neighbour nor the last a right
    // one; false reports the step as not handled. The column is not tested, so this relies on
    // being called only at a side edge.
    if (place < 0 || pages_->page() == (back ? 0 : BrickSelectPages::kPages - 1)) return false;
    const int row = place / BrickSelectPages::kColumns;
    scroll_->setPage(pages_->movePage(back), 0.2f);
    // Going right enters at the first column and going left at the last. From the end of row 1, a
    // step right gives place kColumns, the start of row 1 on the next page.
    focusPage(row * BrickSelectPages::kColumns + (back ? BrickSelectPages::kColumns - 1 : 0));
    return true;
}

void BrickSelect::openStage(int stage) {
    // Tested before leaving_ is set, so a refused stage leaves the screen usable.
    if (leaving_ || !pages_->playable(stage)) return;
    leaving_ = true;
    replaceFadeScene(this, GameList::sceneNamed("brick", stage));
}
