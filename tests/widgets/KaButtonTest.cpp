// Push button: touch sequences, the touch gate, the pixel-exact test on real overlapping images,
// list buttons, deferred call-backs and the pressed looks.
#include "Common.h"
#include "KaButton.h"
#include "KaScrollView.h"
#include "WidgetSupport.h"

#include "GameStatus.h"
#include "KaUtil.h"

#include <engine/Director.h>
#include <engine/Layer.h>
#include <engine/Scene.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture.h>
#include <engine/TextureCache.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace widgets_test;
using engine::Vec2;

namespace {

// The screen layer that owns the buttons and receives their call-backs.
class Screen : public engine::Layer {
public:
    static Screen* create() { return engine::autoreleased(new Screen()); }
    void onClick(engine::Ref* sender) { senders.push_back(static_cast<engine::Node*>(sender)->getTag()); }
    void onPlain() { ++plainCalls; }
    std::vector<int> senders;
    int plainCalls = 0;
};

// Images written as real PNG files for every test.
class ButtonTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        dir = h().writableDir() + "/";
        // 40 × 40, not symmetric top to bottom nor left to right: the top half is solid, and so is
        // a band of 8 columns on the left; the rest (bottom right) is transparent.
        Image shape(40, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (y < 20 || x < 8) shape.set(x, y, 200, 40, 40, 255);
        ASSERT_TRUE(writePng(dir + "shape.png", shape.width, shape.height, shape.rgba));
        Image block(60, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) block.set(x, y, 40, 40, 200, 255);
        ASSERT_TRUE(writePng(dir + "block.png", block.width, block.height, block.rgba));
        Image pressed(60, 60);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) pressed.set(x, y, 20, 20, 100, 255);
        ASSERT_TRUE(writePng(dir + "block_on.png", pressed.width, pressed.height, pressed.rgba));

        scene = engine::Scene::create();
        screen = Screen::create();
        scene->addChild(screen);
    }

    KaButton* senderButton(Vec2 at, int tag, int32_t type = KaButton::kTypeImage, bool inScroll = false,
                           KaScrollView* view = nullptr, engine::Node* parent = nullptr) {
        KaButton* b = KaButton::create(screen, dir + "block.png", dir + "block_on.png", &Screen::onClick,
                                       type, inScroll, view);
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        b->setTag(tag);
        (parent ? parent : screen)->addChild(b);
        return b;
    }

    KaButton* plainButton(Vec2 at, int tag) {
        KaButton* b = KaButton::create(screen, dir + "block.png", dir + "block_on.png", &Screen::onPlain,
                                       KaButton::kTypeImage);
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        b->setTag(tag);
        screen->addChild(b);
        return b;
    }

    void start() { runScene(scene); }


    std::string dir;
    engine::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

const std::string& textureOf(const KaButton* b) { return b->getTexture()->getPath(); }

}  // namespace

TEST_F(ButtonTest, FactoryRefusesAMissingImageAndSetsDefaults) {
    EXPECT_EQ(KaButton::create(screen, dir + "missing.png", "", &Screen::onClick, KaButton::kTypeTint),
              nullptr);
    KaButton* b = senderButton(Vec2(100, 100), 7);
    EXPECT_TRUE(b->getEnable());
    EXPECT_FALSE(b->getIgnoreTransparent());
    EXPECT_FALSE(b->getInPopup());
    EXPECT_EQ(b->getTouchPriority(), 0);
    EXPECT_TRUE(b->isSwallowing());
    KaButton* list = senderButton(Vec2(300, 100), 8, KaButton::kTypeImage, true);
    EXPECT_FALSE(list->isSwallowing());
    EXPECT_EQ(b->getContentSize(), engine::Size(60, 60));
}

