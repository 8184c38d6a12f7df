// The keys the player may change: a rebinding takes the name off nothing else, refuses a name
// another command holds, a fixed name or one of the wrong kind; and the soft drop is faster than
// the fall at every level at every speed the options offer.
#include "ClassicLevel.h"
#include "GameBindings.h"
#include "KeyRepeat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using C = GameCommand;
using Slot = GameBindings::Slot;

// Rebinds commands through the GameBindings singleton and reads the result both ways, from command
// to name and from name to commands. The singleton outlives a test, so TearDown resets it;
// otherwise one test's names would leak into the next. The plain tests below need no bindings:
// they compare soft-drop timing with the fall interval and step a local KeyRepeat frame by frame.
class ControlBindings : public ::testing::Test {
protected:
    void TearDown() override { GameBindings::instance().reset(); }
    GameBindings& b() { return GameBindings::instance(); }
};

TEST_F(ControlBindings, RebindingTakesAFreeNameAndRefusesTheOthers) {
    struct Row {
        C command;
        Slot slot;
        const char* name;
        bool accepted;
    };
    // Each refusal has its own reason: "right" is held by another command, "escape" and "pad_back"
    // are fixed, "pad_y" is no name for a key slot nor "x" for a pad slot, and an empty name binds
    // nothing.
    const Row rows[] = {
        {C::Left, Slot::Key, "a", true},         {C::Left, Slot::Key, "left", true},  // its own
        {C::Left, Slot::Key, "right", false},    {C::Rotate, Slot::Key, "space", false},
        {C::Hold, Slot::Key, "escape", false},   {C::Hold, Slot::Key, "f11", false},
        {C::Drop, Slot::Key, "pad_y", false},    {C::Drop, Slot::Pad, "x", false},
        {C::Drop, Slot::Pad, "pad_back", false}, {C::Drop, Slot::Pad, "pad_y", true},
        {C::Pause, Slot::Pad, "pad_a", false},   {C::Pause, Slot::Key, "", false},
        {C::Restart, Slot::Key, "r", false},  // not a command the player binds
    };
    for (const Row& row : rows) {
        b().reset();
        const std::string before = b().boundName(row.command, row.slot);
        EXPECT_EQ(b().rebind(row.command, row.slot, row.name), row.accepted) << row.name;
        const std::string now = b().boundName(row.command, row.slot);
        EXPECT_EQ(now, row.accepted ? std::string(row.name) : before) << row.name;
        // Rebinding a command to the name it already has is accepted but frees nothing, so that
        // row skips these checks.
        if (row.accepted && before != row.name) {
            EXPECT_TRUE(b().commandsFor(before).empty()) << "the old name " << before << " still acts";
            EXPECT_EQ(b().commandsFor(row.name), std::vector<C>{row.command}) << row.name;
        }
    }
}

TEST_F(ControlBindings, EscapeAndBackStayFixedWhateverIsRebound) {
    ASSERT_TRUE(b().rebind(C::Pause, Slot::Key, "m"));
    // The fixed names still give both commands, in this order, while the new key gives Pause
    // alone.
    EXPECT_EQ(b().commandsFor("escape"), (std::vector<C>{C::Pause, C::Back}));
    EXPECT_EQ(b().commandsFor("pad_back"), (std::vector<C>{C::Pause, C::Back}));
    EXPECT_EQ(b().commandsFor("m"), std::vector<C>{C::Pause});
    EXPECT_TRUE(b().commandsFor("p").empty());
}

TEST(SoftDropSpeed, FasterThanTheFallAtEveryLevelAndSpeed) {
    for (int level = 1; level <= 50; ++level) {
        // Fall intervals are in seconds and the soft drop in frames, so the interval is converted
        // at 60 frames a second: 0.5 s would be 30 frames.
        const int fallFrames =
            static_cast<int>(std::lround(ClassicLevel::initLevel(level, false).fallInterval * 60));
        for (int frames = KeyTiming::kSoftDrop.min; frames <= KeyTiming::kSoftDrop.max; ++frames)
            EXPECT_LT(frames, fallFrames) << "level " << level;
    }
    EXPECT_LT(KeyTiming::kSoftDrop.max, std::lround(ClassicLevel::initLevel(1, true).fallInterval * 60));
}

TEST(KeyRepeatTwoSources, ACommandHeldByTwoNamesStaysHeldUntilBothAreUp) {
    const KeyTiming t{};
    KeyRepeat r;
    r.press("left", C::Left, t);
    r.press("pad_dpleft", C::Left, t);
    r.release("left", t);
    EXPECT_EQ(r.side(), C::Left);
    int steps = 0;
    // Releasing one name must neither stop the repeat nor restart its delay in a way that adds
    // steps: the first firstDelay ticks give exactly one.
    for (int i = 0; i < t.firstDelay; ++i) steps += static_cast<int>(r.tick(t).size());
    EXPECT_EQ(steps, 1);
    r.release("pad_dpleft", t);
    EXPECT_EQ(r.side(), std::nullopt);
    for (int i = 0; i < 60; ++i) EXPECT_TRUE(r.tick(t).empty());
}

}  // namespace
