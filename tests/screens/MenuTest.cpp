// The main menu through the harness: visit counting and defaults, the rating prompt, the bridge
// commands, the overlapping mode buttons, the cross-promotion banner and the navigation.
#include "ScreenFixture.h"
#include "TestPng.h"

#include "KALocalizedString.h"
#include "KaButton.h"
#include "Menu.h"

#include <engine/Keyboard.h>
#include <engine/Texture.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace {

constexpr const char* kSwitchKeys[] = {"USER_DEF_BG_MUSIC", "USER_DEF_EFFECT_SOUND", "USER_DEF_FORECAST",
                                       "USER_DEF_GESTURE"};

class MenuTest : public ScreenFixture {
protected:
    Menu* openMenu() {
        h.runScene(Menu::scene());
        return menu();
    }
    Menu* menu() { return h.findByTagAs<Menu>(kSceneMenu); }
    KaButton* button(int tag) {
        Menu* m = menu();
        return m ? dynamic_cast<KaButton*>(m->designRoot->getChildByTag(tag)) : nullptr;
    }
    engine::Vec2 centreOf(const engine::Node* node) {
        return node->getPosition();  // buttons sit in designRoot, whose space is the design frame
    }
    // Taps a design point and lets the deferred click run.
    void tapAndSettle(engine::Vec2 design) {
        h.tapDesign(design);
        h.step(2);
    }
    void setVisits(int playTimes, int reviewed) {
        settings().setInt("USER_DEF_PLAY_TIMES", playTimes);
        settings().setInt("USER_DEF_REVIEWED", reviewed);
        settings().flush();
    }
    // A banner image in the writable directory, recorded as the current promotion.
    std::string placeBanner(int width = 400, int height = 300,
                            const std::string& link = "https://example.org/game") {
        const std::string path = h.writableDir() + "/promo_banner.png";
        EXPECT_TRUE(testpng::writeFile(path, testpng::solid(width, height, 30, 120, 200)));
        status()->promotion->imagePath = path;
        status()->promotion->linkUrl = link;
        return path;
    }
    // Whether the alpha of the pixel drawn under the design point is 0 (checked with a margin of
    // two pixels each way, so that the answer does not hang on one edge pixel).
    std::optional<bool> transparentAt(const KaButton* b, engine::Vec2 design) {
        const engine::Texture* texture = b->getTexture();
        const engine::Vec2 local = b->convertToNodeSpace(h.designToWorld(design));
        const float w = b->getContentSize().width, ht = b->getContentSize().height;
        int clear = 0, solid = 0;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const float x = local.x + dx, y = local.y + dy;
                if (x < 0 || y < 0 || x >= w || y >= ht) {
                    ++clear;
                    continue;
                }
                const int row = texture->getPixelsHigh() - 1 - int(y);
                (texture->pixelAt(int(x), row).a == 0 ? clear : solid)++;
            }
        if (clear == 25) return true;
        if (solid == 25) return false;
        return std::nullopt;
    }
    // A design point inside both buttons' rectangles where `opaque` is drawn and `clear` is not.
    std::optional<engine::Vec2> overlapPoint(KaButton* opaque, KaButton* clear) {
        const engine::Rect a = opaque->boundingBox(), b = clear->boundingBox();
        for (float y = std::max(a.getMinY(), b.getMinY()) + 3; y < std::min(a.getMaxY(), b.getMaxY()) - 3;
             y += 3)
            for (float x = std::max(a.getMinX(), b.getMinX()) + 3; x < std::min(a.getMaxX(), b.getMaxX()) - 3;
                 x += 3) {
                const engine::Vec2 p(x, y);
                if (transparentAt(opaque, p) == false && transparentAt(clear, p) == true) return p;
            }
        return std::nullopt;
    }
    // A design point where `b` is drawn, outside `avoid` and away from every other menu button.
    std::optional<engine::Vec2> drawnPointOutside(KaButton* b, const engine::Rect& avoid) {
        const engine::Rect r = b->boundingBox();
        for (float y = r.getMinY() + 3; y < r.getMaxY() - 3; y += 3)
            for (float x = r.getMinX() + 3; x < r.getMaxX() - 3; x += 3) {
                const engine::Vec2 p(x, y);
                if (avoid.containsPoint(p) || transparentAt(b, p) != false) continue;
                bool alone = true;
                for (engine::Node* other : menu()->designRoot->getChildren())
                    if (other != b && dynamic_cast<KaButton*>(other) && other->boundingBox().containsPoint(p))
                        alone = false;
                if (alone) return p;
            }
        return std::nullopt;
    }
    // The game button `tag` was acted on: either its screen is on its way, or (not built yet) the
    // menu said so and stayed.
    bool wentTo(int tag) {
        const bool refused = h.logContains("(button " + std::to_string(tag) + ") is not part of this build");
        const bool moving = h.director().isInTransition() || h.director().hasPendingScene();
        return refused != moving && (refused || moving);
    }
};

