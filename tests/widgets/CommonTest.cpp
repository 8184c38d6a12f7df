// Base layer: the two frames on several window shapes, the image-name rule, gated sounds, the hit
// test, the clock, scene changes, delayed calls, the banner and the screen factories.
#include "Common.h"
#include "FakeHostServices.h"
#include "KaButton.h"
#include "WidgetSupport.h"

#include "GameStatus.h"

#include <engine/Audio.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Transition.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace widgets_test;
using engine::Vec2;

namespace {

// Exercises the base layer through two tiny screens: one records that its init ran and counts the
// calls it gets, the other fails its init. Most tests create a screen for a window of known size
// and read its two frames, designRoot, which is scaled to fit, and screenRoot, which stays at
// scale 1. Tests of delayed calls, taps and scene changes first put the screen in a running scene
// and then step frames, because these effects arrive on a later frame. Sounds, bridge messages and
// opened links are read back from what the test set-up recorded.
class Probe : public CommonScreen<Probe, 4242> {
public:
    bool init() override {
        // The base init builds the frames, so it goes first; built turns true only when it
        // succeeded.
        if (!Common::init()) return false;
        built = true;
        return true;
    }
    void fire() { ++fired; }
    bool built = false;
    int fired = 0;
};

// Its init fails, which makes create() return null and lets a test see what scene() does without a
// layer.
class Broken : public CommonScreen<Broken, 4343> {
public:
    bool init() override { return false; }
};

}  // namespace

class CommonTest : public WidgetTest {};

// The scale is the smaller of width / 640 and height / 960. For 720x1280 that is min(1.125, 1.333)
// = 1.125; the frame is then 960 * 1.125 = 1080 high, which leaves 100 points at each end.
TEST_F(CommonTest, DesignFrameFitsEveryWindowShape) {
    struct Case {
        float w, h;
        float scale;
        engine::Rect frame;  // the design frame on the window (centred on integer halves)
    };
    const std::vector<Case> cases = {
        {640, 960, 1.0f, {0, 0, 640, 960}},
        {720, 1280, 1.125f, {0, 100, 720, 1080}},  // width-bound: 100-point bands above and below
        {1280, 720, 0.75f, {400, 0, 480, 720}},    // height-bound: bands left and right
        {320, 480, 0.5f, {0, 0, 320, 480}},
        {641, 961, 961.0f / 960, {320 - 320 * 961.0f / 960, -0.5f, 640 * 961.0f / 960, 961}},  // (320, 480)
    };
    for (const Case& c : cases) {
        // The window comes first, because a layer works out its scale and frames while it is
        // created.
        boot(c.w, c.h);
        Probe* layer = Probe::create();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(layer->screenWidth, int(c.w));
        EXPECT_EQ(layer->screenHeight, int(c.h));
        EXPECT_EQ(layer->designWidth, 640);
        EXPECT_EQ(layer->designHeight, 960);
        // The centre is half the window cut down to whole numbers. 641x961 gives (320, 480), so a
        // frame 961 high starts at 480 - 480.5 = -0.5.
        EXPECT_EQ(layer->designRoot->getPosition(), Vec2(float(int(c.w) / 2), float(int(c.h) / 2)));
        EXPECT_EQ(layer->designRoot->getContentSize(), engine::Size(640, 960));
        const engine::Rect box = layer->designRoot->boundingBox();
        EXPECT_NEAR(box.origin.x, c.frame.origin.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(box.origin.y, c.frame.origin.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(box.size.width, c.frame.size.width, 1e-3);
        EXPECT_NEAR(box.size.height, c.frame.size.height, 1e-3);
        EXPECT_EQ(layer->screenRoot->getContentSize(), engine::Size(c.w, c.h));
        // Both frames share one centre, but screenRoot keeps scale 1, so its units are window
        // points on every shape.
        EXPECT_EQ(layer->screenRoot->getPosition(), layer->designRoot->getPosition());
        EXPECT_EQ(layer->screenRoot->getScale(), 1.0f);
    }
}

TEST_F(CommonTest, LayerIsOpaqueBlackWithTheFramesAsChildren) {
    boot(720, 1280);
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the previous sink goes back right after
    // the creation, before an assertion can leave the test.
    engine::LogSink previous = engine::setLogSink(
        [&](engine::LogPriority, std::string_view, std::string_view m) { lines.emplace_back(m); });
    Probe* layer = Probe::create();
    engine::setLogSink(previous);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->built);
    EXPECT_EQ(layer->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(layer->getContentSize(), engine::Size(720, 1280));
    EXPECT_EQ(layer->getChildByTag(Common::kDesignRootTag), layer->designRoot);
    EXPECT_EQ(layer->designRoot->getZOrder(), 100);
    // One above designRoot, so what hangs on screenRoot, such as the banner, is drawn over the
    // game.
    EXPECT_EQ(layer->screenRoot->getZOrder(), 101);
    EXPECT_EQ(layer->screenRoot->getParent(), layer);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "screen : 720.000000 1280.000000"), lines.end());
    EXPECT_FLOAT_EQ(engine::Audio::instance().getEffectsVolume(), 1.0f);
}

