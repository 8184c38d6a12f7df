// The brick stage select: which boxes are open, cleared or locked, the page it opens on, paging
// at both ends, taps on boxes, and the keys' frame.
#include "BrickScreenFixture.h"
#include "KaButton.h"
#include "Menu.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/PropertyList.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace brickscreen {
namespace {

// What a case does once the select is up. Tap uses SelectCase::times as the stage to tap, while
// Previous and Next use it as the number of taps on the paging button.
enum class Act { None, Tap, Previous, Next };

// One visit to the select: the records it finds, the input given and the state expected
// afterwards. When opensGame is set, the test returns before it reads page, open, playable or
// locked, so those values have no effect in such rows.
struct SelectCase {
    const char* name;
    int clearedUpTo;               // stages 1..n cleared with 2 stars
    std::vector<int> alsoCleared;  // and these (past a gap)
    Act act;
    int times;  // taps of the paging button, or the stage tapped
    int page;   // the page shown afterwards
    int open;   // the open stage (0: none)
    std::vector<int> playable, locked;
    bool opensGame;
};

// Takes its records and helpers from BrickScreen and its rows from SelectCase; gtest builds a new
// fixture for each row, and SetUp resets the status and records.
class BrickSelectCases : public BrickScreen, public ::testing::WithParamInterface<SelectCase> {
protected:
    // The page whose left edge lies at the window's left edge.
    int shownPage() {
        // Measures the laid-out nodes rather than asking pages().page(), so a page number that
        // changed without its page moving into place would be noticed. Half a unit of tolerance
        // absorbs float rounding.
        for (int p = 0; p < BrickSelectPages::kPages; ++p)
            if (std::fabs(select()->page(p)->convertToWorldSpace({0, 0}).x) < 0.5f) return p;
        // No page is aligned, as in the middle of a slide; -1 matches no expected page, so the
        // comparison fails.
        return -1;
    }
};

TEST_P(BrickSelectCases, BoxesPagesAndTaps) {
    const SelectCase& c = GetParam();
    // The grades have to be saved before the scene runs, because the opening page and the open
    // stage are derived from them.
    for (int s = 1; s <= c.clearedUpTo; ++s) GameRecords::saveBrickGrade(s, 2);
    for (int s : c.alsoCleared) GameRecords::saveBrickGrade(s, 3);
    h.runScene(BrickSelect::scene());
    h.step();
    ASSERT_NE(select(), nullptr);
    EXPECT_EQ(status().currentScene, kSceneBrickSelect);

    // playedEffects() is counted as a running total, so the clicks so far are the base and one is
    // added for each tap below.
    const int clicks = countEffect("Sound/button_click_01.wav");
    int expectedClicks = clicks;
    switch (c.act) {
        case Act::None: break;
        case Act::Tap:
            h.tapNode(select()->stageBox(c.times));
            // A locked box clicks as well: LockedTapStays expects this click although no game
            // opens.
            ++expectedClicks;
            break;
        case Act::Previous:
        case Act::Next:
            for (int i = 0; i < c.times; ++i) {
                h.tapNode(select()->designRoot->getChildByTag(
                    c.act == Act::Previous ? BrickSelect::kTagPrevious : BrickSelect::kTagNext));
                h.step(15);
                // Counted even when no page is left to turn to, as in PreviousOnTheFirstPage.
                ++expectedClicks;
            }
            break;
    }
    // Gives a slide time to end before shownPage() measures it, and a wrongly started transition
    // time to show.
    h.step(30);
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), expectedClicks);
    if (c.opensGame) {
        // The game must be present and the transition over; 120 frames is the limit for both.
        ASSERT_TRUE(h.stepUntil([&] { return game() && !h.director().isInTransition(); }, 120));
        EXPECT_EQ(game()->stage(), c.times);
        return;
    }
    ASSERT_NE(select(), nullptr) << "the select stays";
    EXPECT_FALSE(h.director().isInTransition());
    EXPECT_EQ(select()->pages().page(), c.page);
    EXPECT_EQ(shownPage(), c.page);
    ASSERT_NE(select()->header(), nullptr);
    EXPECT_EQ(select()->header()->title(), "BRICK STAGES");
    // Pages count from 0 in the code and from 1 in the header, so page 1 reads "2 / 6".
    EXPECT_EQ(select()->header()->pageText(), std::to_string(c.page + 1) + " / 6");
    EXPECT_EQ(select()->pages().openStage(), c.open);
    // A playable box carries its stage minus one as its tag, whether cleared or open; a locked one
    // carries -1. Boxes on pages out of view are checked too.
    for (int s : c.playable) EXPECT_EQ(select()->stageBox(s)->getTag(), s - 1) << "stage " << s;
    for (int s : c.locked) EXPECT_EQ(select()->stageBox(s)->getTag(), -1) << "stage " << s;
}