TEST_F(MenuTest, FirstRunWritesTheDefaultsAndCountsOneVisit) {
    settings().setInt("USER_DEF_BG_MUSIC", 0);  // junk left without a visit count: the defaults win
    settings().flush();
    openMenu();
    settings().reset();  // read back what was flushed
    EXPECT_EQ(settings().getInt("USER_DEF_PLAY_TIMES", -1), 1);
    EXPECT_EQ(settings().getInt("USER_DEF_REVIEWED", -1), 0);
    for (const char* key : kSwitchKeys) EXPECT_EQ(settings().getInt(key, -1), 1) << key;
    EXPECT_TRUE(bridge.rateRequests().empty());
    EXPECT_EQ(status()->currentScene, kSceneMenu);
}

TEST_F(MenuTest, EveryBuildCountsAVisitAndLoadsTheSwitches) {
    setVisits(9, 0);
    settings().setInt("USER_DEF_EFFECT_SOUND", 0);
    settings().setInt("USER_DEF_GESTURE", 0);
    settings().flush();
    status()->isBlockActive = true;
    Menu* m = openMenu();
    EXPECT_EQ(m->playTimes, 10);
    EXPECT_TRUE(status()->bgMusicOn);
    EXPECT_FALSE(status()->effectSoundOn);
    EXPECT_TRUE(status()->forecastOn);
    EXPECT_FALSE(status()->gestureOn);
    EXPECT_FALSE(status()->isBlockActive);
    // The switches were not reset: this is not the first run.
    EXPECT_EQ(settings().getInt("USER_DEF_EFFECT_SOUND", -1), 0);
    h.runScene(Menu::scene());
    settings().reset();
    EXPECT_EQ(settings().getInt("USER_DEF_PLAY_TIMES", -1), 11);
}

// The visit count is read back from the settings file: at the largest int it stays there (it
// used to overflow: the sanitizer stopped, a release build saved -2147483648 and took the next
// visit for a first run).
TEST_F(MenuTest, TheVisitCountStopsAtTheLargestInt) {
    const int most = std::numeric_limits<int>::max();
    for (int stored : {most - 1, most}) {
        setVisits(stored, 1);
        settings().setInt("USER_DEF_GESTURE", 0);
        settings().flush();
        Menu* m = openMenu();
        EXPECT_EQ(m->playTimes, most) << stored;
        settings().reset();
        EXPECT_EQ(settings().getInt("USER_DEF_PLAY_TIMES", -1), most) << stored;
        EXPECT_EQ(settings().getInt("USER_DEF_GESTURE", -1), 0) << "not taken for a first run";
    }
}