TEST_F(CommonTest, WithoutApplyScaleTheFrameKeepsScaleOne) {
    boot(720, 1280);
    Probe* layer = Probe::create();
    ASSERT_NE(layer, nullptr);
    // Init left a design frame at scale 1.125; emptying the layer first leaves just what the next
    // call sets up.
    layer->removeAllChildren();
    layer->setScreenSizeScale(false);
    // The factor is still worked out for the window; false only keeps it off the frame.
    EXPECT_FLOAT_EQ(layer->scale, 1.125f);
    EXPECT_EQ(layer->designRoot->getScale(), 1.0f);
}

TEST_F(CommonTest, SceneHoldsTheLayerUnderTheScreensTag) {
    engine::Scene* scene = Probe::scene();
    ASSERT_NE(scene, nullptr);
    auto* layer = dynamic_cast<Probe*>(scene->getChildByTag(4242));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->built);
    EXPECT_EQ(Probe::kTag, 4242);

    // A failed init yields no layer, yet scene() still returns a scene. Callers get an empty
    // scene, not null, so a null check on the scene does not reveal the failure.
    EXPECT_EQ(Broken::create(), nullptr);
    engine::Scene* empty = Broken::scene();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
}

// Coordinates of a 320 x 480 layout are doubled onto the 640 x 960 frame, so its middle (160, 240)
// lands on (320, 480).
TEST_F(CommonTest, DesignPointAndSizeDouble) {
    EXPECT_EQ(Common::designPoint(160, 240), Vec2(320, 480));
    EXPECT_EQ(Common::designPoint(-1.5f, 0), Vec2(-3, 0));
    EXPECT_EQ(Common::designSize(320, 480), engine::Size(640, 960));
}

// The suffix goes before the first dot of directory and name joined, or at the end when there is
// no dot. It does not look for the extension, so a dot in the directory draws the suffix away from
// the file name.
TEST_F(CommonTest, ImageNameRule) {
    struct Case {
        const char* name;
        const char* directory;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"bt_help.png", "Images/", "Images/bt_help-hd.png"},
        {"home.jpg", "Images/", "Images/home-hd.jpg"},
        {"a.b.png", "Images/", "Images/a-hd.b.png"},  // first dot only
        {"noext", "Images/", "Images/noext-hd"},
        {"x.png", "", "x-hd.png"},
        {"logo.png", "CI/", "CI/logo-hd.png"},
        {"tile.png", "./1010/", "-hd./1010/tile.png"},  // the first dot of the whole path
    };
    for (const Case& c : cases) EXPECT_EQ(Common::addImageSuffix(c.name, c.directory), c.expected) << c.name;
    // Without a directory argument the name is taken from Images/.
    EXPECT_EQ(Common::addImageSuffix("bt_more.png"), "Images/bt_more-hd.png");
}