// Touch sequences on one swallowing button centred at (200, 300), 60 × 60 (170..230, 270..330).
TEST_F(ButtonTest, TouchSequencesOnASwallowingButton) {
    struct Case {
        const char* what;
        Vec2 begin;
        std::vector<Vec2> path;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"tap in the middle", {200, 300}, {}, true},
        {"slide off and back before lifting", {200, 300}, {{400, 300}, {205, 305}}, true},
        {"slide off and lift outside", {200, 300}, {{400, 300}}, false},
        {"long travel inside the button", {175, 275}, {{225, 325}}, true},
        {"left edge is not a hit", {170, 300}, {}, false},
        {"top edge is not a hit", {200, 330}, {}, false},
        {"just inside the right edge", {229.5f, 300}, {}, true},
        {"begins outside, slides in", {100, 300}, {{200, 300}}, false},
    };
    senderButton(Vec2(200, 300), 5);
    start();
    int id = 1;
    for (const Case& c : cases) {
        screen->senders.clear();
        tap(id++, c.begin, c.path);
        stepFrames(1);
        EXPECT_EQ(screen->senders.size(), c.clicks ? 1u : 0u) << c.what;
        if (c.clicks && !screen->senders.empty()) {
            EXPECT_EQ(screen->senders[0], 5) << c.what;
        }
        EXPECT_EQ(KaUtil::getInstance()->touchGate(), KaUtil::kGateOpen) << c.what;
    }
}

TEST_F(ButtonTest, ScaledButtonUsesItsScaledRectangle) {
    KaButton* b = senderButton(Vec2(200, 300), 5);
    b->setScale(2);  // 120 × 120: 140..260
    start();
    tap(1, Vec2(250, 300));
    stepFrames(1);
    EXPECT_EQ(screen->senders.size(), 1u);
    EXPECT_TRUE(b->isTouchedButton(Vec2(259, 359)));
    EXPECT_FALSE(b->isTouchedButton(Vec2(260, 300)));
}

// A list button tolerates 5 points of travel in either axis; more cancels the click even when the
// finger comes back to where it started.
TEST_F(ButtonTest, ListButtonCancelsAfterMoreThanFivePoints) {
    struct Case {
        Vec2 offset;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {{5, 0}, true},  {{6, 0}, false},     {{0, 5}, true}, {{0, -6}, false},
        {{-5, 5}, true}, {{-5.5f, 0}, false}, {{0, 0}, true},
    };
    senderButton(Vec2(300, 300), 9, KaButton::kTypeImage, true);
    start();
    int id = 1;
    for (const Case& c : cases) {
        screen->senders.clear();
        const Vec2 start(300, 300);
        tap(id++, start, {start + c.offset, start});
        stepFrames(1);
        EXPECT_EQ(screen->senders.size(), c.clicks ? 1u : 0u) << c.offset.x << "," << c.offset.y;
    }
}

TEST_F(ButtonTest, SwallowingButtonIgnoresTravel) {
    senderButton(Vec2(300, 300), 9);
    start();
    tap(1, Vec2(300, 300), {Vec2(320, 320), Vec2(300, 300)});
    stepFrames(1);
    EXPECT_EQ(screen->senders.size(), 1u);
}

// Pressed look of an image button appears at the next action step and follows the finger.
TEST_F(ButtonTest, ImageButtonShowsPressedImageWhileHeld) {
    KaButton* b = senderButton(Vec2(200, 300), 5);
    start();
    ASSERT_NE(b->getTexture(), nullptr);
    EXPECT_NE(textureOf(b).find("block.png"), std::string::npos);
    touchBegin(1, Vec2(200, 300));
    EXPECT_NE(textureOf(b).find("block.png"), std::string::npos)
        << "look changes only at the next action step";
    stepFrames(1);
    EXPECT_NE(textureOf(b).find("block_on.png"), std::string::npos);
    touchMove(1, Vec2(400, 300));
    EXPECT_NE(textureOf(b).find("block.png"), std::string::npos);
    touchMove(1, Vec2(200, 300));
    EXPECT_NE(textureOf(b).find("block_on.png"), std::string::npos);
    touchEnd(1, Vec2(200, 300));
    EXPECT_NE(textureOf(b).find("block.png"), std::string::npos);
}

