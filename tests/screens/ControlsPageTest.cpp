// The options' controls page through the harness: reached from the options and left back to them,
// every button reached by the keys in order, the timings changed by the keys, the buttons and a
// tap on a track (and stored), a key and a controller button rebound by pressing them (the old one
// no longer acting), a taken name offered for a swap, fixed names refused with a message, the tabs
// of the games, and the standard set back.
#include "ScreenFixture.h"

#include "ControlSettings.h"
#include "Controls.h"
#include "GameBindings.h"
#include "KaButton.h"
#include "Option.h"

#include <engine/Keyboard.h>

namespace {

using Slot = GameBindings::Slot;
using C = GameCommand;

class ControlsPageTest : public ScreenFixture {
protected:
    void SetUp() override { GameBindings::instance().reset(); }
    void TearDown() override { GameBindings::instance().reset(); }

    Controls* open() {
        h.runScene(Controls::scene());
        h.step();
        return page();
    }
    Controls* page() { return h.findByTagAs<Controls>(kSceneControls); }
    KaButton* button(int tag) { return page()->button(tag); }
    void key(const std::string& name) {
        engine::KeyDispatcher::instance().keyDown(name);
        engine::KeyDispatcher::instance().keyUp(name);
        h.step();
    }
    int focusedTag() { return page()->focus().current() ? page()->focus().current()->getTag() : -1; }
    // Moves the frame onto the button with `tag` by Tab presses.
    void tabTo(int tag) {
        for (int presses = 0; presses < 100 && !(page()->focus().isShown() && focusedTag() == tag); ++presses)
            key("tab");
        ASSERT_EQ(focusedTag(), tag);
    }
    GameBindings& b() { return GameBindings::instance(); }
};

TEST_F(ControlsPageTest, OpenedFromTheOptionsAndEscapeGoesBackToThem) {
    h.runScene(Option::scene());
    h.step();
    auto* option = h.findByTagAs<Option>(kSceneOption);
    ASSERT_TRUE(option);
    auto* controls = dynamic_cast<KaButton*>(option->designRoot->getChildByTag(Option::kControls));
    ASSERT_TRUE(controls);
    h.tapDesign(controls->getPosition());
    ASSERT_TRUE(stepUntilScreen(kSceneControls));
    EXPECT_EQ(status()->currentScene, kSceneControls);
    key("escape");
    EXPECT_TRUE(stepUntilScreen(kSceneOption));
}

TEST_F(ControlsPageTest, TabWalksEveryButtonInReadingOrderAndTheArrowsGoTheirWay) {
    open();
    EXPECT_EQ(page()->tab(), Controls::kTabBlocks);
    std::vector<int> expected;
    for (int t = 0; t < Controls::kTabCount; ++t) expected.push_back(Controls::kTagTab + t);
    for (int row = 0; row < static_cast<int>(Controls::tabCommands(Controls::kTabBlocks).size()); ++row) {
        expected.push_back(Controls::kTagKeySlot + row);
        expected.push_back(Controls::kTagPadSlot + row);
    }
    expected.push_back(Controls::kTagDefaults);
    expected.push_back(Controls::kTagDone);
    std::vector<int> seen;
    key("tab");  // shows the frame on the first button
    seen.push_back(focusedTag());
    tabTo(Controls::kTagTab + Controls::kTabBlocks);
    seen.clear();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(focusedTag());
        key("tab");
    }
    seen.push_back(focusedTag());
    std::vector<int> wanted(expected.begin() + Controls::kTabBlocks, expected.end());
    wanted.insert(wanted.end(), expected.begin(), expected.begin() + Controls::kTabBlocks + 1);  // wraps
    EXPECT_EQ(seen, wanted);

    struct Move {
        const char* key;
        int to;
    };
    tabTo(Controls::kTagKeySlot + 0);
    for (Move m : {Move{"right", Controls::kTagPadSlot + 0}, Move{"down", Controls::kTagPadSlot + 1},
                   Move{"left", Controls::kTagKeySlot + 1}, Move{"up", Controls::kTagKeySlot + 0},
                   Move{"pad_dpright", Controls::kTagPadSlot + 0}}) {
        key(m.key);
        EXPECT_EQ(focusedTag(), m.to) << m.key;
    }
}

// The tabs turn by a press on them and by Page Up and Page Down (the shoulder buttons); each key
// tab lists its game's commands with the names in force.
TEST_F(ControlsPageTest, EachGameHasATabOfItsOwnCommands) {
    open();
    struct Row {
        const char* turn;
        int tab;
        int row;
        const char* key;
        const char* pad;
    };
    const Row rows[] = {
        {"pagedown", Controls::kTabBricks, 2, "SPACE", "A"},          // launch
        {"pagedown", Controls::kTabTenTen, 2, "UP", "D-PAD \u2191"},  // up
        {"pad_rightshoulder", Controls::kTabTiming, -1, "", ""},
        {"pad_leftshoulder", Controls::kTabTenTen, 5, "BACKSPACE", "B"},  // put back
        {"pageup", Controls::kTabBricks, 3, "LEFT SHIFT", "RT"},          // slow aim
    };
    for (const Row& r : rows) {
        key(r.turn);
        ASSERT_EQ(page()->tab(), r.tab) << r.turn;
        if (r.row < 0) {
            EXPECT_TRUE(button(Controls::kTagMinus));
            EXPECT_FALSE(button(Controls::kTagKeySlot));
            continue;
        }
        EXPECT_FALSE(button(Controls::kTagMinus));
        EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + r.row), r.key);
        EXPECT_EQ(page()->slotText(Controls::kTagPadSlot + r.row), r.pad);
    }
    h.tapDesign(button(Controls::kTagTab + Controls::kTabBlocks)->getPosition());
    h.step(2);
    EXPECT_EQ(page()->tab(), Controls::kTabBlocks);
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 4), "Z");  // rotate back
}