// The switch is read at each call. A sound asked for while it is off is dropped and not played
// later, so the list goes straight from the first click to the other sound.
TEST_F(CommonTest, PlaySoundFollowsTheEffectsSwitch) {
    Common::playSound("Sound/button_click_01.wav");
    GameStatus::getInstance()->effectSoundOn = false;
    Common::playSound("Sound/button_click_01.wav");
    GameStatus::getInstance()->effectSoundOn = true;
    Common::playSound("Sound/other.wav");
    EXPECT_EQ(h().playedEffects(),
              (std::vector<std::string>{"Sound/button_click_01.wav", "Sound/other.wav"}));
}

// The rectangle comes from position, anchor and content size: the left edge is 200 - 0.25 * 100 =
// 175. A point exactly on an edge misses, so two sprites that share an edge do not both take a
// touch on it.
TEST_F(CommonTest, HitTestIsStrictAndIgnoresScale) {
    engine::Sprite* s = engine::Sprite::create();
    s->setContentSize(engine::Size(100, 50));
    s->setAnchorPoint(Vec2(0.25f, 0.5f));
    s->setPosition(200, 100);  // left 175, bottom 75, right 275, top 125
    // Drawn at three times its size the sprite reaches from x = 125 to 425, so the point (300,
    // 100) tells the scaled rectangle from the unscaled one.
    s->setScale(3);
    struct Case {
        Vec2 p;
        bool hit;
    };
    const std::vector<Case> cases = {
        {{200, 100}, true},  {{175.01f, 75.01f}, true}, {{274.9f, 124.9f}, true},
        {{175, 100}, false}, {{275, 100}, false},       {{200, 75}, false},
        {{200, 125}, false}, {{300, 100}, false},  // inside the scaled sprite, outside the unscaled rectangle
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::isTouchSpriteTouchPoint(s, c.p), c.hit) << c.p.x << "," << c.p.y;
    // A null sprite counts as a miss.
    EXPECT_FALSE(Common::isTouchSpriteTouchPoint(nullptr, Vec2(0, 0)));
}

// Today's epoch milliseconds need more than a float's 24 bits: the differences must still come out
// exact to the millisecond and below.
TEST_F(CommonTest, CurrentTimeDifferencesAreExact) {
    const double t0 = Common::getCurrentTime();
    EXPECT_DOUBLE_EQ(t0, double(h().clock().microseconds()) / 1000.0);
    EXPECT_GT(t0, double(1u << 24) * 1000) << "far beyond what a float holds to the millisecond";
    advanceClockMs(1);
    EXPECT_DOUBLE_EQ(Common::getCurrentTime() - t0, 1.0);
    advanceClockMs(16);
    // Measured from t0 again, so the two steps add up: 1 + 16 = 17.
    EXPECT_DOUBLE_EQ(Common::getCurrentTime() - t0, 17.0);
    // The start ends in 250 microseconds, so both readings carry a fraction of a millisecond: .25
    // before and .75 after the step of 1500 microseconds. A double holds both exactly, and the
    // difference is 1.5.
    engine::ManualClock fine(1'766'000'000'000'250);
    engine::setClock(&fine);
    const double a = Common::getCurrentTime();
    fine.advanceMicroseconds(1500);
    EXPECT_DOUBLE_EQ(Common::getCurrentTime() - a, 1.5);
    // The clock fine is a local variable, so the harness clock must be back in place before the
    // test returns, or the engine would keep a pointer to a dead object.
    engine::setClock(&h().clock());
}

TEST_F(CommonTest, RecordsFileLivesInTheWritableDirectory) {
    std::string dir = h().writableDir();
    // The directory may come with or without its closing slash; the expected path needs exactly
    // one. back() requires that the directory is not empty.
    if (dir.back() != '/') dir += '/';
    EXPECT_EQ(Common::documentDirFilePath(), dir + "gamedata.plist");
}

TEST_F(CommonTest, DelayCallRunsAfterTheDelayInTicks) {
    engine::Scene* scene = engine::Scene::create();
    Probe* layer = Probe::create();
    scene->addChild(layer);
    // The layer has to be in the running scene, or its delayed call gets no ticks.
    runScene(scene);
    layer->delayCall(0.5f, &Probe::fire);
    // Half a second is 30 frames at 60 a second, so after 29 the call is still one frame away.
    stepFrames(29);
    EXPECT_EQ(layer->fired, 0);
    stepFrames(1);
    EXPECT_EQ(layer->fired, 1);
    // Twice the delay again, to show that the call is made once and does not repeat.
    stepFrames(60);
    EXPECT_EQ(layer->fired, 1);
}

TEST_F(CommonTest, RemoveSpriteTakesTheNodeAndItsChildren) {
    engine::Scene* scene = engine::Scene::create();
    Probe* layer = Probe::create();
    scene->addChild(layer);
    runScene(scene);
    // The references keep both nodes alive after they leave the tree, so that their parents and
    // actions can still be read.
    engine::RefPtr<engine::Sprite> effect(engine::Sprite::create());
    engine::RefPtr<engine::Sprite> spark(engine::Sprite::create());
    effect->addChild(spark.get());
    layer->designRoot->addChild(effect.get());
    // Lasts a second, far beyond the frames stepped below, so it can only have ended through the
    // clean-up.
    spark->runAction(engine::MoveBy::create(1, Vec2(10, 0)));
    // The usual use: the last step of a sequence on the node itself.
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                               engine::CallFuncN::create(layer, &Common::removeSprite)));
    // The delay of 0.1 s takes six frames; the seventh leaves room for the call at the end of the
    // sequence.
    stepFrames(7);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(spark->getParent(), nullptr);
    EXPECT_EQ(spark->numberOfRunningActions(), 0u) << "children are cleaned up";
    layer->removeSprite(effect.get());  // no parent: harmless
}

