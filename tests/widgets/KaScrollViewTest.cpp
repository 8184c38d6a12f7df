// Scroll view: paging with "SCROLL_FINISH", over-drag and spring-back, glides, setPage, touches
// outside, short content and the row operations.
#include "KaRankingList.h"
#include "KaRankingPanel.h"
#include "KaScrollRow.h"
#include "KaScrollView.h"
#include "WidgetSupport.h"

#include <engine/Layer.h>
#include <engine/NotificationCenter.h>
#include <engine/Scene.h>
#include <engine/Value.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace widgets_test;
using engine::Vec2;

namespace {

// Collects the posted page numbers in order of arrival. They count from 1, while setPage counts
// from 0: offset −400 is setPage index 2 and posted page 3.
class FinishRecorder : public engine::Ref {
public:
    void onFinish(engine::Ref* page) { pages.push_back(engine::intFromObject(page, -1)); }
    std::vector<int> pages;
};

// A layer behind the view that takes whatever the view does not claim.
class Backdrop : public engine::Layer {
public:
    // It claims every touch that reaches it, so began counts the touches that got past the view,
    // whether the view claimed them too or not.
    static Backdrop* create() {
        auto* b = new Backdrop();
        b->init();
        b->setTouchEnabled(true);
        b->setTouchPriority(0);
        return engine::autoreleased(b);
    }
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

engine::Node* block(float w, float h) {
    engine::Node* n = engine::Node::create();
    n->setContentSize(engine::Size(w, h));
    return n;
}

// A 200 × 100 view at (100, 100) (visible area 100..300 × 100..200), scale 1.
class ScrollTest : public WidgetTest {
protected:
    // The scene is left unrun, so that a test can fill the view first and then call runScene,
    // through pager(), rows() or directly.
    void SetUp() override {
        WidgetTest::SetUp();
        scene = engine::Scene::create();
        backdrop = Backdrop::create();
        scene->addChild(backdrop);
        view = KaScrollView::create(1.0f, engine::Size(200, 100));
        view->setPosition(100, 100);
        view->setTag(55);
        scene->addChild(view);
        panel = view->getPanel();
        list = panel->getList();
        recorder = new FinishRecorder();
        engine::NotificationCenter::instance().addObserver(recorder, &FinishRecorder::onFinish,
                                                           KaRankingPanel::kScrollFinished);
    }
    void TearDown() override {
        // The observer is unregistered before it is released, so that no notification can reach a
        // deleted object.
        engine::NotificationCenter::instance().removeAllObservers(recorder);
        recorder->release();
        WidgetTest::TearDown();
    }

    // Four 200-wide pages, paged.
    void pager(int pages = 4) {
        // Scroll type 1 lays children out from left to right; move type 1 adds the snap to whole
        // pages. Tests that set only the first scroll freely.
        view->setScrollType(1);
        view->setScrollMoveType(1);
        for (int i = 0; i < pages; ++i) view->addChildNode(block(200, 100));
        runScene(scene);
    }
    // Ten 50-high rows, vertical.
    void rows(int count = 10, float height = 50) {
        // Each row's tag is its creation index, by which RowOperations recognises rows after they
        // move. The scroll range is count × height − 100, by default 500 − 100 = 400.
        view->setScrollType(0);
        for (int i = 0; i < count; ++i) view->addChildNode(block(200, height), 0, i);
        runScene(scene);
    }
    // Moves by `step` along x `times`, 10 ms apart, from `from`.
    void drag(int id, Vec2 from, Vec2 step, int times, bool lift = true) {
        // The clock advances before each move but not before the lift, so three moves mean 30 ms
        // of elapsed time at the release, which enters the fling speed. No frame is stepped
        // meanwhile.
        touchBegin(id, from);
        Vec2 p = from;
        for (int i = 0; i < times; ++i) {
            advanceClockMs(10);
            p += step;
            touchMove(id, p);
        }
        if (lift) touchEnd(id, p);
    }

