// The Action stage select through the harness: the frontier from the saved records, starting a
// stage, and page turns with buttons, swipes and keys.
#include "Action.h"
#include "Classic.h"
#include "GameRecords.h"
#include "GameState.h"
#include "GameStatus.h"
#include "Harness.h"

#include <engine/CharMapLabel.h>
#include <engine/Engine.h>
#include <engine/TextLabel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Drives the Action stage select scene with simulated taps, swipes and key presses, then checks
// boxes, page index, sounds and the stage handed to Classic. Tests that need a frontier save
// grades first, then call enter(), and the harness member carries input, frames and played sounds
// through the whole test. The helpers look up the running Action layer afresh on each call, so
// they work only while that scene is showing. The two parameterized fixtures below reuse the
// helpers for tables of frontier and swipe cases.
class StageSelectTest : public ::testing::Test {
protected:
    void SetUp() override { harness::resetGameState(); }

    // Grades stages 1 to last without a gap, each with the same grade and a time of 30 seconds.
    // With last 0 the loop saves nothing and only the user data is initialized.
    void grade(int last, int g = 2) {
        GameRecords::initUserData();
        for (int n = 1; n <= last; ++n) GameRecords::saveActionResult(n, g, 30.0);
    }
    // Null when no scene runs or the running scene has no Action layer. box() and tapButton() use
    // the result unchecked, so they must not be called once Classic or the menu has replaced the
    // select.
    Action* select() const {
        return h.scene() ? dynamic_cast<Action*>(h.scene()->getChildByTag(Action::kTag)) : nullptr;
    }
    void enter() { h.runScene(Action::scene()); }
    engine::Node* box(int n) { return select()->page(ActionStagePages::pageOf(n))->getChildByTag(n); }
    void tapStage(int n) { h.tapDesign({ActionStagePages::boxX(n), ActionStagePages::boxY(n)}); }
    // The total covers the whole test so far, not just the last input, so expected numbers add up:
    // the page button test sees 1 refused click at the first page and 2 after the last.
    int count(const std::string& sound) const {
        const auto played = h.playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // Steps one frame after the tap, so checks that follow see the state after that frame.
    void tapButton(int tag) {
        h.tapNode(select()->designRoot->getChildByTag(tag));
        h.step();
    }
    bool inClassic() const { return h.scene() && h.scene()->getChildByTag(Classic::kTag) != nullptr; }

    // Mutable because const helpers such as select() and count() call into the harness.
    mutable harness::Harness h;
};

struct FrontierCase {
    const char* name;
    int graded;  // stages 1.. with a grade
    // One past the graded stages: 7 graded opens 8. With 100 graded it is 101, which has no box,
    // so the loop over 1 to 100 then expects no marker at all.
    int openStage;
};

class FrontierFlow : public StageSelectTest, public ::testing::WithParamInterface<FrontierCase> {};

TEST_P(FrontierFlow, MarkerOverlaysAndLocks) {
    const FrontierCase c = GetParam();
    grade(c.graded);
    enter();
    EXPECT_EQ(GameStatus::getInstance()->currentScene, Action::kTag);
    EXPECT_EQ(select()->openStage(), c.openStage);
    for (int n = 1; n <= 100; ++n) {
        engine::Node* b = box(n);
        ASSERT_NE(b, nullptr) << n;
        // Overlay and marker are children of the box, tagged with the stage number plus a fixed
        // offset, so each stage has its own tags.
        engine::Node* overlay = b->getChildByTag(n + Action::kOverlayTagOffset);
        ASSERT_NE(overlay, nullptr) << n;
        EXPECT_EQ(overlay->isVisible(), n <= c.graded) << n;
        EXPECT_EQ(b->getChildByTag(n + Action::kMarkerTagOffset) != nullptr, n == c.openStage) << n;
    }
    // The first stage past the open one is locked (when there is one on page 0).
    if (c.openStage < 20) {
        tapStage(c.openStage + 1);
        // Waits as many frames as the tests that do start a stage allow, so a late scene change
        // would still be caught.
        h.step(30);
        EXPECT_EQ(count("Sound/button_click.wav"), 1);
        EXPECT_FALSE(inClassic());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, FrontierFlow,
                         ::testing::Values(FrontierCase{"NoneCleared", 0, 1},
                                           FrontierCase{"SevenGraded", 7, 8},
                                           FrontierCase{"AllGraded", 100, 101}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageSelectTest, TapOnTheOpenStageStartsItInActionMode) {
    grade(7);
    enter();
    tapStage(8);
    EXPECT_EQ(count("Sound/button_click_01.wav"), 1);
    // Checked before any frame is stepped, because box() needs the select scene, which the start
    // replaces.
    EXPECT_FALSE(box(8)->getChildByTag(8 + Action::kMarkerTagOffset)->isVisible());
    ASSERT_TRUE(h.stepUntil([&] { return inClassic(); }, 30));
    EXPECT_TRUE(GameStatus::getInstance()->isActionMode);
    EXPECT_EQ(GameStatus::getInstance()->actionStage, 8);
}

// A cleared stage shows its best time beside its number, as minutes and seconds; a stage
// without a grade shows none.
TEST_F(StageSelectTest, ClearedBoxesShowTheirBestTime) {
    ASSERT_TRUE(GameRecords::saveActionResult(1, 3, 41.7));
    ASSERT_TRUE(GameRecords::saveActionResult(12, 1, 75.2));
    enter();
    // Gives "none" when the box has no time label, so a missing label compares as text instead of
    // dereferencing null.
    auto time = [&](int n) {
        auto* label = dynamic_cast<engine::TextLabel*>(box(n)->getChildByTag(n + Action::kTimeTagOffset));
        return label ? label->getString() : std::string("none");
    };
    // The fraction is dropped, not rounded: 41.7 shows as 0:41, and 75.2 becomes one minute and 15
    // seconds.
    EXPECT_EQ(time(1), "0:41");
    EXPECT_EQ(time(12), "1:15");
    EXPECT_EQ(time(2), "none");
}

TEST_F(StageSelectTest, ClearedStageCanBePlayedAgain) {
    grade(7);
    enter();
    // Stage 8 is the open one here, so this tap takes the path of a stage already graded.
    tapStage(3);
    EXPECT_FALSE(box(3)->getChildByTag(3 + Action::kOverlayTagOffset)->isVisible());
    ASSERT_TRUE(h.stepUntil([&] { return inClassic(); }, 30));
    EXPECT_EQ(GameStatus::getInstance()->actionStage, 3);
}

TEST_F(StageSelectTest, PageButtonsStopAtBothEnds) {
    enter();
    ASSERT_NE(select()->header(), nullptr);
    EXPECT_EQ(select()->header()->title(), "ACTION STAGES");
    EXPECT_EQ(select()->header()->pageText(), "1 / 5");
    // There is no page before the first, so the press plays the refusing sound and the index stays
    // 0.
    tapButton(Action::kTagPrevious);
    EXPECT_EQ(count("Sound/button_click.wav"), 1);
    EXPECT_EQ(select()->pageIndex(), 0);
    for (int i = 1; i <= 4; ++i) {
        tapButton(Action::kTagNext);
        EXPECT_EQ(select()->pageIndex(), i);
        // The header text is read one frame after the index.
        h.step();
        EXPECT_EQ(select()->header()->pageText(), std::to_string(i + 1) + " / 5");
    }
    EXPECT_EQ(count("Sound/button_click_01.wav"), 4);
    h.step(30);
    EXPECT_NEAR(select()->page(4)->getPositionX(), 0.0f, 0.01f);
    // Pages rest side by side, 640 apart: with page 4 at 0, page 0 lies four widths to the left,
    // at -2560.
    EXPECT_NEAR(select()->page(0)->getPositionX(), -4 * 640.0f, 0.01f);
    tapButton(Action::kTagNext);
    EXPECT_EQ(count("Sound/button_click.wav"), 2);
    EXPECT_EQ(select()->pageIndex(), 4);
}

TEST_F(StageSelectTest, TurnsDuringATurnAddUp) {
    enter();
    tapButton(Action::kTagNext);
    // Together with the frame inside tapButton(), the second press comes 6 frames after the first.
    // Both must count, taking page 0 to page 2 and leaving that page at rest at x 0.
    h.step(5);
    tapButton(Action::kTagNext);
    h.step(40);
    EXPECT_EQ(select()->pageIndex(), 2);
    EXPECT_NEAR(select()->page(2)->getPositionX(), 0.0f, 0.01f);
}

// A movement of 30 either way does nothing and 31 turns the page. A negative dx goes forward; a
// positive one on page 0 has nowhere to go and plays the refusing sound.
struct SwipeCase {
    float dx;
    int page;
    int lockedSounds;
};

class SwipeFlow : public StageSelectTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeFlow, HorizontalSwipesTurnPages) {
    const SwipeCase c = GetParam();
    enter();
    // y 554 lies between two rows of boxes, so a short movement taps nothing.
    h.touchDown(h.designToWindow({320, 554}));
    h.touchUp(h.designToWindow({320 + c.dx, 554}));
    // No frame is stepped after the release, so the index must change with the touch itself.
    EXPECT_EQ(select()->pageIndex(), c.page);
    EXPECT_EQ(count("Sound/button_click.wav"), c.lockedSounds);
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeFlow,
                         ::testing::Values(SwipeCase{-31, 1, 0}, SwipeCase{31, 0, 1}, SwipeCase{30, 0, 0},
                                           SwipeCase{-30, 0, 0}),
                         [](const auto& info) {
                             // Test names cannot hold a minus sign, so the direction becomes a
                             // word: -31 gives Left31.
                             return std::string(info.param.dx < 0 ? "Left" : "Right") +
                                    std::to_string(static_cast<int>(std::abs(info.param.dx)));
                         });

TEST_F(StageSelectTest, LastPageAndItsThreeDigitNumber) {
    grade(100, 3);
    enter();
    for (int i = 0; i < 4; ++i) tapButton(Action::kTagNext);
    h.step(30);
    h.touchDown(h.designToWindow({300, 554}));
    h.touchUp(h.designToWindow({200, 554}));  // a left swipe on the last page
    EXPECT_EQ(select()->pageIndex(), 4);
    EXPECT_EQ(count("Sound/button_click.wav"), 1);
    // The number is found by its type rather than by a tag; if several children matched, the last
    // would be kept.
    engine::CharMapLabel* number = nullptr;
    for (engine::Node* child : box(100)->getChildren())
        if (auto* label = dynamic_cast<engine::CharMapLabel*>(child)) number = label;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), "100");
    // Clear of the lock a locked box shows, ending where the shorter numbers end.
    EXPECT_GE(number->boundingBox().getMinX(), ActionStagePages::kLockRight);
    EXPECT_FLOAT_EQ(number->boundingBox().getMaxX(), ActionStagePages::kNumberRight);
    tapStage(100);
    ASSERT_TRUE(h.stepUntil([&] { return inClassic(); }, 30));
    EXPECT_EQ(GameStatus::getInstance()->actionStage, 100);
}

TEST_F(StageSelectTest, PageKeysAndShouldersTurnPagesAndEscapeGoesHome) {
    enter();
    auto& keys = engine::KeyDispatcher::instance();
    // Each key acts on its press alone, with no release sent and no frame stepped before the index
    // is read.
    keys.keyDown("page down");
    EXPECT_EQ(select()->pageIndex(), 1);
    keys.keyDown("pad_leftshoulder");
    EXPECT_EQ(select()->pageIndex(), 0);
    keys.keyDown("pad_rightshoulder");
    EXPECT_EQ(select()->pageIndex(), 1);
    keys.keyDown("page up");
    EXPECT_EQ(select()->pageIndex(), 0);
    keys.keyDown("escape");
    // Leaving takes some frames, so the new scene is awaited for up to 30 of them instead of being
    // checked at once.
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 30));
}

TEST_F(StageSelectTest, HomeButtonGoesToTheMenu) {
    enter();
    tapButton(Action::kTagHome);
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(9991) != nullptr; }, 30));
}

}  // namespace