TEST_F(CommonTest, SceneChangesUseTheirTransitions) {
    engine::Scene* first = engine::Scene::create();
    Probe* layer = Probe::create();
    first->addChild(layer);
    runScene(first);

    engine::Scene* next = engine::Scene::create();
    layer->replaceFadeScene(nullptr, next);
    // The change takes effect on the next frame, and from then on the transition itself is the
    // running scene.
    stepFrames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);
    EXPECT_EQ(fade->getInScene(), next);
    // 0.3 s is 18 frames, so 20 carry the fade past its end and the new scene takes over.
    stepFrames(20);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), next);

    // The first layer belongs to the scene just left, so the slide starts from a new layer in the
    // scene now shown.
    Probe* second = Probe::create();
    next->addChild(second);
    engine::Scene* third = engine::Scene::create();
    second->replaceSlideScene(second, third);
    stepFrames(1);
    auto* slide = dynamic_cast<engine::TransitionMoveInR*>(engine::Director::instance().getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.3f);
    stepFrames(20);
    EXPECT_EQ(engine::Director::instance().getRunningScene(), third);
}

// The banner spans the window's bottom edge and opens the link with a click.
TEST_F(CommonTest, SpansTheBottomEdgeAndClicks) {
    boot(720, 1280);
    const std::string assets = scratchDir("banner-assets");
    std::filesystem::create_directories(assets + "Images");
    Image art(320, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 320; ++x) art.set(x, y, 250, 200, 0, 255);
    ASSERT_TRUE(writePng(assets + "Images/banner.png", art.width, art.height, art.rgba));
    engine::FileUtils::instance().setAssetRoot(assets);

    engine::Scene* scene = engine::Scene::create();
    Probe* layer = Probe::create();
    scene->addChild(layer);
    layer->setLocalBanner(layer, &Probe::fire);
    ASSERT_EQ(layer->screenRoot->getChildrenCount(), 1u);
    auto* banner = dynamic_cast<KaButton*>(layer->screenRoot->getChildren()[0]);
    ASSERT_NE(banner, nullptr);
    // The picture is 320 wide and must fill 720, which gives a scale of 2.25 and a height of 50 *
    // 2.25 = 112.5.
    EXPECT_FLOAT_EQ(banner->getScale(), 720.0f / 320);
    // Anchored at the middle of its lower edge, the banner grows upwards and to both sides, so no
    // scale lifts it off the bottom.
    EXPECT_EQ(banner->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(banner->getPosition(), Vec2(360, 0));
    EXPECT_EQ(banner->getButtonType(), KaButton::kTypeTint);
    runScene(scene);

    // screenRoot is centred on the window, so its space is the window's: the banner covers
    // 0..720 × 0..112.5.
    tap(1, Vec2(700, 100));
    // The button's call-back is deferred, so the count is read a frame after the tap.
    stepFrames(1);
    EXPECT_EQ(layer->fired, 1);
    tap(2, Vec2(700, 120));
    stepFrames(1);
    // A height of 120 lies above the banner's top at 112.5, so the count stays at 1.
    EXPECT_EQ(layer->fired, 1);
}

// On a window wider than the design frame's shape the banner spans the frame, not the window, so
// that it stays as low as it is on a phone and leaves the bottom of the game visible.
TEST_F(CommonTest, BannerNeverWiderThanTheDesignFrame) {
    const std::string assets = scratchDir("banner-width-assets");
    std::filesystem::create_directories(assets + "Images");
    // Left unpainted, because only its width of 320 matters here.
    Image art(320, 50);
    ASSERT_TRUE(writePng(assets + "Images/banner.png", art.width, art.height, art.rgba));
    struct Case {
        float w, h, bannerWidth;
    };
    // The expected width is the smaller of the window's width and 640 times the design scale. For
    // 1280x720 the scale is 0.75 and the frame 480 wide; for 480x960 the scale is also 0.75, and
    // 480 is the whole window.
    const Case cases[] = {
        {640, 960, 640},    // the design shape: the whole window
        {720, 1280, 720},   // taller: the whole window
        {480, 960, 480},    // narrower: the whole window
        {1280, 720, 480},   // wide: the frame is 480 wide
        {1920, 1080, 720},  // full screen on a wide monitor
        {960, 960, 640},    // square: the frame is 640 wide
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        boot(c.w, c.h);
        // The asset root has to be in place before setLocalBanner needs the picture.
        engine::FileUtils::instance().setAssetRoot(assets);
        Probe* layer = Probe::create();
        layer->setLocalBanner(layer, &Probe::fire);
        ASSERT_EQ(layer->screenRoot->getChildrenCount(), 1u);
        engine::Node* banner = layer->screenRoot->getChildren()[0];
        // The scale times the picture's own width is the width shown on the window.
        EXPECT_FLOAT_EQ(banner->getScale() * 320, c.bannerWidth);
        EXPECT_EQ(banner->getPosition(), Vec2(float(int(c.w) / 2), 0)) << "centred on the bottom edge";
    }
}

TEST_F(CommonTest, MoveToLinkPlaysTheClickWhenEffectsAreOn) {
    FakeHostServices windowed;  // a run with a window: the browser may be started
    windowed.headless = false;
    Probe* layer = Probe::create();
    GameStatus::getInstance()->bannerLinkUrl = "https://example.org/game";
    layer->moveToLink();
    EXPECT_EQ(h().playedEffects(), std::vector<std::string>{"Sound/button_click_01.wav"});
    // The link goes out twice, as a bridge message and to the host's browser.
    EXPECT_TRUE(bridge().sent("openURL", "https://example.org/game"));
    EXPECT_EQ(openedLinks, std::vector<std::string>{"https://example.org/game"});
    GameStatus::getInstance()->effectSoundOn = false;
    layer->moveToLink();
    // The list of played sounds keeps growing over a test, so a size still at 1 means the second
    // call added none.
    EXPECT_EQ(h().playedEffects().size(), 1u) << "silent with effects off";
    EXPECT_EQ(openedLinks.size(), 2u) << "the link still opens";
}
