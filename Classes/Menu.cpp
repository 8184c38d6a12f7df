/*
 * Builds the main menu and routes its clicks to game scenes, the options and help scenes, the
 * ranking services and the promotion banner. init() counts the visit and loads the switches, the
 * first onEnter() builds the buttons, and later entries just rejoin the key dispatcher. The flag
 * menuActive is the shared gate: it is false while the banner is up, so callbackClick() drops menu
 * clicks until closeCrossBanner() sets it again. Buttons are found again by tag, both for the key
 * focus and when a click is dispatched.
 */
#include "Menu.h"

#include "AppSettings.h"
#include "ChoicePanel.h"
#include "GameList.h"
#include "GameRecords.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLib.h"
#include "KaUtil.h"

#include <engine/ActionInstant.h>
#include <engine/Audio.h>
#include <engine/FileUtils.h>
#include <engine/HostServices.h>
#include <engine/Log.h>
#include <engine/Settings.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>
#include <engine/Value.h>

#include <algorithm>
#include <limits>

namespace {

constexpr const char* kPlayTimes = "USER_DEF_PLAY_TIMES";
constexpr const char* kReviewed = "USER_DEF_REVIEWED";
// Order matters: loadOptionSwitches() reads these by index (music, effects, forecast, gesture), so
// a new key belongs at the end.
constexpr const char* kSwitchKeys[] = {"USER_DEF_BG_MUSIC", "USER_DEF_EFFECT_SOUND", "USER_DEF_FORECAST",
                                       "USER_DEF_GESTURE"};

// The largest a cross-promotion image may be drawn (design units): it comes from the server, and
// its close button on the top-right corner has to stay on the screen.
constexpr float kBannerMaxWidth = 560, kBannerMaxHeight = 800;

// The image's file name is itself looked up as a localized string, so a language can bring its own
// picture; the suffix is added to the result.
std::string localizedImage(const char* key) {
    return Common::addImageSuffix(KALocalizedString(key, nullptr));
}

// Top to bottom, then left to right, as a player reads the menu.
bool readsBefore(const GameList::MenuLook& a, const GameList::MenuLook& b) {
    // The y axis points up, so the larger y reads first: (300, 500) comes before (100, 400), and
    // (100, 500) before both. Buttons count as one row when their y values are exactly equal.
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace

bool Menu::init() {
    if (!Common::init()) return false;
    status_ = GameStatus::getInstance();
    engine::Settings& settings = engine::Settings::instance();

    settings.keepHighest(kPlayTimes);
    const int read = settings.getInt(kPlayTimes, 0);
    // A count of 0 means no earlier visit: the switches start on and the rating as not given. The
    // count stored below is at least 1, so these defaults do not overwrite the player's choices
    // next time.
    if (read == 0) {
        settings.setInt(kReviewed, 0);
        for (const char* key : kSwitchKeys) settings.setInt(key, 1);
        settings.flush();
    }
    menuActive = true;
    // A count read back from the file stops at the largest int instead of wrapping to negative.
    playTimes = read < std::numeric_limits<int32_t>::max() ? read + 1 : read;
    settings.setInt(kPlayTimes, playTimes);
    settings.flush();

    KaUtil::getInstance()->resetTouchGate();
    reviewed = settings.getInt(kReviewed, 0);

    loadOptionSwitches();
    status_->isBlockActive = false;
    return true;
}

// A key absent from the settings reads as on. It uses the singleton instead of status_, so it does
// not depend on init() having run.
void Menu::loadOptionSwitches() {
    engine::Settings& settings = engine::Settings::instance();
    GameStatus* status = GameStatus::getInstance();
    status->bgMusicOn = settings.getInt(kSwitchKeys[0], 1) != 0;
    status->effectSoundOn = settings.getInt(kSwitchKeys[1], 1) != 0;
    status->forecastOn = settings.getInt(kSwitchKeys[2], 1) != 0;
    status->gestureOn = settings.getInt(kSwitchKeys[3], 1) != 0;
}

void Menu::onEnter() {
    Common::onEnter();
    status_->currentScene = kSceneMenu;
    // The screen is built on the first entry only; a layer that enters again keeps its buttons.
    const bool build = !built_;
    built_ = true;
    if (build) setLocalBanner(this, &Common::moveToLink);
    initUserData();
    if (build) buildContent();
    // Before the banner and the rating question: their own focus must come first.
    focus_.activate();
    if (build) {
        // Not forced, so the banner is skipped once crossBannerShown is set.
        createCrossBanner(false);
        if (status_->bgMusicOn) engine::Audio::instance().playBackgroundMusic(kMenuMusic, true);
        // With an interval of n this asks on visits n, 2n and so on, until callbackRate() has
        // stored that the player rated.
        if (reviewed == 0 && playTimes % kRatingInterval == 0) doReviewAlert();
    }
    KaLib::getInstance()->KaProc(KaLib::kInitGameCenter, kSceneMenu, "");
}

void Menu::onExit() {
    // Both focuses leave the dispatcher, so keys pressed on the next screen do not reach this
    // menu.
    focus_.deactivate();
    bannerFocus_.deactivate();
    Common::onExit();
    // Frames go before textures: a cached frame holds its texture, which would otherwise still
    // count as used.
    engine::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    engine::TextureCache::instance().removeUnusedTextures();
}

void Menu::initUserData() { GameRecords::initUserData(); }

// The tag is what callbackClick() dispatches on and what buildContent() looks up afterwards.
// Buttons share depth 0, so the order of the calls decides which one draws on top.
KaButton* Menu::addButton(int tag, const char* normal, const char* pressed, float x, float y,
                          int32_t priority, bool ignoreTransparent) {
    KaButton* button = KaButton::create(this, localizedImage(normal), localizedImage(pressed),
                                        &Menu::callbackClick, KaButton::kTypeImage, false, nullptr);
    if (!button) return nullptr;  // its image is missing: the menu goes on without it
    button->setTag(tag);
    button->setPosition(x, y);
    button->setTouchPriority(priority);
    button->setIgnoreTransparent(ignoreTransparent);
    designRoot->addChild(button, 0);
    return button;
}

void Menu::buildContent() {
    if (engine::Sprite* bg = engine::Sprite::create(addImageSuffix("home.jpg"))) {
        bg->setPosition(320, 480);
        designRoot->addChild(bg, 0);
    }
    if (engine::Sprite* all = engine::Sprite::create(localizedImage("game_all.png"))) {
        // Anchored by its top-right corner, the image sits in that corner of the design area
        // whatever its size. Depth 999 puts it over the buttons and under the focus frame at 1000.
        all->setAnchorPoint(engine::Vec2(1, 1));
        all->setPosition(float(designWidth), float(designHeight));
        designRoot->addChild(all, 999);
    }

    // The games' buttons from their rows: those that take touches first (the mode buttons over
    // the Classic button) are added first, so the Classic button draws over their edges.
    std::vector<const GameList::Row*> games = GameList::menuRows();
    std::stable_sort(games.begin(), games.end(), [](const GameList::Row* a, const GameList::Row* b) {
        return a->menu.priority > b->menu.priority ||
               (a->menu.priority == b->menu.priority && readsBefore(a->menu, b->menu));
    });
    for (const GameList::Row* row : games)
        addButton(row->menuButton, row->menu.normal, row->menu.pressed, row->menu.x, row->menu.y,
                  row->menu.priority, true);

    addButton(kOption, "bt_option.png", "bt_option_on.png", 130, 190, 0, false);
    addButton(kMore, "bt_more.png", "bt_more_on.png", 320, 260, 0, false);
    addButton(kRanking, "bt_ranking.png", "bt_ranking_on.png", 320, 190, 0, false);
    addButton(kAchieve, "bt_achieve.png", "bt_achieve_on.png", 320, 120, 0, false);
    addButton(kHelp, "bt_help.png", "bt_help_on.png", 510, 190, 0, false);

    // The frame in reading order (the games' buttons, then the others), starting on Classic.
    std::stable_sort(games.begin(), games.end(), [](const GameList::Row* a, const GameList::Row* b) {
        return readsBefore(a->menu, b->menu);
    });
    for (const GameList::Row* row : games)
        focus_.add(dynamic_cast<KaButton*>(designRoot->getChildByTag(row->menuButton)));
    // Reading order by the positions above: More at y 260, then the row at y 190 from x 130 to
    // 510, then Achieve at y 120.
    for (int tag : {kMore, kOption, kRanking, kHelp, kAchieve})
        focus_.add(dynamic_cast<KaButton*>(designRoot->getChildByTag(tag)));
    focus_.attach(designRoot, 1000);
    // Comes after the add() calls, because setCurrent() frames a node that is already an item.
    focus_.setCurrent(designRoot->getChildByTag(kClassic));
    focus_.setBack([this] { askQuit(); });
}

// Reached through the key focus's back action. The "no" choice carries no action; the "yes" choice
// asks the host to quit.
void Menu::askQuit() {
    std::vector<ChoicePanel::Choice> choices = {
        {KALocalizedString("btn_quit_no", nullptr), nullptr, true},
        {KALocalizedString("btn_quit_yes", nullptr),
         [] {
             engine::logInfo("menu: the player chose to quit");
             engine::hostServices().requestQuit();
         }},
    };
    ChoicePanel::show(this, KALocalizedString("quit_msg", nullptr), std::move(choices), 0);
}

void Menu::callbackClick(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !menuActive) {
        engine::logInfo("sender is null");
        return;
    }
    KaUtil::getInstance()->resetTouchGate();
    playSound(kClickSound);
    const int tag = node->getTag();
    // Game buttons are resolved through the table first; tags without a row fall through to the
    // switch below.
    if (const GameList::Row* row = GameList::rowForMenuButton(tag)) {
        engine::Scene* scene = row->makeScene ? row->makeScene(0) : nullptr;
        // Covers both a row without a maker and a maker that returns null; the menu then stays up.
        if (!scene) {
            engine::logInfo("menu: %s (button %d) is not part of this build", row->title, tag);
            return;
        }
        replaceFadeScene(sender, scene);
        return;
    }
    switch (tag) {
        case kMore:
            createCrossBanner(true);
            // createCrossBanner() returns nothing, so the tag tells whether a banner is up.
            // Without one, More opens the store page instead.
            if (!designRoot->getChildByTag(kCrossBanner))
                KaLib::getInstance()->openUrl(AppSettings::get().defaultStorePage);
            break;
        case kRanking: KaLib::getInstance()->KaProc(KaLib::kShowGameCenter, kSceneMenu, ""); break;
        case kAchieve: KaLib::getInstance()->KaProc(KaLib::kShowAchievement, kSceneMenu, ""); break;
        case kOption: replaceSlideScene(sender, GameList::sceneNamed("options")); break;
        case kHelp: replaceSlideScene(sender, GameList::sceneNamed("help")); break;
        default: break;
    }
}

// With `force` the banner opens even if it was shown before. The exits for a missing or unloadable
// image leave crossBannerShown as it was, so a later menu can try again.
void Menu::createCrossBanner(bool force) {
    if (!force && status_->crossBannerShown) return;
    const std::string path = status_->promotion->imagePath;
    if (path.empty() || !engine::FileUtils::instance().isFileExist(path)) return;
    if (designRoot->getChildByTag(kCrossBanner)) {  // already showing (never twice on top of each other)
        status_->crossBannerShown = true;
        menuActive = false;
        return;
    }

    KaButton* banner =
        KaButton::create(this, path, "", &Menu::callbackBanner, KaButton::kTypeTint, false, nullptr);
    if (!banner) return;  // the file does not load as an image: no banner
    const engine::Size size = banner->getContentSize();
    // Guards the divisions below against a zero size.
    if (size.width <= 0 || size.height <= 0) return;
    // The 1.0 keeps small images from being enlarged: 1120 x 800 gives min(1, 0.5, 1) = 0.5, while
    // 400 x 400 stays at 1.
    const float fit = std::min({1.0f, kBannerMaxWidth / size.width, kBannerMaxHeight / size.height});
    banner->setScale(fit);
    banner->setPosition(320, 480);
    designRoot->addChild(banner, 999, kCrossBanner);

    if (KaButton* close = KaButton::create(this, "Images/bt_close.png", "", &Menu::callbackBanner,
                                           KaButton::kTypeTint, false, nullptr)) {
        // A child's position is in the banner's own unscaled coordinates, so the full size is its
        // top-right corner at any scale.
        close->setPosition(size.width, size.height);
        close->setScale(1 / fit);  // the close button keeps its own size on a shrunk banner
        banner->addChild(close, 999, kCrossBannerClose);
    }
    status_->crossBannerShown = true;
    menuActive = false;

    // The same focus serves each opening of the banner, so items of an earlier one are dropped
    // first.
    bannerFocus_.clear();
    bannerFocus_.add(banner);
    bannerFocus_.add(dynamic_cast<KaButton*>(banner->getChildByTag(kCrossBannerClose)));
    // Above the banner at 999 and the menu's own frame at 1000.
    bannerFocus_.attach(designRoot, 1001);
    bannerFocus_.setModal(true);
    // The back key bypasses callbackBanner(), so it plays the click sound itself.
    bannerFocus_.setBack([this, banner] {
        playSound(kClickSound);
        closeCrossBanner(banner);
    });
    // Joins the dispatcher ahead of focus_, and being modal keeps keys from the menu underneath.
    bannerFocus_.activate();
}

// The focus lets go of its items before the banner leaves the stage; then menu clicks count again.
void Menu::closeCrossBanner(engine::Node* banner) {
    bannerFocus_.deactivate();
    bannerFocus_.clear();
    banner->removeFromParent(true);
    menuActive = true;
}

void Menu::callbackBanner(engine::Ref* sender) {
    playSound(kClickSound);
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    // Tapping the banner opens its link and leaves it up. The other sender is the close button,
    // whose parent is the banner to remove.
    if (node->getTag() == kCrossBanner) {
        KaLib::getInstance()->openUrl(status_->promotion->linkUrl);
        return;
    }
    if (engine::Node* banner = node->getParent()) closeCrossBanner(banner);
}

void Menu::doReviewAlert() {
    // One string carries four texts split by "/--/", in the order message, later, now, cancel, for
    // example "Rate us?/--/Later/--/Now/--/No".
    const std::string message = KaUtil::string_format(
        "%s/--/%s/--/%s/--/%s", KALocalizedString("rate_msg", nullptr),
        KALocalizedString("btn_rate_later", nullptr), KALocalizedString("btn_rate_now", nullptr),
        KALocalizedString("btn_rate_cancel", nullptr));
    KaLib::getInstance()->KaRate(message, engine::CallFuncWithObject::create(this, &Menu::callbackRate));
}

void Menu::callbackRate(engine::Ref* object) {
    auto* answer = dynamic_cast<engine::String*>(object);
    // Other answers, or an object that is not a string, store nothing, so the question can return.
    // The member `reviewed` keeps its old value; the next menu's init() reads the stored one.
    if (answer && answer->isEqual(KaLib::kReviewed)) {
        engine::Settings::instance().setInt(kReviewed, 1);
        engine::Settings::instance().flush();
    }
}