TEST_F(MenuTest, RatingPromptOnEveryThirtiethVisitUntilRated) {
    setVisits(29, 0);
    openMenu();  // 30th
    ASSERT_EQ(bridge.rateRequests().size(), 1u);
    EXPECT_EQ(bridge.rateRequests()[0].message, std::string(KALocalizedString("rate_msg", nullptr)) + "/--/" +
                                                    KALocalizedString("btn_rate_later", nullptr) + "/--/" +
                                                    KALocalizedString("btn_rate_now", nullptr) + "/--/" +
                                                    KALocalizedString("btn_rate_cancel", nullptr));
    EXPECT_STRNE(KALocalizedString("btn_rate_now", nullptr), "btn_rate_now") << "the strings file is read";

    h.runScene(Menu::scene());  // 31st
    EXPECT_EQ(bridge.rateRequests().size(), 1u);

    // The player says "rate now": stored at once, seen by the next build.
    ASSERT_TRUE(bridge.answerLastRating("REVIEWED"));
    settings().reset();
    EXPECT_EQ(settings().getInt("USER_DEF_REVIEWED", -1), 1);
    setVisits(59, 1);
    h.runScene(Menu::scene());  // 60th
    EXPECT_EQ(bridge.rateRequests().size(), 1u);
}

TEST_F(MenuTest, AnAnswerOtherThanReviewedChangesNothing) {
    setVisits(59, 0);
    openMenu();
    ASSERT_EQ(bridge.rateRequests().size(), 1u);
    ASSERT_TRUE(bridge.answerLastRating("LATER"));
    settings().reset();
    EXPECT_EQ(settings().getInt("USER_DEF_REVIEWED", -1), 0);
}

TEST_F(MenuTest, EveryEntrySignsInAndCompletesTheRecords) {
    openMenu();
    EXPECT_EQ(bridge.count("KA_InitGameCenter", ""), 1);
    EXPECT_TRUE(std::filesystem::exists(h.writableDir() + "/gamedata.plist"));
    h.runScene(Menu::scene());
    EXPECT_EQ(bridge.count("KA_InitGameCenter", ""), 2);
}

TEST_F(MenuTest, MusicStartsOnlyWhenTheSwitchIsOn) {
    openMenu();
    EXPECT_EQ(h.currentMusic(), "Sound/mainbgm.mp3");
    EXPECT_TRUE(h.audio().musicLoops());

    h.audio().clear();
    settings().setInt("USER_DEF_BG_MUSIC", 0);
    settings().flush();
    h.runScene(Menu::scene());
    for (const auto& r : h.audio().requests()) EXPECT_NE(r.kind, engine::RecordingAudio::Kind::PlayMusic);
}

TEST_F(MenuTest, ClassicCentreOpensClassicAndActionCornerOpensActionWhereTheyOverlap) {
    openMenu();
    KaButton* classic = button(Menu::kClassic);
    KaButton* action = button(Menu::kAction);
    ASSERT_TRUE(classic && action);
    ASSERT_TRUE(classic->boundingBox().intersects(action->boundingBox()))
        << "the art is meant to overlap; without overlap this test proves nothing";
    // Design points, found on this menu's buttons; every menu built later puts them in the same place.
    const engine::Vec2 classicCentre = centreOf(classic);
    const auto corner = overlapPoint(action, classic);
    ASSERT_TRUE(corner) << "no point inside both rectangles where only the Action button is drawn";
    const auto inner = overlapPoint(classic, action);

    status()->isActionMode = true;
    tapAndSettle(classicCentre);
    EXPECT_FALSE(status()->isActionMode);
    EXPECT_TRUE(wentTo(Menu::kClassic));
    EXPECT_FALSE(h.logContains("(button 101)"));

    h.runScene(Menu::scene());
    h.clearLog();
    tapAndSettle(*corner);
    EXPECT_TRUE(status()->isActionMode);
    EXPECT_TRUE(wentTo(Menu::kAction));
    EXPECT_FALSE(h.logContains("(button 100)"));

    // And the other way round: inside Action's rectangle where only Classic is drawn.
    if (inner) {
        h.runScene(Menu::scene());
        h.clearLog();
        tapAndSettle(*inner);
        EXPECT_FALSE(status()->isActionMode);
        EXPECT_TRUE(wentTo(Menu::kClassic));
    }
}