TEST_F(ButtonTest, TintButtonDarkensItselfAndItsSpriteChildren) {
    KaButton* b = senderButton(Vec2(200, 300), 5, KaButton::kTypeTint);
    engine::Sprite* icon = engine::Sprite::create();
    engine::Node* plain = engine::Node::create();
    b->addChild(icon);
    b->addChild(plain);
    start();
    touchBegin(1, Vec2(200, 300));
    stepFrames(1);
    EXPECT_EQ(b->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(icon->getColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(plain->getColor(), engine::Color3B(255, 255, 255));
    touchEnd(1, Vec2(200, 300));
    EXPECT_EQ(b->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(icon->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(ButtonTest, CancelledTouchReleasesTheLookWithoutClick) {
    KaButton* b = senderButton(Vec2(200, 300), 5, KaButton::kTypeTint);
    start();
    touchBegin(1, Vec2(200, 300));
    stepFrames(1);
    touchCancel(1, Vec2(200, 300));
    stepFrames(2);
    EXPECT_EQ(b->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_TRUE(screen->senders.empty());
    EXPECT_EQ(KaUtil::getInstance()->touchGate(), KaUtil::kGateOpen);
}

TEST_F(ButtonTest, DisabledAndGlobalSwitch) {
    KaButton* normal = senderButton(Vec2(100, 300), 1);
    KaButton* popup = senderButton(Vec2(300, 300), 2);
    popup->setInPopup(true);
    start();

    normal->setEnable(false);
    EXPECT_EQ(normal->getColor(), engine::Color3B(96, 96, 96));
    tap(1, Vec2(100, 300));
    stepFrames(1);
    EXPECT_TRUE(screen->senders.empty());
    normal->setEnable(true);
    EXPECT_EQ(normal->getColor(), engine::Color3B(255, 255, 255));

    GameStatus::getInstance()->buttonsEnabled = false;
    tap(2, Vec2(100, 300));
    tap(3, Vec2(300, 300));
    stepFrames(1);
    EXPECT_EQ(screen->senders, std::vector<int>{2}) << "only the popup button ignores the switch";
}

// The gate: while a priority-1 button is held, a priority-0 button refuses a second finger and
// another priority-1 button may still start; the release opens the gate again.
TEST_F(ButtonTest, TouchGateRefusesLowerPriorityWhileHigherIsHeld) {
    KaButton* high = senderButton(Vec2(100, 100), 1);
    KaButton* low = senderButton(Vec2(400, 100), 2);
    KaButton* high2 = senderButton(Vec2(400, 500), 3);
    high->setTouchPriority(1);
    high2->setTouchPriority(1);
    start();

    touchBegin(1, Vec2(100, 100));
    EXPECT_EQ(KaUtil::getInstance()->touchGate(), 1);
    touchBegin(2, Vec2(400, 100));
    stepFrames(1);
    EXPECT_NE(textureOf(low).find("block.png"), std::string::npos) << "refused: no pressed look";
    touchEnd(2, Vec2(400, 100));
    stepFrames(1);
    EXPECT_TRUE(screen->senders.empty());

    touchBegin(3, Vec2(400, 500));
    stepFrames(1);
    EXPECT_NE(textureOf(high2).find("block_on.png"), std::string::npos) << "equal priority may start";
    touchEnd(3, Vec2(400, 500));
    touchEnd(1, Vec2(100, 100));
    stepFrames(1);
    std::sort(screen->senders.begin(), screen->senders.end());
    EXPECT_EQ(screen->senders, (std::vector<int>{1, 3}));
    EXPECT_EQ(KaUtil::getInstance()->touchGate(), KaUtil::kGateOpen);

    tap(4, Vec2(400, 100));
    stepFrames(1);
    EXPECT_EQ(screen->senders.back(), 2) << "the gate is open again after the release";
}

// Two real overlapping images: a shaped button (40 × 40 at (200, 300): 180..220 × 280..320) over a
// solid block (60 × 60, 170..230 × 270..330). The shaped one registers last, so the dispatch asks
// it first; with the pixel test a touch on its transparent part goes on to the block.
TEST_F(ButtonTest, PixelTestPassesTransparentTouchesToTheButtonUnderneath) {
    KaButton* block = senderButton(Vec2(200, 300), 100);
    KaButton* shape = KaButton::create(screen, dir + "shape.png", "", &Screen::onClick, KaButton::kTypeTint);
    ASSERT_NE(shape, nullptr);
    shape->setPosition(200, 300);
    shape->setTag(101);
    shape->setIgnoreTransparent(true);
    shape->setTouchPriority(1);
    screen->addChild(shape);
    (void)block;
    start();

    struct Case {
        const char* what;
        Vec2 at;
        int pressed;
    };
    const std::vector<Case> cases = {
        {"top right: solid in the image's top rows", {215, 315}, 101},
        {"bottom right: transparent", {215, 285}, 100},
        {"bottom left band: solid", {183, 285}, 101},
        {"top left: solid", {183, 315}, 101},
        {"just above the middle: solid (row 19 from the top)", {215, 300.5f}, 101},
        {"just below the middle: transparent (row 20 from the top)", {215, 299.5f}, 100},
        {"outside the shape, inside the block", {225, 325}, 100},
        {"on the shape's edge: no hit on it", {180, 315}, 100},
    };
    int id = 1;
    for (const Case& c : cases) {
        screen->senders.clear();
        tap(id++, c.at);
        stepFrames(1);
        ASSERT_EQ(screen->senders.size(), 1u) << c.what;
        EXPECT_EQ(screen->senders[0], c.pressed) << c.what;
        EXPECT_EQ(KaUtil::getInstance()->touchGate(), KaUtil::kGateOpen) << c.what;
    }
}

TEST_F(ButtonTest, PixelTestReadsThePixelUnderTheFinger) {
    KaButton* shape = KaButton::create(screen, dir + "shape.png", "", &Screen::onClick, KaButton::kTypeTint);
    ASSERT_NE(shape, nullptr);
    shape->setPosition(200, 300);
    screen->addChild(shape);
    start();
    // World → button space: origin at its bottom-left (180, 280).
    EXPECT_FALSE(shape->isPixelTransparent(Vec2(215, 315)));  // local (35, 35): top rows
    EXPECT_TRUE(shape->isPixelTransparent(Vec2(215, 285)));   // local (35, 5): bottom right
    EXPECT_FALSE(shape->isPixelTransparent(Vec2(181, 281)));  // local (1, 1): left band
    EXPECT_TRUE(shape->isPixelTransparent(Vec2(221, 300)));   // beyond the right edge
    EXPECT_FALSE(shape->isPixelTransparent(Vec2(100, 315)));  // left of it: clamped to column 0, solid
    // Scaled by 2 around its centre: local = (world − 160) / 2 for x, (world − 260) / 2 for y.
    shape->setScale(2);
    EXPECT_FALSE(shape->isPixelTransparent(Vec2(230, 330)));  // local (35, 35)
    EXPECT_TRUE(shape->isPixelTransparent(Vec2(230, 270)));   // local (35, 5)
}

// A call-back without sender runs at once while the director is paused; one with sender only
// after the director resumes.
TEST_F(ButtonTest, DeferredCallBacksAndThePausedDirector) {
    senderButton(Vec2(100, 300), 1);
    plainButton(Vec2(400, 300), 2);
    start();

    tap(1, Vec2(400, 300));
    EXPECT_EQ(screen->plainCalls, 0) << "deferred to the next action step";
    stepFrames(1);
    EXPECT_EQ(screen->plainCalls, 1);

    engine::Director::instance().pause();
    tap(2, Vec2(400, 300));
    EXPECT_EQ(screen->plainCalls, 2) << "paused: called at once";
    tap(3, Vec2(100, 300));
    stepFrames(5);
    EXPECT_TRUE(screen->senders.empty()) << "paused: the sender call-back waits";
    engine::Director::instance().resume();
    stepFrames(1);
    EXPECT_EQ(screen->senders, std::vector<int>{1});
    EXPECT_EQ(screen->plainCalls, 2);
}

// A press made while the director is paused queues its pressed look; the release must not leave
// that look behind once the director resumes.
TEST_F(ButtonTest, PressWhilePausedLeavesNoPressedLookAfterResume) {
    KaButton* b = senderButton(Vec2(100, 300), 1, KaButton::kTypeTint);
    start();
    engine::Director::instance().pause();
    tap(1, Vec2(100, 300));
    engine::Director::instance().resume();
    stepFrames(2);
    EXPECT_EQ(b->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(screen->senders, std::vector<int>{1});
}

TEST_F(ButtonTest, UnregistersWhenItLeavesTheStage) {
    KaButton* b = senderButton(Vec2(200, 300), 5);
    start();
    auto& dispatch = engine::Director::instance().getTouchDispatcher();
    EXPECT_TRUE(dispatch.hasDelegate(b));
    b->retain();
    b->removeFromParent();
    EXPECT_FALSE(dispatch.hasDelegate(b));
    tap(1, Vec2(200, 300));
    stepFrames(1);
    EXPECT_TRUE(screen->senders.empty());
    b->release();
}

// A list button in a scroll view clicks only when released inside the view's visible area.
TEST_F(ButtonTest, ScrollViewButtonIgnoresReleasesOutsideTheView) {
    KaScrollView* view = KaScrollView::create(1.0f, engine::Size(200, 100));
    view->setPosition(100, 100);  // visible area 100..300 × 100..200
    view->setScrollType(1);
    screen->addChild(view);
    engine::Node* page = engine::Node::create();
    page->setContentSize(engine::Size(400, 100));
    view->addChildNode(page);
    // Page space = list space (the page sits at the list origin). The button spans 170..230
    // across the view's right edge at list x 200.
    senderButton(Vec2(200, 50), 7, KaButton::kTypeImage, true, view, page);
    start();

    tap(1, Vec2(290, 150));
    stepFrames(1);
    EXPECT_EQ(screen->senders, std::vector<int>{7});
    screen->senders.clear();
    tap(2, Vec2(320, 150));
    stepFrames(1);
    EXPECT_TRUE(screen->senders.empty()) << "the part outside the view does not click";
}

// Swiping a pager whose boxes move with the finger is not a tap on the box under the finger.
TEST_F(ButtonTest, SwipingAPagerDoesNotClickTheBoxThatTravelsWithTheFinger) {
    KaScrollView* view = KaScrollView::create(1.0f, engine::Size(200, 100));
    view->setPosition(100, 100);
    view->setScrollType(1);
    view->setScrollMoveType(1);
    screen->addChild(view);
    std::vector<engine::Node*> pages;
    for (int i = 0; i < 3; ++i) {
        engine::Node* page = engine::Node::create();
        page->setContentSize(engine::Size(200, 100));
        view->addChildNode(page);
        pages.push_back(page);
    }
    senderButton(Vec2(100, 50), 11, KaButton::kTypeTint, true, view, pages[0]);  // world (200, 150)
    start();

    struct Case {
        const char* what;
        std::vector<Vec2> path;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {"swipe left by 40 in steps", {{190, 150}, {180, 150}, {170, 150}, {160, 150}}, false},
        {"one big step", {{150, 150}}, false},
        {"slow swipe in steps of one point",
         [] {
             std::vector<Vec2> path;
             for (int i = 1; i <= 40; ++i) path.push_back(Vec2(200.f - i, 150));
             return path;
         }(),
         false},
        {"jitter of 3", {{197, 150}}, true},
    };
    int id = 1;
    for (const Case& c : cases) {
        view->setPage(0, 0);
        screen->senders.clear();
        tap(id++, Vec2(200, 150), c.path);
        stepFrames(15);
        EXPECT_EQ(screen->senders.size(), c.clicks ? 1u : 0u) << c.what;
    }
}

// The menu's own art: the round Classic button sits in the notches of the four mode buttons. Both
// kinds use the pixel test; the mode buttons come first and have the higher priority, as on the
// menu, so the Classic button (added last) is offered each touch first.
TEST_F(ButtonTest, MenuArtRoutesTouchesThroughTheOverlap) {
    struct Placed {
        const char* image;
        int tag;
        Vec2 at;
        int priority;
    };
    const std::vector<Placed> buttons = {
        {"bt_action.png", 101, {196, 606}, 1},  {"bt_hexa.png", 102, {444, 606}, 1},
        {"bt_burster.png", 103, {196, 416}, 1}, {"bt_1010.png", 104, {444, 416}, 1},
        {"bt_classic.png", 100, {320, 510}, 0},
    };
    for (const Placed& p : buttons) {
        KaButton* b = KaButton::create(screen, Common::addImageSuffix(p.image), "", &Screen::onClick,
                                       KaButton::kTypeImage);
        ASSERT_NE(b, nullptr) << p.image;
        b->setPosition(p.at);
        b->setTag(p.tag);
        b->setTouchPriority(p.priority);
        b->setIgnoreTransparent(true);
        screen->addChild(b);
    }
    start();
    struct Case {
        const char* what;
        Vec2 at;
        int pressed;  // 0: nothing
    };
    const std::vector<Case> cases = {
        {"Classic centre", {320, 510}, 100},
        {"Action centre", {196, 606}, 101},
        {"1010 centre", {444, 416}, 104},
        {"Classic's disc over Action's notch", {300, 590}, 100},
        {"Classic's transparent corner over Action", {212, 618}, 101},
        {"the gap between disc and notch", {240, 590}, 0},
    };
    int id = 1;
    for (const Case& c : cases) {
        screen->senders.clear();
        tap(id++, c.at);
        stepFrames(1);
        if (c.pressed == 0) {
            EXPECT_TRUE(screen->senders.empty()) << c.what;
        } else {
            EXPECT_EQ(screen->senders, std::vector<int>{c.pressed}) << c.what;
        }
        EXPECT_EQ(KaUtil::getInstance()->touchGate(), KaUtil::kGateOpen) << c.what;
    }
}

// Frame buttons show named frames of the sprite-frame cache.
TEST_F(ButtonTest, FrameButtonSwitchesBetweenNamedFrames) {
    engine::Texture* sheet = engine::TextureCache::instance().addImage(dir + "block.png");
    ASSERT_NE(sheet, nullptr);
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::instance();
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(0, 0, 30, 20)), "off");
    frames.addSpriteFrame(engine::SpriteFrame::create(sheet, engine::Rect(30, 40, 30, 20)), "on");
    KaButton* b = KaButton::create(screen, "off", "on", &Screen::onClick, KaButton::kTypeFrame);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getTextureRect(), engine::Rect(0, 0, 30, 20));
    b->setPosition(100, 100);
    screen->addChild(b);
    start();
    touchBegin(1, Vec2(100, 100));
    stepFrames(1);
    EXPECT_EQ(b->getTextureRect(), engine::Rect(30, 40, 30, 20));
    touchEnd(1, Vec2(100, 100));
    EXPECT_EQ(b->getTextureRect(), engine::Rect(0, 0, 30, 20));
    EXPECT_EQ(KaButton::create(screen, "no-such-frame", "on", &Screen::onClick, KaButton::kTypeFrame),
              nullptr);
}

// On a letter-boxed window the button tests the touch in its parent's (design) coordinates.
TEST_F(ButtonTest, ButtonInTheScaledDesignFrameUsesDesignCoordinates) {
    boot(720, 1280);  // design frame scaled by 1.125 with 100-point bands
    dir = h().writableDir() + "/";
    Image block(60, 60);
    block.fill(40, 40, 200, 255);
    ASSERT_TRUE(writePng(dir + "block.png", block));
    engine::Scene* s = engine::Scene::create();
    auto* layer = engine::autoreleased(new Screen());
    struct Frame : public CommonScreen<Frame, 1> {};
    Frame* base = Frame::create();
    ASSERT_NE(base, nullptr);
    s->addChild(base);
    base->addChild(layer);
    KaButton* b = KaButton::create(layer, dir + "block.png", "", &Screen::onClick, KaButton::kTypeTint);
    ASSERT_NE(b, nullptr);
    b->setPosition(320, 510);  // design 290..350 × 480..540
    b->setTag(3);
    base->designRoot->addChild(b);
    runScene(s);
    auto world = [&](float x, float y) { return base->designRoot->convertToWorldSpace(Vec2(x, y)); };
    struct Case {
        Vec2 design;
        bool clicks;
    };
    const std::vector<Case> cases = {
        {{345, 535}, true}, {{351, 510}, false}, {{320, 481}, true}, {{320, 479}, false}};
    int id = 1;
    for (const Case& c : cases) {
        layer->senders.clear();
        tap(id++, world(c.design.x, c.design.y));
        stepFrames(1);
        EXPECT_EQ(layer->senders.size(), c.clicks ? 1u : 0u) << c.design.x << "," << c.design.y;
    }
    EXPECT_EQ(world(320, 510), Vec2(360, 640 + 30 * 1.125f));
}