TEST_F(ControlsPageTest, TimingsChangeByKeysButtonsAndTrackWithinTheirRangesAndAreStored) {
    open();
    page()->showTab(Controls::kTabTiming);
    tabTo(Controls::kTagPlus + 0);
    key("return");
    h.step();  // a click runs at the next action step
    EXPECT_EQ(b().timing().firstDelay, KeyTiming::kFirstDelay.standard + 1);
    EXPECT_EQ(settings().getInt(ControlSettings::kFirstDelayKey, 0), KeyTiming::kFirstDelay.standard + 1);
    EXPECT_EQ(page()->valueText(0), "183 ms");  // 11 frames

    // The soft drop's minus, tapped far past its end, stops at one frame.
    for (int i = 0; i < 8; ++i) {
        h.tapDesign(button(Controls::kTagMinus + 2)->getPosition());
        h.step(2);
    }
    EXPECT_EQ(b().timing().softDrop, KeyTiming::kSoftDrop.min);
    EXPECT_EQ(page()->valueText(2), "17 ms a row");

    // A tap at the right end of the repeat track: its longest interval.
    engine::Node* track =
        button(Controls::kTagMinus + 1)->getParent()->getChildByTag(Controls::kTagTrack + 1);
    ASSERT_TRUE(track);
    h.tapDesign({track->getPositionX() + 70, track->getPositionY()});
    EXPECT_EQ(b().timing().repeat, KeyTiming::kRepeat.max);
    EXPECT_EQ(settings().getInt(ControlSettings::kRepeatKey, 0), KeyTiming::kRepeat.max);
}

TEST_F(ControlsPageTest, ASlotTakesTheNextKeyOfItsKindAndRefusesTakenOrFixedOnes) {
    open();
    tabTo(Controls::kTagKeySlot + 0);  // Left's key
    key("pad_a");                      // the controller presses too
    h.step();
    ASSERT_TRUE(page()->capture());
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 0), "...");
    key("pad_a");  // a controller button does not answer a key slot
    ASSERT_TRUE(page()->capture());
    key("a");
    EXPECT_FALSE(page()->capture());
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 0), "A");
    EXPECT_EQ(b().commandsFor("a"), std::vector<C>{C::Left});
    EXPECT_TRUE(b().commandsFor("left").empty());
    EXPECT_EQ(settings().getString(ControlSettings::storeKey(C::Left, Slot::Key)), "a");

    struct Row {
        int slot;
        const char* name;
        const char* message;  // what the message line says after it
        const char* kept;     // the slot's text after it
        bool waits;           // the slot still waits (a swap is offered)
    };
    const Row rows[] = {
        {Controls::kTagKeySlot + 1, "space",
         "SPACE is taken by DROP / LAUNCH / PLACE. Press SPACE again to swap, Escape to keep", "...", true},
        {Controls::kTagKeySlot + 1, "f11", "F11 cannot be changed", "RIGHT", false},
        {Controls::kTagKeySlot + 1, "escape", "Escape and the controller's Back always pause", "RIGHT",
         false},
        {Controls::kTagPadSlot + 6, "pad_a", "A is taken by ROTATE. Press A again to swap, Back to keep",
         "...", true},
        {Controls::kTagPadSlot + 6, "pad_leftshoulder", "Saved", "LB", false},
    };
    const std::vector<C> commands = Controls::tabCommands(Controls::kTabBlocks);
    for (const Row& row : rows) {
        const bool pad = row.slot >= Controls::kTagPadSlot;
        const int command = row.slot - (pad ? Controls::kTagPadSlot : Controls::kTagKeySlot);
        page()->startCapture(commands[command], pad ? Slot::Pad : Slot::Key);
        key(row.name);
        EXPECT_EQ(page()->capture().has_value(), row.waits) << row.name;
        EXPECT_EQ(page()->message(), row.message) << row.name;
        EXPECT_EQ(page()->slotText(row.slot), row.kept) << row.name;
        if (row.waits) key(pad ? "pad_back" : "escape");  // keeps it
    }
    EXPECT_EQ(b().commandsFor("pad_leftshoulder", kGroupBlocks), std::vector<C>{C::Hold});
    EXPECT_TRUE(b().commandsFor("pad_x").empty());

    // The same name again swaps: drop takes the old key of soft drop's row.
    page()->startCapture(C::SoftDrop, Slot::Key);
    key("space");
    ASSERT_EQ(page()->swapOffer(), "space");
    key("space");
    EXPECT_FALSE(page()->capture());
    EXPECT_EQ(page()->message(), "Swapped: DROP now has DOWN");
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 2), "SPACE");
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 5), "DOWN");
    EXPECT_EQ(b().commandsFor("down", kGroupBlocks), std::vector<C>{C::Drop});
    EXPECT_EQ(b().commandsFor("down", kGroupTenTen), std::vector<C>{C::Down});  // 1010's own: kept
    EXPECT_EQ(settings().getString(ControlSettings::storeKey(C::Drop, Slot::Key)), "down");

    h.tapDesign(button(Controls::kTagDefaults)->getPosition());
    h.step(2);
    EXPECT_EQ(page()->slotText(Controls::kTagKeySlot + 0), "LEFT");
    EXPECT_EQ(b().commandsFor("left"), std::vector<C>{C::Left});
    EXPECT_EQ(settings().getString(ControlSettings::storeKey(C::Hold, Slot::Pad)), "pad_x");
}

}  // namespace