TEST_F(MenuTest, WhileAModeButtonIsHeldTheClassicButtonCannotStartAPress) {
    openMenu();
    const engine::Vec2 action = centreOf(button(Menu::kAction));
    const engine::Vec2 classic = centreOf(button(Menu::kClassic));
    status()->isActionMode = false;
    h.touchDownDesign(action, 1);
    h.step();
    h.tapDesign(classic, 2);  // a second finger on the lower-priority button
    h.step(2);
    EXPECT_FALSE(h.logContains("(button 100)"));
    EXPECT_FALSE(h.director().isInTransition() || h.director().hasPendingScene());
    h.touchUpDesign(action, 1);
    h.step(2);
    EXPECT_TRUE(status()->isActionMode);
    EXPECT_TRUE(wentTo(Menu::kAction));
}

TEST_F(MenuTest, EveryGameButtonEitherOpensItsScreenOrIsRefusedWithALogLine) {
    for (int tag : {Menu::kClassic, Menu::kAction, Menu::kHexa, Menu::kBurster, Menu::k1010}) {
        openMenu();
        h.clearLog();
        KaButton* b = button(tag);
        ASSERT_TRUE(b) << tag;
        tapAndSettle(centreOf(b));  // every game button is drawn at its centre
        EXPECT_TRUE(wentTo(tag)) << tag;
        EXPECT_EQ(h.playedEffects().back(), "Sound/button_click_01.wav");
        h.step(30);
        EXPECT_NE(screenTag(), 0) << "a screen runs after button " << tag;
    }
}

TEST_F(MenuTest, ServiceButtonsSendTheirCommandsAndNavigate) {
    openMenu();
    tapAndSettle(centreOf(button(Menu::kRanking)));
    EXPECT_EQ(bridge.count("KA_ShowGameCenter", ""), 1);
    engine::KeyDispatcher::instance().keyDown("escape");  // the rankings close
    tapAndSettle(centreOf(button(Menu::kAchieve)));
    EXPECT_EQ(bridge.count("KA_ShowAchievement", ""), 1);
    engine::KeyDispatcher::instance().keyDown("escape");

    tapAndSettle(centreOf(button(Menu::kOption)));
    EXPECT_TRUE(stepUntilScreen(kSceneOption));
    EXPECT_EQ(status()->currentScene, kSceneOption);

    openMenu();
    tapAndSettle(centreOf(button(Menu::kHelp)));
    EXPECT_TRUE(stepUntilScreen(kSceneHelp));
}

TEST_F(MenuTest, BottomBannerOpensTheBannerLink) {
    status()->bannerLinkUrl = "https://example.org/store";
    openMenu();
    h.tap({320, 955});  // window pixels: the bottom edge of a 640 × 960 window
    h.step(2);
    EXPECT_EQ(bridge.count("openURL", "https://example.org/store"), 1);
}

