// The keys the player may change: a rebinding takes the name off nothing else, refuses a name
// another command of the same game holds (offering a swap), a fixed name or one of the wrong kind;
// no rebinding leaves a game without a key; and the soft drop is faster than the fall at every
// level at every speed the options offer.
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
    using O = GameBindings::Outcome;
    struct Row {
        C command;
        Slot slot;
        const char* name;
        O outcome;
    };
    const Row rows[] = {
        {C::Left, Slot::Key, "a", O::Bound},
        {C::Left, Slot::Key, "left", O::Unchanged},
        {C::Left, Slot::Key, "right", O::Taken},
        {C::Rotate, Slot::Key, "space", O::Taken},  // drop's, in the same games
        {C::Launch, Slot::Key, "up", O::Bound},     // rotate's and 1010's up: no game hears both
        {C::Place, Slot::Key, "z", O::Bound},       // rotate back is not 1010's
        {C::Place, Slot::Key, "left shift", O::Bound},
        {C::FineAim, Slot::Key, "space", O::Taken},  // launch's
        {C::Left, Slot::Key, "space", O::Taken},     // every game hears left
        {C::Rotate, Slot::Key, "1", O::Bound},       // 1010's own, not the falling blocks'
        {C::Up, Slot::Key, "1", O::Reserved},
        {C::PutBack, Slot::Key, "return", O::Reserved},
        {C::Hold, Slot::Key, "escape", O::Reserved},
        {C::Hold, Slot::Key, "f11", O::Reserved},
        {C::Drop, Slot::Key, "pad_y", O::WrongKind},
        {C::Drop, Slot::Pad, "x", O::WrongKind},
        {C::Drop, Slot::Pad, "pad_back", O::Reserved},
        {C::Drop, Slot::Pad, "pad_leftshoulder", O::Bound},
        {C::Pause, Slot::Pad, "pad_a", O::Taken},
    };
    for (const Row& row : rows) {
        b().reset();
        const std::string before = b().boundName(row.command, row.slot);
        EXPECT_EQ(b().rebind(row.command, row.slot, row.name), row.outcome) << row.name;
        const std::string now = b().boundName(row.command, row.slot);
        const bool bound = row.outcome == O::Bound;
        EXPECT_EQ(now, bound || row.outcome == O::Unchanged ? std::string(row.name) : before) << row.name;
        if (bound) {
            const unsigned games = GameBindings::gamesOf(row.command);
            EXPECT_TRUE(b().commandsFor(before, games).empty()) << "the old name " << before << " still acts";
            EXPECT_EQ(b().commandsFor(row.name, games), std::vector<C>{row.command}) << row.name;
        }
    }
    b().reset();
    EXPECT_EQ(b().rebind(C::Restart, Slot::Key, "r"), O::Reserved);  // not a command the player binds
    EXPECT_TRUE(b().keysFor(C::Restart).empty());
}

// A taken name offered for a swap: the holders take the old name; a swap that would leave a game
// hearing one name twice changes nothing.
TEST_F(ControlBindings, ASwapGivesTheHoldersTheOldName) {
    ASSERT_TRUE(b().swap(C::Rotate, Slot::Key, "space"));
    EXPECT_EQ(b().boundName(C::Rotate, Slot::Key), "space");
    EXPECT_EQ(b().boundName(C::Drop, Slot::Key), "up");
    EXPECT_EQ(b().boundName(C::Launch, Slot::Key), "space");  // another game's: untouched
    EXPECT_EQ(b().boundName(C::Place, Slot::Key), "space");

    b().reset();
    ASSERT_TRUE(b().swap(C::Left, Slot::Pad, "pad_a"));  // rotate's, launch's and place's
    for (C c : {C::Rotate, C::Launch, C::Place}) EXPECT_EQ(b().boundName(c, Slot::Pad), "pad_dpleft");
    EXPECT_EQ(b().boundName(C::Left, Slot::Pad), "pad_a");

    b().reset();
    // Launch's space for left: left's old name would be drop's and place's too.
    const std::vector<GameBindings::Choice> before = b().choices();
    EXPECT_FALSE(b().swap(C::Launch, Slot::Key, "left"));
    EXPECT_EQ(b().boundName(C::Launch, Slot::Key), "space");
    EXPECT_EQ(b().boundName(C::Left, Slot::Key), "left");
    EXPECT_FALSE(b().swap(C::Up, Slot::Key, "1"));  // fixed
    EXPECT_EQ(b().choices().size(), before.size());
}

// Whatever is rebound, every game keeps one key and one controller button for each of its
// commands, and no name runs two commands in one game.
TEST_F(ControlBindings, EveryGameKeepsAKeyForEachCommandAfterAnyRebinding) {
    const std::vector<C> commands = {C::Left, C::Right, C::SoftDrop, C::Rotate,  C::RotateBack,
                                     C::Drop, C::Hold,  C::Launch,   C::FineAim, C::Up,
                                     C::Down, C::Place, C::PutBack,  C::Pause};
    const std::vector<std::string> names = {"a",     "x",          "up",        "space", "z",
                                            "1",     "left shift", "p",         "right", "pad_a",
                                            "pad_b", "pad_dpup",   "pad_start", "pad_y"};
    for (C command : commands)
        for (const std::string& name : names) {
            b().reset();
            const Slot slot = GameBindings::isPadName(name) ? Slot::Pad : Slot::Key;
            if (b().rebind(command, slot, name) == GameBindings::Outcome::Taken)
                b().swap(command, slot, name);
            for (unsigned games : {kGroupBlocks, kGroupBricks, kGroupTenTen})
                for (C heard : commands) {
                    if (!(GameBindings::gamesOf(heard) & games)) continue;
                    for (Slot s : {Slot::Key, Slot::Pad}) {
                        const std::string bound = b().boundName(heard, s);
                        ASSERT_FALSE(bound.empty()) << GameBindings::name(heard);
                        EXPECT_EQ(b().commandsFor(bound, games), std::vector<C>{heard})
                            << GameBindings::name(command) << " on " << name << ": " << bound << " in group "
                            << games;
                    }
                }
        }
}

TEST_F(ControlBindings, EscapeAndBackStayFixedWhateverIsRebound) {
    ASSERT_EQ(b().rebind(C::Pause, Slot::Key, "m"), GameBindings::Outcome::Bound);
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
