/*
 * Builds a help screen of three pages, a picture, a table of keys and a list of items, as sibling
 * nodes under designRoot and shows one of them at a time. The arrows, the focus frame's left and
 * right edges and the page keys all go through showPage, which needs pages_ and pageLabel_ to be
 * filled first. The key table reads the bindings once while init builds it, so a later change
 * shows only on a newly made screen. Home and the back key leave through callbackClick.
 */
#include "Help.h"

#include "Controls.h"
#include "GameBindings.h"
#include "GameList.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaUtil.h"

#include <engine/Sprite.h>

namespace {

using C = GameCommand;
using Slot = GameBindings::Slot;

const engine::Color3B kGold(255, 211, 8);
const engine::Color3B kWhite(232, 236, 255);
const engine::Color3B kStroke(20, 22, 48);

constexpr float kPageBarY = 130;
constexpr float kPanelTop = 820;
constexpr float kLeftX = 48, kKeyX = 390, kPadX = 530;

std::string localized(const char* key) { return KALocalizedString(key, nullptr); }

struct KeyGroup {
    const char* title;  // localized key
    std::vector<GameCommand> commands;
};

const std::vector<KeyGroup>& keyGroups() {
    static const std::vector<KeyGroup> groups = {
        {"help_group_all", {C::Left, C::Right, C::Pause}},
        {"controls_games_blocks", {C::SoftDrop, C::Rotate, C::RotateBack, C::Drop, C::Hold}},
        {"controls_games_bricks", {C::Launch, C::FineAim}},
        {"help_group_1010", {C::Up, C::Down, C::Place, C::PutBack}},
    };
    return groups;
}

}  // namespace

bool Help::init() {
    if (!Common::init()) return false;
    GameStatus::getInstance()->currentScene = kSceneHelp;

    // The order of these three calls is the page order. kPageCount has to match their number,
    // because showPage checks the page against it but shows and hides by pages_.
    buildPicturePage();
    buildKeysPage();
    buildItemsPage();
    if (KaButton* home =
            KaButton::create(this, addImageSuffix("help_bt_home.png"), addImageSuffix("help_bt_home_on.png"),
                             &Help::callbackClick, KaButton::kTypeImage, false, nullptr)) {
        home->setTag(kHomeTag);
        home->setAnchorPoint(engine::Vec2(1, 1));
        home->setPosition(float(designWidth), float(designHeight));
        designRoot->addChild(home, 1);
        focus_.add(home);
        // Back acts as a press of home and hands over the same sender, which callbackClick passes
        // on to replaceSlideScene.
        focus_.setBack([this, home] { callbackClick(home); });
    }
    for (auto [tag, file, x] : {std::tuple{kPreviousTag, "list_action_next1.png", 100.0f},
                                std::tuple{kNextTag, "list_action_next2.png", 540.0f}}) {
        const int step = tag == kPreviousTag ? -1 : 1;
        // The function reads page_ when the arrow is pressed, not when it is built, so one button
        // serves every page.
        if (KaButton* arrow = KaButton::create(
                this, addImageSuffix(file), "", [this, step] { showPage(page_ + step); },
                KaButton::kTypeTint)) {
            arrow->setPosition(x, kPageBarY);
            designRoot->addChild(arrow, 1, tag);
            focus_.add(arrow);
        }
    }
    pageLabel_ = text("", 30, 200, engine::TextHAlign::Center, kGold);
    pageLabel_->setPosition(320, kPageBarY);
    designRoot->addChild(pageLabel_.get(), 1);
    // Left and Right past the last button that way turn the page.
    focus_.setEdgeHandler([this](KeyFocus::Direction d) {
        // False leaves Up and Down to the focus itself. Left and Right count as handled even on
        // the first or last page, where showPage only plays a sound.
        if (d != KeyFocus::Direction::Left && d != KeyFocus::Direction::Right) return false;
        showPage(page_ + (d == KeyFocus::Direction::Left ? -1 : 1));
        return true;
    });
    focus_.attach(designRoot, 10);
    showPage(0);
    setLocalBanner(this, &Common::moveToLink);
    return true;
}

void Help::onEnter() {
    Common::onEnter();
    keyRegistration_.emplace(this);
    // Activated after this screen's own registration, the same order GameScreen uses so that the
    // focus hears a key first.
    focus_.activate();
}

void Help::onExit() {
    focus_.deactivate();
    keyRegistration_.reset();
    Common::onExit();
}

void Help::callbackClick(engine::Ref* sender) {
    playSound(kClickSound);
    replaceSlideScene(sender, GameList::returnScene("help"));
}

bool Help::onKeyDown(const std::string& name) {
    if (name == "pageup" || name == "pad_leftshoulder") {
        showPage(page_ - 1);
        return true;
    }
    if (name == "pagedown" || name == "pad_rightshoulder") {
        showPage(page_ + 1);
        return true;
    }
    return false;
}

void Help::showPage(int page) {
    if (page < 0 || page >= kPageCount) {
        playSound("Sound/button_click.wav");
        return;
    }
    // init shows the first page before the screen is on stage; isRunning() is false then, which
    // keeps that call silent.
    if (page != page_ && isRunning()) playSound(kClickSound);
    page_ = page;
    for (int i = 0; i < static_cast<int>(pages_.size()); ++i) pages_[i]->setVisible(i == page_);
    pageLabel_->setString(KaUtil::string_format("%d / %d", page_ + 1, kPageCount));
}