// A page holds 25 stages, so open stage 31 lies on page (31 - 1) / 25 = 1. With all 150 cleared
// there is no open stage and the select starts on page 1; from there four of the six Next taps
// reach page 5 and the last two change nothing.
INSTANTIATE_TEST_SUITE_P(
    Records, BrickSelectCases,
    ::testing::Values(
        SelectCase{"FreshInstall", 0, {}, Act::None, 0, 0, 1, {1}, {2, 3, 26, 150}, false},
        SelectCase{"FirstThirtyCleared", 30, {}, Act::None, 0, 1, 31, {1, 30, 31}, {32, 150}, false},
        SelectCase{"AllCleared", 150, {}, Act::None, 0, 1, 0, {1, 75, 150}, {}, false},
        SelectCase{"ClearedAfterAGap", 4, {7}, Act::None, 0, 0, 5, {1, 4, 5, 7}, {6, 8}, false},
        SelectCase{"LockedTapStays", 0, {}, Act::Tap, 2, 0, 1, {1}, {2}, false},
        SelectCase{"OpenTapPlays", 0, {}, Act::Tap, 1, 0, 1, {}, {}, true},
        SelectCase{"ClearedTapPlays", 3, {}, Act::Tap, 2, 0, 4, {}, {}, true},
        SelectCase{"PreviousOnTheFirstPage", 0, {}, Act::Previous, 1, 0, 1, {1}, {2}, false},
        SelectCase{"NextToTheLastPageAndBeyond", 150, {}, Act::Next, 6, 5, 0, {150}, {}, false},
        SelectCase{"PreviousFromTheOpenPage", 60, {}, Act::Previous, 1, 1, 61, {61}, {62}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The screen only reads the records: a visit leaves the file's bytes as they were, and a stage
// whose entry is missing shows as not cleared yet.
std::string fileText(const std::string& path) {
    // Binary mode keeps line endings untranslated, so the comparison is of the bytes themselves.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(BrickScreen, TheSelectReadsTheRecordsWithoutWritingThem) {
    GameRecords::saveBrickGrade(1, 2);
    GameRecords::saveBrickGrade(3, 1);
    engine::Dictionary* records = GameRecords::load();
    // Stage 2 now has no entry between two cleared stages, and stage 150 has none at the far end.
    records->removeObjectForKey(GameRecords::brickKey(2));
    records->removeObjectForKey(GameRecords::brickKey(150));
    ASSERT_TRUE(engine::PropertyList::write(records, GameRecords::path()));
    // Read after the edited records are written, so the only thing between the two readings is the
    // visit.
    const std::string before = fileText(GameRecords::path());

    h.runScene(BrickSelect::scene());
    h.step();
    ASSERT_NE(select(), nullptr);
    EXPECT_EQ(fileText(GameRecords::path()), before);
    EXPECT_EQ(select()->stageBox(2)->getTag(), 1) << "the first stage not cleared is open";
    EXPECT_EQ(select()->stageBox(3)->getTag(), 2) << "cleared after it";
    EXPECT_EQ(select()->stageBox(150)->getTag(), -1) << "locked";
}

TEST_F(BrickScreen, TheSelectCreatesAMissingRecordsFileFromTheDefault) {
    ASSERT_EQ(std::remove(GameRecords::path().c_str()), 0);
    h.runScene(BrickSelect::scene());
    h.step();
    // Checked before load() is called here, so the file's presence is owed to the visit alone.
    ASSERT_TRUE(engine::FileUtils::instance().isFileExist(GameRecords::path()));
    engine::Dictionary* records = GameRecords::load();
    EXPECT_EQ(records->stringForKey("BestScore"), "0");
    EXPECT_EQ(select()->stageBox(1)->getTag(), 0);
    EXPECT_EQ(select()->stageBox(2)->getTag(), -1);
}

class BrickSelectKeys : public BrickScreen {
protected:
    void open(int clearedUpTo) {
        for (int s = 1; s <= clearedUpTo; ++s) GameRecords::saveBrickGrade(s, 1);
        h.runScene(BrickSelect::scene());
        h.step();
    }
    // Null while the frame is hidden, even if the focus already has a current node.
    engine::Node* framed() { return select()->focus().isShown() ? select()->focus().current() : nullptr; }
};

TEST_F(BrickSelectKeys, ArrowsMoveTheFrameAndTurnPagesAtTheSides) {
    open(0);
    EXPECT_EQ(framed(), nullptr);
    key("right");  // the first arrow only shows the frame, on the open stage
    EXPECT_EQ(framed(), select()->stageBox(1));
    for (int i = 0; i < 4; ++i) key("right");
    EXPECT_EQ(framed(), select()->stageBox(5));
    key("pad_dpdown");
    EXPECT_EQ(framed(), select()->stageBox(10));
    // Stage 10 ends the second row, so right turns the page and lands on the same row's first box:
    // 26 + 5 = 31.
    key("right");
    EXPECT_EQ(select()->pages().page(), 1);
    EXPECT_EQ(framed(), select()->stageBox(31));
    h.step(20);
    key("left");
    EXPECT_EQ(select()->pages().page(), 0);
    EXPECT_EQ(framed(), select()->stageBox(10));
    h.step(20);
    // The first press goes from 10 to 5; the other five find no row above and leave the frame
    // there.
    for (int i = 0; i < 6; ++i) key("up");
    EXPECT_EQ(framed(), select()->stageBox(5));
    // Four presses reach stage 1, and the remaining two have no earlier page to turn to.
    for (int i = 0; i < 6; ++i) key("left");
    EXPECT_EQ(framed(), select()->stageBox(1));
    EXPECT_EQ(select()->pages().page(), 0);
    // Below the last row: the buttons.
    for (int i = 0; i < 5; ++i) key("down");
    EXPECT_EQ(framed(), select()->designRoot->getChildByTag(BrickSelect::kTagPrevious));
}

TEST_F(BrickSelectKeys, ReturnOpensAPlayableStageAndALockedOneStays) {
    open(2);
    key("right");
    ASSERT_EQ(framed(), select()->stageBox(3));
    // On to stage 4, which is locked while stage 3 is uncleared.
    key("right");
    key("return");
    h.step(30);
    ASSERT_NE(select(), nullptr);
    EXPECT_FALSE(h.director().isInTransition());
    // The one click comes from Return on the locked box; the arrows make no sound.
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);
    key("left");
    key("left");
    key("return");
    ASSERT_TRUE(h.stepUntil([&] { return game() && !h.director().isInTransition(); }, 120));
    EXPECT_EQ(game()->stage(), 2);
}

TEST_F(BrickSelectKeys, EscapeGoesHome) {
    open(0);
    key("escape");
    ASSERT_TRUE(h.stepUntil(
        [&] { return h.scene()->getChildByTag(kSceneMenu) && !h.director().isInTransition(); }, 120));
}

TEST_F(BrickSelectKeys, ThePagingButtonsKeepTheFramesPlaceOnTheNewPage) {
    open(0);
    // The first arrow only shows the frame on stage 1; the second moves it down a row to 6.
    key("down");
    key("down");
    ASSERT_EQ(framed(), select()->stageBox(6));
    h.tapNode(select()->designRoot->getChildByTag(BrickSelect::kTagNext));
    h.step();
    EXPECT_EQ(framed(), select()->stageBox(31));
}

// Page Up and Page Down, and the controller's shoulder buttons, step a page as the paging buttons
// do, the frame keeping its place; nothing turns before the first page or past the last.
struct PageKeys {
    const char* name;
    std::vector<const char*> keys;
    int page;    // shown afterwards
    // The starting stage 6 plus 25 for each page turned: 31 on page 1, 56 on page 2.
    int framed;  // the framed stage afterwards
};

// Inherits open() and framed() from the key tests and adds only the parameter.
class BrickSelectPageKeys : public BrickSelectKeys, public ::testing::WithParamInterface<PageKeys> {};

TEST_P(BrickSelectPageKeys, StepAPageKeepingTheFramesPlace) {
    const PageKeys& c = GetParam();
    open(0);
    key("down");
    key("down");
    ASSERT_EQ(framed(), select()->stageBox(6));
    for (const char* name : c.keys) {
        key(name);
        h.step(20);
    }
    EXPECT_EQ(select()->pages().page(), c.page);
    EXPECT_EQ(framed(), select()->stageBox(c.framed));
}

// Seven Page Downs turn five pages and then stop, leaving the frame on 6 + 5 * 25 = 131.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrickSelectPageKeys,
    ::testing::Values(PageKeys{"PageDown", {"page down"}, 1, 31},
                      PageKeys{"RightShoulderTwice", {"pad_rightshoulder", "pad_rightshoulder"}, 2, 56},
                      PageKeys{"PageDownAndUp", {"page down", "page up"}, 0, 6},
                      PageKeys{"LeftShoulderOnTheFirstPage", {"pad_leftshoulder"}, 0, 6},
                      PageKeys{"PastTheLastPage", std::vector<const char*>(7, "page down"), 5, 131}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brickscreen