TEST_F(MenuTest, CrossBannerBlocksTheMenuUntilClosed) {
    placeBanner(300, 200);
    Menu* m = openMenu();
    KaButton* banner = button(Menu::kCrossBanner);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(status()->crossBannerShown);
    EXPECT_FALSE(m->menuActive);
    auto* close = dynamic_cast<KaButton*>(banner->getChildByTag(Menu::kCrossBannerClose));
    ASSERT_TRUE(close);
    // The close button sits on the banner's top-right corner.
    EXPECT_FLOAT_EQ(close->getPositionX(), banner->getContentSize().width);
    EXPECT_FLOAT_EQ(close->getPositionY(), banner->getContentSize().height);

    // A mode button outside the banner does nothing while it shows.
    status()->isActionMode = false;
    const auto outside = drawnPointOutside(button(Menu::kAction), banner->boundingBox());
    ASSERT_TRUE(outside);
    tapAndSettle(*outside);
    EXPECT_TRUE(h.logContains("sender is null"));
    EXPECT_FALSE(status()->isActionMode);
    EXPECT_FALSE(wentTo(Menu::kAction));
    EXPECT_EQ(screenTag(), kSceneMenu);

    // The banner itself opens the promoted game and stays.
    tapAndSettle(banner->getPosition());
    EXPECT_EQ(bridge.count("openURL", "https://example.org/game"), 1);
    EXPECT_TRUE(button(Menu::kCrossBanner));

    // Its close button takes it away and the menu works again.
    const engine::Vec2 closeWorld = close->convertToWorldSpace(
        engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    h.tap({closeWorld.x, h.window().height - closeWorld.y});
    h.step(2);
    EXPECT_FALSE(button(Menu::kCrossBanner));
    EXPECT_TRUE(m->menuActive);
    h.clearLog();
    tapAndSettle(centreOf(button(Menu::kRanking)));
    EXPECT_EQ(bridge.count("KA_ShowGameCenter", ""), 1);
    EXPECT_FALSE(h.logContains("sender is null"));
}

TEST_F(MenuTest, CrossBannerShowsOnceByItselfAndAgainOnMore) {
    placeBanner();
    openMenu();
    ASSERT_TRUE(button(Menu::kCrossBanner));
    Menu* m = openMenu();  // a return to the menu: not again by itself
    EXPECT_FALSE(button(Menu::kCrossBanner));
    EXPECT_TRUE(m->menuActive);
    tapAndSettle(centreOf(button(Menu::kMore)));
    EXPECT_TRUE(button(Menu::kCrossBanner));
    EXPECT_FALSE(m->menuActive);
}

TEST_F(MenuTest, TheBannerNeverStacksOnItself) {
    placeBanner();
    Menu* m = openMenu();
    status()->crossBannerShown = false;  // as after a long stay in the background
    m->createCrossBanner(false);
    m->createCrossBanner(true);
    EXPECT_EQ(harness::Harness::findAllByTag(m->designRoot, Menu::kCrossBanner).size(), 1u);
    EXPECT_TRUE(status()->crossBannerShown);
    EXPECT_FALSE(m->menuActive);
}

TEST_F(MenuTest, NoBannerWithoutAnImageThatLoads) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", ""},
        {"not an image", "<html>gateway error</html>"},
    };
    for (const Case& c : cases) {
        const std::string path = h.writableDir() + "/banner_case.png";
        std::filesystem::remove(path);
        if (!c.bytes.empty()) testpng::writeFile(path, c.bytes);
        status()->promotion->imagePath = path;
        status()->crossBannerShown = false;
        Menu* m = openMenu();
        EXPECT_FALSE(button(Menu::kCrossBanner)) << c.name;
        EXPECT_TRUE(m->menuActive) << c.name;
        tapAndSettle(centreOf(button(Menu::kMore)));
        EXPECT_FALSE(button(Menu::kCrossBanner)) << c.name;
        EXPECT_TRUE(m->menuActive) << c.name;
    }
}

TEST_F(MenuTest, AHugeBannerIsFittedSoItsCloseButtonStaysOnScreen) {
    placeBanner(1600, 2400);
    openMenu();
    KaButton* banner = button(Menu::kCrossBanner);
    ASSERT_TRUE(banner);
    const engine::Rect box = banner->boundingBox();
    EXPECT_GE(box.getMinX(), 0);
    EXPECT_LE(box.getMaxX(), 640);
    EXPECT_GE(box.getMinY(), 0);
    EXPECT_LE(box.getMaxY(), 960);
    auto* close = dynamic_cast<KaButton*>(banner->getChildByTag(Menu::kCrossBannerClose));
    ASSERT_TRUE(close);
    const engine::Vec2 corner = close->convertToWorldSpace(
        engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    EXPECT_LE(corner.x, 640);
    EXPECT_LE(corner.y, 960);
    h.tap({corner.x, h.window().height - corner.y});
    h.step(2);
    EXPECT_FALSE(button(Menu::kCrossBanner));
}

}  // namespace