    engine::Scene* scene = nullptr;
    Backdrop* backdrop = nullptr;
    KaScrollView* view = nullptr;
    KaRankingPanel* panel = nullptr;
    KaRankingList* list = nullptr;
    FinishRecorder* recorder = nullptr;
};

}  // namespace

TEST_F(ScrollTest, TreeAndFactories) {
    EXPECT_EQ(view->getChildByTag(KaRankingPanel::kTag), panel);
    EXPECT_EQ(panel->getChildByTag(KaRankingList::kTag), list);
    EXPECT_EQ(list->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(list->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(panel->getContentSize(), engine::Size(200, 100));
    EXPECT_EQ(view->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(view->getOpacity(), 0);
    EXPECT_EQ(panel->getOpacity(), 0);

    engine::Node* source = engine::Node::create();
    source->setScale(2);
    // The source's scale of 2 leaves the view's own size alone: 300 − 100/2 = 250 and 300 − 50/2 =
    // 275.
    KaScrollView* centred = KaScrollView::create(source, engine::Size(100, 50));
    ASSERT_NE(centred, nullptr);
    centred->setPosition(300, 300);
    EXPECT_EQ(centred->boundingBox(), engine::Rect(250, 275, 100, 50)) << "positioned by its centre";
    EXPECT_EQ(centred->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(centred->getOpacity(), 0);
    EXPECT_EQ(centred->getPanel()->getOpacity(), 128);
}

TEST_F(ScrollTest, PagesAndRowsAreLaidOutOneAfterAnother) {
    view->setScrollType(1);
    for (int i = 0; i < 3; ++i) view->addChildNode(block(200, 100));
    const auto& pages = panel->getRows();
    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pages[i]->boundingBox(), engine::Rect(200.f * i, 0, 200, 100));
    EXPECT_EQ(panel->getMaxWidth(), 600);
    EXPECT_EQ(panel->getMaxPosition(), 400);
    EXPECT_EQ(panel->getChildCount(), 3);
    EXPECT_EQ(panel->getPageWidth(), 200);

    KaScrollView* v = KaScrollView::create(1.0f, engine::Size(200, 100));
    KaScrollRow* a = KaScrollRow::create();
    a->setContentSize(engine::Size(100, 40));  // sprite anchor (0.5, 0.5)
    v->addChildNode(a, 3, 77);
    v->addChildNode(block(100, 30));
    const auto& r = v->getPanel()->getRows();
    // Rows stack down from the top. The first, 40 high, has its centre at 100 − 20 = 80; the
    // second, 30 high, begins at 60 and so sits at y 30.
    EXPECT_EQ(r[0]->getPosition(), Vec2(100, 80)) << "first row at the top, centred";
    EXPECT_EQ(r[0]->getTag(), 77);
    EXPECT_EQ(r[0]->getZOrder(), 3);
    EXPECT_EQ(r[1]->boundingBox(), engine::Rect(50, 30, 100, 30));
    EXPECT_EQ(v->getPanel()->getMaxHeight(), 70);
    // 70 − 100: the value is negative when the content is shorter than the view.
    EXPECT_EQ(v->getPanel()->getMaxPosition(), -30);
}

TEST_F(ScrollTest, TapInPagedModeSnapsAndPostsThePage) {
    pager();
    tap(1, Vec2(150, 150));
    // The snap runs though the list is already in place. It takes 12 frames, so 11 fall short of
    // its end and 13 leave one to spare.
    stepFrames(11);
    EXPECT_TRUE(recorder->pages.empty()) << "posted when the 0.2 s snap ends";
    stepFrames(2);
    EXPECT_EQ(recorder->pages, std::vector<int>{1});
    EXPECT_EQ(list->getPositionX(), 0);
}

// Where a release ends up, from a given offset and last move (paged, four 200-wide pages).
TEST_F(ScrollTest, PagedReleaseTable) {
    struct Case {
        const char* what;
        int startPage;
        std::vector<float> moves;  // x steps of the finger
        float endX;
        int page;
    };
    // The sign of the last move decides, not the whole drag: the second case goes from −200 to
    // −350, then +10 makes it −340 and it returns to index floor(340 / 200) = 1. A leftward last
    // move adds one to that index: −350 gives 1 + 1 = 2, so −400. The result is held within the
    // existing pages, so index 3 + 1 goes back to 3.
    const std::vector<Case> cases = {
        {"smallest leftward last move turns one page", 0, {-1}, -200, 2},
        {"rightward last move returns to the page under the left edge", 1, {-150, 10}, -200, 2},
        {"drag across pages advances one page past the left edge", 0, {-100, -100, -100, -50}, -400, 3},
        {"leftward release on the last page stays there", 3, {-10}, -600, 4},
        {"rightward release at the start stays on page 1", 0, {30}, 0, 1},
        {"rightward from page 3 back to the page under the edge", 2, {120}, -200, 2},
    };
    pager();
    int id = 1;
    for (const Case& c : cases) {
        // A jump without duration posts nothing, so each case starts at a known offset. The
        // recorder is then cleared of the case before.
        view->setPage(c.startPage, 0);
        recorder->pages.clear();
        Vec2 p(250, 150);
        touchBegin(id, p);
        for (float dx : c.moves) {
            advanceClockMs(16);
            p += Vec2(dx, 0);
            touchMove(id, p);
        }
        touchEnd(id++, p);
        stepFrames(13);
        EXPECT_FLOAT_EQ(list->getPositionX(), c.endX) << c.what;
        EXPECT_EQ(recorder->pages, std::vector<int>{c.page}) << c.what;
        EXPECT_EQ(list->getPositionY(), 0) << c.what;
    }
}

TEST_F(ScrollTest, SnapIsAnExponentialEaseOutOfPointTwoSeconds) {
    pager();
    drag(1, Vec2(250, 150), Vec2(-1, 0), 1);  // x = −1, target −200
    stepFrames(1);
    // After one of twelve ticks the ease-out has covered 1 − 2^(−10/12) of the way.
    const float t = 1.0f / 12;
    const float expected = -1 + (-199) * (1 - std::pow(2.0f, -10 * t));
    EXPECT_NEAR(list->getPositionX(), expected, 0.01f);
    stepFrames(11);
    // The bare formula covers just 1 − 2^(−10) of the way, about −199.8, so an exact −200 needs
    // the ease to end on its target.
    EXPECT_FLOAT_EQ(list->getPositionX(), -200);
}

TEST_F(ScrollTest, SetPageWithoutDurationJumpsAndPostsNothing) {
    pager();
    view->setPage(2, 0);
    EXPECT_EQ(list->getPositionX(), -400);
    stepFrames(30);
    EXPECT_EQ(list->getPositionX(), -400);
    EXPECT_TRUE(recorder->pages.empty());

    // A timed setPage slides evenly, unlike the eased snap after a release, and posts no page
    // either, so a caller cannot wait for the notification after it.
    view->setPage(1, 0.2f);
    stepFrames(6);
    EXPECT_FLOAT_EQ(list->getPositionX(), -300) << "linear slide, halfway after 6 of 12 ticks";
    stepFrames(6);
    EXPECT_FLOAT_EQ(list->getPositionX(), -200);
    EXPECT_TRUE(recorder->pages.empty());
}

TEST_F(ScrollTest, TouchOutsideIsNotClaimedAndReachesTheScreenBehind) {
    pager();
    touchBegin(1, Vec2(50, 150));
    EXPECT_FALSE(panel->isTracking());
    EXPECT_EQ(backdrop->began, 1);
    touchMove(1, Vec2(0, 150));
    touchEnd(1, Vec2(0, 150));
    stepFrames(20);
    EXPECT_EQ(list->getPositionX(), 0);
    EXPECT_TRUE(recorder->pages.empty());

    // The view claims this touch and the backdrop still counts it, so a screen behind the view has
    // to expect touches that also scroll the list.
    touchBegin(2, Vec2(150, 150));
    EXPECT_TRUE(panel->isTracking());
    EXPECT_EQ(backdrop->began, 2) << "the view does not swallow";
    touchEnd(2, Vec2(150, 150));
}

TEST_F(ScrollTest, DisabledViewClaimsNothing) {
    pager();
    view->setEnableTouch(false);
    EXPECT_FALSE(panel->getEnableTouch());
    drag(1, Vec2(250, 150), Vec2(-50, 0), 2);
    stepFrames(20);
    EXPECT_EQ(list->getPositionX(), 0);
    EXPECT_TRUE(recorder->pages.empty());
}

TEST_F(ScrollTest, OverDragFollowsAtAThirdAndSlowReleaseSpringsBack) {
    view->setScrollType(1);  // free horizontal scrolling
    for (int i = 0; i < 4; ++i) view->addChildNode(block(200, 100));
    runScene(scene);
    touchBegin(1, Vec2(150, 150));
    // The position before the move decides: at 0 the list is still in range, so the first 30 count
    // in full. From there it is outside, and each further 30 adds 30 / 3 = 10.
    const std::vector<float> expected = {30, 40, 50};  // in range the first move is whole
    Vec2 p(150, 150);
    for (float x : expected) {
        advanceClockMs(100);
        p += Vec2(30, 0);
        touchMove(1, p);
        EXPECT_FLOAT_EQ(list->getPositionX(), x);
    }
    touchEnd(1, p);  // last step 10: a slow release
    stepFrames(6);
    EXPECT_FLOAT_EQ(list->getPositionX(), 25) << "linear, 0.2 s";
    stepFrames(5);
    EXPECT_GT(list->getPositionX(), 0);
    stepFrames(1);
    EXPECT_FLOAT_EQ(list->getPositionX(), 0);
    EXPECT_TRUE(recorder->pages.empty()) << "free scrolling posts nothing";
}

TEST_F(ScrollTest, VerticalOverDragPastTheEndSpringsBackToTheEnd) {
    rows();  // 500 high in a 100 high view: range 0..400
    touchBegin(1, Vec2(150, 150));
    Vec2 p(150, 150);
    // Up in slow steps of 6: whole while inside the range, a third once past its end.
    for (int i = 0; i < 70; ++i) {
        advanceClockMs(100);
        p += Vec2(0, 6);
        touchMove(1, p);
    }
    // 66 steps reach 396, still in range, so step 67 counts in full and gives 402. The other three
    // add 6 / 3 = 2 each, which makes 408.
    EXPECT_FLOAT_EQ(list->getPositionY(), 408) << "whole steps up to 402, then three at a third";
    touchEnd(1, p);
    stepFrames(12);
    EXPECT_FLOAT_EQ(list->getPositionY(), 400);
}

TEST_F(ScrollTest, FlingGlidesAndStopsExactlyAtTheEnd) {
    rows();
    // Three moves of 20 up in 30 ms: speed 20 × 500 / 50 = 200, glide 600 over 3 s; from y = 60
    // that passes the end (400), so it stops there in 1 s.
    drag(1, Vec2(150, 110), Vec2(0, 20), 3);
    EXPECT_FLOAT_EQ(list->getPositionY(), 60);
    // Uncut, the glide would run to 660. Stopped by the end of the range it takes 1 s, or 60
    // frames, and the checks at 59 and 60 frames enclose that moment.
    stepFrames(59);
    EXPECT_LT(list->getPositionY(), 400);
    EXPECT_GT(list->getPositionY(), 390);
    stepFrames(1);
    EXPECT_FLOAT_EQ(list->getPositionY(), 400);
}

TEST_F(ScrollTest, ModerateFlingGlidesItsDistance) {
    rows();
    // Moves of 12 every 100 ms: elapsed 300 ms, speed 12 × 500 / 300 = 20 → 3 s, 60 points.
    touchBegin(1, Vec2(150, 110));
    Vec2 p(150, 110);
    for (int i = 0; i < 3; ++i) {
        advanceClockMs(100);
        p += Vec2(0, 12);
        touchMove(1, p);
    }
    touchEnd(1, p);
    EXPECT_FLOAT_EQ(list->getPositionY(), 36);
    // This glide stays in range, so it runs its full 3 s, or 180 frames, and ends at 36 + 60 = 96.
    stepFrames(179);
    EXPECT_LT(list->getPositionY(), 96);
    stepFrames(1);
    EXPECT_FLOAT_EQ(list->getPositionY(), 96);
}

TEST_F(ScrollTest, FlingDownwardsStopsAtTheStart) {
    rows();
    // The list is placed at 100 without a touch; three moves of −20 bring it to 40. The glide aims
    // at 40 − 600 = −560 and is cut off at 0.
    view->getPanel()->getList()->setPositionY(100);
    drag(1, Vec2(150, 190), Vec2(0, -20), 3);  // y 40, glide of 600 towards 0
    EXPECT_FLOAT_EQ(list->getPositionY(), 40);
    stepFrames(60);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0);
}

TEST_F(ScrollTest, ShortContentAlwaysReturnsToZero) {
    rows(1, 50);  // 50 high in 100: maxPosition −50
    EXPECT_EQ(panel->getMaxPosition(), -50);
    struct Case {
        const char* what;
        float step;
        int times;
    };
    const std::vector<Case> cases = {
        {"slow drag up", 6, 5},
        {"slow drag down", -6, 5},
        {"fling up", 60, 3},
        {"fling down", -60, 3},
    };
    int id = 1;
    for (const Case& c : cases) {
        drag(id++, Vec2(150, 150), Vec2(0, c.step), c.times);
        // Without this check, a drag that moved nothing would pass the final one.
        EXPECT_NE(list->getPositionY(), 0) << c.what;
        stepFrames(200);
        EXPECT_FLOAT_EQ(list->getPositionY(), 0) << c.what;
    }
}

TEST_F(ScrollTest, NewTouchStopsAGlide) {
    rows();
    drag(1, Vec2(150, 110), Vec2(0, 20), 3);
    stepFrames(10);
    // Putting a finger down is enough to stop the glide; the exact comparison 30 frames later
    // shows that nothing still moves the list.
    touchBegin(2, Vec2(150, 150));
    const float held = list->getPositionY();
    stepFrames(30);
    EXPECT_EQ(list->getPositionY(), held);
    touchEnd(2, Vec2(150, 150));
}

TEST_F(ScrollTest, ScaleDividesTheTouchTravel) {
    // The scale given to create() divides the touch travel, −100 / 2 = −50, while setScale(2)
    // enlarges the node separately, so the caller has to keep the two equal. The view lies above
    // the fixture's own, which ends at y 200.
    KaScrollView* scaled = KaScrollView::create(2.0f, engine::Size(200, 100));
    scaled->setAnchorPoint(Vec2(0, 0));
    scaled->setPosition(0, 400);
    scaled->setScale(2);  // covers 0..400 × 400..600 on the window
    scaled->setScrollType(1);
    for (int i = 0; i < 4; ++i) scaled->addChildNode(block(200, 100));
    scene->addChild(scaled);
    runScene(scene);
    touchBegin(1, Vec2(300, 500));
    advanceClockMs(100);
    touchMove(1, Vec2(200, 500));
    EXPECT_FLOAT_EQ(scaled->getPanel()->getList()->getPositionX(), -50)
        << "100 window points are 50 content points";
    touchEnd(1, Vec2(200, 500));
}

TEST_F(ScrollTest, RowsOutsideTheViewAreHiddenInVerticalLists) {
    rows();  // rows of 50: row i spans list y 50 − 50i .. 100 − 50i
    stepFrames(1);
    const auto& r = panel->getRows();
    EXPECT_TRUE(r[0]->isVisible());
    EXPECT_TRUE(r[2]->isVisible()) << "touching the bottom edge (centre at −25)";
    EXPECT_FALSE(r[3]->isVisible());
    // At 200, row i covers 250 − 50i to 300 − 50i. Row 0 is above the view, row 6 covers −50 to 0
    // and still touches the bottom edge, and row 7 ends at −50.
    list->setPositionY(200);
    stepFrames(1);
    EXPECT_FALSE(r[0]->isVisible());
    EXPECT_TRUE(r[4]->isVisible());
    EXPECT_TRUE(r[6]->isVisible());
    EXPECT_FALSE(r[7]->isVisible());
}

TEST_F(ScrollTest, RowOperations) {
    rows(6, 50);  // range 0..200
    // The steps below build on each other, so their order matters. original[i] stays the row
    // tagged i wherever it moves. The vector holds plain pointers and no references, so it does
    // not keep a removed row alive.
    const std::vector<engine::Node*> original = panel->getRows();
    auto tops = [&] {
        std::vector<int> tags;
        for (engine::Node* n : panel->getRows()) tags.push_back(n->getTag());
        return tags;
    };
    auto centreY = [](engine::Node* n) { return n->getPositionY() + n->getContentSize().height / 2; };

    view->swapRowIndex(0, 2);
    EXPECT_EQ(tops(), (std::vector<int>{2, 1, 0, 3, 4, 5}));
    EXPECT_FLOAT_EQ(centreY(original[2]), 75);
    EXPECT_FLOAT_EQ(centreY(original[0]), -25);

    view->moveRowIndex(0, 4);  // row 2 to index 4, then centred
    EXPECT_EQ(tops(), (std::vector<int>{1, 0, 3, 4, 2, 5}));
    EXPECT_FLOAT_EQ(centreY(original[2]), -125);
    EXPECT_FLOAT_EQ(list->getPositionY(), 175) << "row 4 centred: 50 − (−125)";

    // Centring row 0 would need 50 − 75 = −25, before the start. The row at index 5 has its centre
    // at −175 and would need 225, past the end at 200.
    view->setRowIndex(0);
    EXPECT_FLOAT_EQ(list->getPositionY(), 0) << "clamped to the start";
    view->setRowIndex(5);
    EXPECT_FLOAT_EQ(list->getPositionY(), 200) << "clamped to the end";

    engine::Node* child = engine::Node::create();
    original[3]->addChild(child);
    // Holds a reference across the removal, so that the row's parent and children can still be
    // read.
    engine::RefPtr<engine::Node> removed(original[3]);
    // The argument is the current index, not the tag. The row tagged 4 then moves from index 3 to
    // 2, its centre from −75 to −25.
    view->removeRowIndex(2);  // row tagged 3
    EXPECT_EQ(tops(), (std::vector<int>{1, 0, 4, 2, 5}));
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_TRUE(removed->getChildren().empty()) << "its descendants were removed first";
    EXPECT_EQ(panel->getChildCount(), 5);
    EXPECT_EQ(panel->getMaxHeight(), 250);
    EXPECT_EQ(panel->getMaxPosition(), 150);
    EXPECT_FLOAT_EQ(centreY(original[4]), -25) << "the following rows moved up";

    // The row tagged 0 stands at index 1 and covers 0 to 50. On refresh() its top stays at 50 and
    // it reaches down to −40, which puts its centre at 5.
    original[0]->setContentSize(engine::Size(200, 90));  // grew by 40
    view->refresh(original[0]);
    EXPECT_EQ(panel->getMaxHeight(), 290);
    EXPECT_EQ(panel->getMaxPosition(), 190);
    EXPECT_FLOAT_EQ(centreY(original[0]), 5) << "moved down by half the growth";
    EXPECT_FLOAT_EQ(centreY(original[4]), -65) << "following rows moved by the whole";

    view->removeRowNode(original[1]);
    EXPECT_EQ(panel->getChildCount(), 4);
    view->removeAllRowNode();
    EXPECT_EQ(panel->getChildCount(), 0);
    EXPECT_TRUE(list->getChildren().empty());
    EXPECT_EQ(panel->getMaxHeight(), 0);
}

TEST_F(ScrollTest, EmptyPagedViewSnapsToTheStart) {
    view->setScrollType(1);
    view->setScrollMoveType(1);
    runScene(scene);
    // With no pages to turn to, the leftward release is held at 0. Page 1 is posted all the same,
    // so a receiver must not take the number as proof that the page exists.
    drag(1, Vec2(250, 150), Vec2(-20, 0), 2);
    stepFrames(13);
    EXPECT_EQ(list->getPositionX(), 0);
    EXPECT_EQ(recorder->pages, std::vector<int>{1});
}

TEST_F(ScrollTest, ScrollRowFactories) {
    // A missing frame or image makes the factory return null, so callers have to check the result.
    EXPECT_EQ(KaScrollRow::createWithSpriteFrameName("no-such-frame"), nullptr);
    EXPECT_EQ(KaScrollRow::create("Images/no-such-image.png"), nullptr);
    KaScrollRow* empty = KaScrollRow::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

// The centred view reads the scale of its source at every touch.
TEST_F(ScrollTest, ScaleSourceIsReadAtEachTouch) {
    engine::Node* source = engine::Node::create();
    scene->addChild(source);
    KaScrollView* centred = KaScrollView::create(source, engine::Size(200, 100));
    centred->setPosition(400, 600);  // covers 300..500 × 550..650
    centred->setScrollType(1);
    for (int i = 0; i < 4; ++i) centred->addChildNode(block(200, 100));
    scene->addChild(centred);
    runScene(scene);
    KaRankingList* l = centred->getPanel()->getList();

    source->setScale(2);
    touchBegin(1, Vec2(480, 600));
    advanceClockMs(100);
    touchMove(1, Vec2(440, 600));
    EXPECT_FLOAT_EQ(l->getPositionX(), -20);
    touchEnd(1, Vec2(440, 600));

    // The list still stands at −20, since no frame was stepped after the release. Ten window
    // points at scale 0.5 are 20 content points, so it reaches −40. A scale kept from the first
    // touch would give −25.
    source->setScale(0.5f);
    touchBegin(2, Vec2(480, 600));
    advanceClockMs(100);
    touchMove(2, Vec2(470, 600));
    EXPECT_FLOAT_EQ(l->getPositionX(), -40);
    touchEnd(2, Vec2(470, 600));
}