// Null for an index that has no page. The pointer is borrowed: pages_ holds the reference.
engine::Node* Help::pageNode(int page) const {
    return page >= 0 && page < static_cast<int>(pages_.size()) ? pages_[page].get() : nullptr;
}

engine::TextLabel* Help::text(const std::string& s, float size, float width, engine::TextHAlign align,
                              const engine::Color3B& colour, float height) {
    // Without a positive height the box fits one line at 1.4 times the font size: size 20 gives
    // 28, exactly the row step of the key table.
    engine::TextLabel* label = engine::TextLabel::create(
        s, localized("font_text"), size, engine::Size(width, height > 0 ? height : size * 1.4f), align,
        engine::TextVAlign::Center);
    label->setFontFillColor(colour);
    label->enableStroke(kStroke, 2);
    return label;
}

engine::Node* Help::addPage(const char* background) {
    engine::Node* page = engine::Node::create();
    designRoot->addChild(page, 0);
    // Stored before the background is tried, so a picture that does not load leaves a bare page
    // and the later pages keep their index.
    pages_.emplace_back(page);
    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix(KALocalizedString(background, nullptr)))) {
        bg->setPosition(320, 480);
        page->addChild(bg, 0);
    }
    return page;
}

void Help::buildPicturePage() { addPage("help.jpg"); }

void Help::buildKeysPage() {
    engine::Node* page = addPage("help_page.jpg");
    auto put = [&](engine::TextLabel* label, float x, float y, engine::Vec2 anchor) {
        label->setAnchorPoint(anchor);
        label->setPosition(x, y);
        page->addChild(label, 1);
    };
    float y = kPanelTop - 6;
    put(text(localized("help_keys_title"), 30, 300, engine::TextHAlign::Left, kGold), kLeftX, y, {0, 0.5f});
    put(text(localized("controls_key"), 18, 140, engine::TextHAlign::Center, kGold), kKeyX, y, {0.5f, 0.5f});
    put(text(localized("controls_pad"), 18, 140, engine::TextHAlign::Center, kGold), kPadX, y, {0.5f, 0.5f});
    y -= 40;
    const GameBindings& b = GameBindings::instance();
    for (const KeyGroup& group : keyGroups()) {
        put(text(localized(group.title), 19, 520, engine::TextHAlign::Left, kGold), kLeftX, y, {0, 0.5f});
        y -= 28;
        for (GameCommand command : group.commands) {
            const std::string caption = Controls::commandCaption(command);
            const std::string key = Controls::displayName(b.boundName(command, Slot::Key));
            const std::string pad = Controls::displayName(b.boundName(command, Slot::Pad));
            put(text(caption, 20, 320, engine::TextHAlign::Left, kWhite), kLeftX + 16, y, {0, 0.5f});
            put(text(key, 20, 150, engine::TextHAlign::Center, kWhite), kKeyX, y, {0.5f, 0.5f});
            put(text(pad, 20, 150, engine::TextHAlign::Center, kWhite), kPadX, y, {0.5f, 0.5f});
            keyRows_.push_back(caption + "|" + key + "|" + pad);
            y -= 28;
        }
        y -= 8;
    }
    // y has come down from 774 by 36 for each of the 4 groups and 28 for each of the 14 rows,
    // which leaves 238. The note is centred at 224 and its 60 high box ends at 194. A further row
    // in keyGroups() lowers it by 28, towards the page bar at 130.
    put(text(localized("help_keys_more"), 17, 548, engine::TextHAlign::Left, kWhite, 60), kLeftX, y - 14,
        {0, 0.5f});
}

void Help::buildItemsPage() {
    engine::Node* page = addPage("help_page.jpg");
    engine::TextLabel* title = text(localized("help_items_title"), 30, 540, engine::TextHAlign::Left, kGold);
    title->setAnchorPoint({0, 0.5f});
    title->setPosition(kLeftX, kPanelTop - 6);
    page->addChild(title, 1);
    // Types 1 to 9, then the coins (their one picture).
    float y = kPanelTop - 62;
    for (int type = 1; type <= 10; ++type) {
        // The tenth row has picture 0 and a text key of its own; type 3, for example, uses
        // game_item_3.png and help_item_3. Rows start at 758 and step by 60, so the tenth is at
        // 218 and its 56 high text box ends at 190, above the page bar.
        const int picture = type == 10 ? 0 : type;
        if (engine::Sprite* icon = engine::Sprite::create(
                addImageSuffix(KaUtil::string_format("game_item_%d.png", picture).c_str()))) {
            icon->setPosition(kLeftX + 30, y);
            page->addChild(icon, 1);
        }
        const std::string key = type == 10 ? "help_item_coin" : KaUtil::string_format("help_item_%d", type);
        engine::TextLabel* line = text(localized(key.c_str()), 20, 480, engine::TextHAlign::Left, kWhite, 56);
        line->setAnchorPoint({0, 0.5f});
        line->setPosition(kLeftX + 70, y);
        page->addChild(line, 1);
        y -= 60;
    }
}
