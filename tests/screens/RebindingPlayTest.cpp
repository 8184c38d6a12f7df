// A table of rebindings against the games: after each set of changes made as the controls page
// makes them (a free name, or a taken one swapped), every game is entered and each of its commands
// is played by its key and by its controller button as bound now, with the command's own effect
// on the board, paddle or tray. So no rebinding of one game's command takes a key from another
// game or leaves a game without one.
#include "ScreenFixture.h"

#include "BrickBreak.h"
#include "Classic.h"
#include "GameBindings.h"
#include "Hexa.h"
#include "_1010.h"

#include <engine/Keyboard.h>

#include <functional>

namespace {

using C = GameCommand;
using Slot = GameBindings::Slot;

// One step of a rebinding: the command's key or controller button, picked by slot, is to be called
// name. The pointer is kept as it is, so it has to outlive the table; the string literals used
// here do.
struct Change {
    C command;
    Slot slot;
    const char* name;
};
// One parameter of the suite. The changes are applied in list order, each on top of the bindings
// the earlier ones left, and an empty list plays the standard set. The text in what also becomes
// the test's name, so it must stay unique once spaces and punctuation are dropped.
struct Case {
    const char* what;
    std::vector<Change> changes;
};

// The table is built on the first call and kept for the whole run, so it is ready whenever the
// suite below asks for its parameters.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"the standard set", {}},
        {"rotate on X", {{C::Rotate, Slot::Key, "x"}}},
        {"rotate on space, drop swapped to up", {{C::Rotate, Slot::Key, "space"}}},
        {"left on A, launch on up, place on Z, 1010's up on W",
         {{C::Left, Slot::Key, "a"},
          {C::Launch, Slot::Key, "up"},
          {C::Place, Slot::Key, "z"},
          {C::Up, Slot::Key, "w"}}},
        {"rotate on B swapped with drop, launch on X, put back on Y",
         {{C::Rotate, Slot::Pad, "pad_b"},
          {C::Launch, Slot::Pad, "pad_x"},
          {C::PutBack, Slot::Pad, "pad_y"}}},
        {"rotate back on 1, 1010's down on S, slow aim on Z",
         {{C::RotateBack, Slot::Key, "1"}, {C::Down, Slot::Key, "s"}, {C::FineAim, Slot::Key, "z"}}},
    };
    return table;
}

class RebindingPlay : public ScreenFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Starts from the standard set, then applies the case's changes. A failed assertion here keeps
    // the test body from running, so no game is played with half a case applied.
    void SetUp() override {
        GameBindings& b = GameBindings::instance();
        b.reset();
        for (const Change& c : GetParam().changes) {
            // A name already in use is refused as Taken, and the swap then gives the other command
            // this one's old name. With rotate on space, drop held space and ends up on up.
            if (b.rebind(c.command, c.slot, c.name) == GameBindings::Outcome::Taken)
                ASSERT_TRUE(b.swap(c.command, c.slot, c.name)) << c.name;
            ASSERT_EQ(b.boundName(c.command, c.slot), c.name);
        }
    }
    // The bindings are a singleton that outlives the test, so they go back to the standard set for
    // whichever test runs next.
    void TearDown() override { GameBindings::instance().reset(); }

    // Looked up at the moment of use, so the tests below name commands and hold no key names of
    // their own.
    static std::string bound(C command, Slot slot) {
        return GameBindings::instance().boundName(command, slot);
    }
    // Keeps the name down for the given number of frames, then steps once more after the release
    // so that the next press starts from a key that is up. Key and controller names go through the
    // same dispatcher.
    void press(const std::string& name, int frames = 1) {
        engine::KeyDispatcher::instance().keyDown(name);
        h.step(frames);
        engine::KeyDispatcher::instance().keyUp(name);
        h.step();
    }
    // Runs the scene and steps until the screen exists and ready accepts it, up to the limit of
    // 900. The result is null if the screen never appeared, so callers assert on it before use.
    template <class Screen>
    Screen* enter(engine::Scene* scene, int tag, const std::function<bool(Screen*)>& ready) {
        h.runScene(scene);
        Screen* screen = nullptr;
        h.stepUntil(
            [&] {
                screen = h.findByTagAs<Screen>(tag);
                return screen && ready(screen);
            },
            900);
        EXPECT_TRUE(screen && ready(screen));
        return screen;
    }
    // `check(name)` for the command's key and then its controller button.
    static void bothWays(C command, const std::function<void(const std::string&)>& check) {
        // The button pass starts from the state the key pass left, so a check must leave the game
        // fit for a second round. An ASSERT inside check leaves only that lambda; the other pass
        // still runs.
        for (Slot s : {Slot::Key, Slot::Pad}) {
            SCOPED_TRACE(GameBindings::name(command) + std::string(" on ") + bound(command, s));
            check(bound(command, s));
        }
    }
};

// One cell is enough, as a sideways move shifts the whole block. The block must have cells, which
// is why the tests wait for a non-empty list before calling this.
int column(const ClassicBoard& b) { return b.blockCells().front().posX; }
int filled(const ClassicBoard& b) {
    int n = 0;
    for (int c = 0; c < ClassicCellMatrix::kColumns; ++c)
        for (int r = 0; r < ClassicCellMatrix::kVisibleRows; ++r) n += b.matrix().isFilled(c, r) ? 1 : 0;
    return n;
}
int row(const ClassicBoard& b) { return b.blockCells().front().posY; }

TEST_P(RebindingPlay, ClassicPlaysEveryCommand) {
    status()->isActionMode = false;
    auto* game = enter<Classic>(Classic::scene(), kSceneClassic, [](Classic* g) {
        return g->board().isBlockActive() && !g->board().blockCells().empty();
    });
    ASSERT_TRUE(game);
    const ClassicBoard& b = game->board();
    // Two steps left here and two right below bring the block back to its first column, away from
    // the wall.
    bothWays(C::Left, [&](const std::string& n) {
        const int before = column(b);
        press(n);
        EXPECT_EQ(column(b), before - 1);
    });
    bothWays(C::Right, [&](const std::string& n) {
        const int before = column(b);
        press(n);
        EXPECT_EQ(column(b), before + 1);
    });
    bothWays(C::SoftDrop, [&](const std::string& n) {
        const int before = row(b);
        press(n);
        EXPECT_LT(row(b), before);
    });
    // The angle is compared within one turn, so a rotation from 270 is expected at (270 + 90) %
    // 360 = 0.
    bothWays(C::Rotate, [&](const std::string& n) {
        const int before = b.rotationAngle() % 360;
        press(n);
        EXPECT_EQ(b.rotationAngle() % 360, (before + 90) % 360);
    });
    // A quarter turn back is written as +270 so that the expected value never goes below zero:
    // from 0 it is 270.
    bothWays(C::RotateBack, [&](const std::string& n) {
        const int before = b.rotationAngle() % 360;
        press(n);
        EXPECT_EQ(b.rotationAngle() % 360, (before + 270) % 360);
    });
    // Hold once per block: the key holds, then the button (on the next block) swaps it back.
    bothWays(C::Hold, [&](const std::string& n) {
        const int held = b.heldType();
        const int current = b.currentBlockType();
        press(n);
        EXPECT_EQ(b.heldType(), current);
        EXPECT_TRUE(b.holdUsed());
        (void)held;
        // Dropping the replacement block brings the next one. The wait ends only when holdUsed is
        // clear again; otherwise the button pass would meet a hold already spent.
        press(bound(C::Drop, Slot::Key));
        h.stepUntil([&] { return b.isBlockActive() && !b.blockCells().empty() && !b.holdUsed(); }, 200);
    });
    bothWays(C::Drop, [&](const std::string& n) {
        const int before = filled(b);
        press(n);
        EXPECT_GT(filled(b), before);
        // The button pass needs a new block to drop.
        h.stepUntil([&] { return b.isBlockActive() && !b.blockCells().empty(); }, 200);
    });
    // The same name must also close the panel, which returns the game to play for the other pass.
    bothWays(C::Pause, [&](const std::string& n) {
        press(n);
        EXPECT_EQ(game->panel(), GameScreen::Panel::Pause);
        press(n);
        EXPECT_EQ(game->panel(), GameScreen::Panel::None);
    });
}

TEST_P(RebindingPlay, HexaPlaysEveryCommand) {
    auto* game = enter<Hexa>(Hexa::scene(), kSceneHexa, [](Hexa* g) { return g->board().pieceActive(); });
    ASSERT_TRUE(game);
    const HexaBoard& b = game->board();
    auto column = [&] { return b.blockCells().front().posX; };
    // Starts at 99, above any row of the board, so the first cell always replaces it.
    auto lowest = [&] {
        int y = 99;
        for (const HexaCell& c : b.blockCells()) y = std::min(y, c.posY);
        return y;
    };
    // The type of the lowest cell: a turn moves another colour there.
    auto bottomType = [&] {
        const HexaCell* low = &b.blockCells().front();
        for (const HexaCell& c : b.blockCells())
            if (c.posY < low->posY) low = &c;
        return std::pair{low->index, low->posY};
    };
    bothWays(C::Left, [&](const std::string& n) {
        const int before = column();
        press(n);
        EXPECT_EQ(column(), before - 1);
    });
    bothWays(C::Right, [&](const std::string& n) {
        const int before = column();
        press(n);
        EXPECT_EQ(column(), before + 1);
    });
    bothWays(C::SoftDrop, [&](const std::string& n) {
        const int before = lowest();
        press(n);
        EXPECT_LT(lowest(), before);
    });
    bothWays(C::Rotate, [&](const std::string& n) {
        const auto before = bottomType();
        press(n);
        EXPECT_NE(bottomType().first, before.first);
        // The opposite command restores the order of the colours, which also shows that the two
        // turns undo each other.
        press(bound(C::RotateBack, Slot::Key));  // and back again
        EXPECT_EQ(bottomType().first, before.first);
    });
    bothWays(C::RotateBack, [&](const std::string& n) {
        const auto before = bottomType();
        press(n);
        EXPECT_NE(bottomType().first, before.first);
        press(bound(C::Rotate, Slot::Pad));
        EXPECT_EQ(bottomType().first, before.first);
    });
    bothWays(C::Drop, [&](const std::string& n) {
        const int before = b.matrix().filledCount();
        press(n);
        EXPECT_GT(b.matrix().filledCount(), before);
        h.stepUntil([&] { return b.pieceActive(); }, 400);
    });
}

TEST_P(RebindingPlay, TenTenPlaysEveryCommand) {
    auto* game =
        enter<_1010>(_1010::scene(), kScene1010, [](_1010* g) { return g->trayPiece(0) != nullptr; });
    ASSERT_TRUE(game);
    const TenTenBoard& b = game->board();
    // With no piece taken, left and right choose among three slots and wrap round: right goes from
    // 2 to 0, and left, written as +2, from 0 to 2.
    bothWays(C::Right, [&](const std::string& n) {
        const int before = game->chosenSlot();
        press(n);
        EXPECT_EQ(game->chosenSlot(), (before + 1) % 3);
    });
    bothWays(C::Left, [&](const std::string& n) {
        const int before = game->chosenSlot();
        press(n);
        EXPECT_EQ(game->chosenSlot(), (before + 2) % 3);
    });
    // Place takes the chosen slot's piece; put back returns it.
    bothWays(C::PutBack, [&](const std::string& n) {
        press(bound(C::Place, Slot::Key));
        ASSERT_NE(b.selectedIndex(), TenTenBoard::kNoSelection);
        press(n);
        EXPECT_EQ(b.selectedIndex(), TenTenBoard::kNoSelection);
    });
    // This piece stays in hand for the four moves below; at() reads the selected piece and is
    // valid only while there is one.
    press(bound(C::Place, Slot::Pad));
    ASSERT_NE(b.selectedIndex(), TenTenBoard::kNoSelection);
    auto at = [&] { return b.selectedPiece()->position; };
    bothWays(C::Up, [&](const std::string& n) {
        const engine::Vec2 before = at();
        press(n);
        EXPECT_GT(at().y, before.y);
    });
    bothWays(C::Down, [&](const std::string& n) {
        const engine::Vec2 before = at();
        press(n);
        EXPECT_LT(at().y, before.y);
    });
    // The commands that chose a slot earlier now move the piece in hand.
    bothWays(C::Right, [&](const std::string& n) {
        const engine::Vec2 before = at();
        press(n);
        EXPECT_GT(at().x, before.x);
    });
    bothWays(C::Left, [&](const std::string& n) {
        const engine::Vec2 before = at();
        press(n);
        EXPECT_LT(at().x, before.x);
    });
    // Place took the piece by button and sets it down by key. Putting it back would clear the
    // selection too, so the filled cells are what prove it landed.
    press(bound(C::Place, Slot::Key));
    EXPECT_EQ(b.selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_FALSE(b.filledCells().empty());
}

TEST_P(RebindingPlay, TheBrickBreakerPlaysEveryCommand) {
    auto* game = enter<BrickBreak>(BrickBreak::scene(1), kSceneBrickBreak,
                                   [](BrickBreak* g) { return g->field().isTouchEnabled(); });
    ASSERT_TRUE(game);
    const BrickField& f = game->field();
    auto x = [&] { return f.paddle().position().x; };
    // The distance of the last full-speed run to the right. The slow aim check measures against
    // it, so Right has to be played first.
    float full = 0;
    bothWays(C::Right, [&](const std::string& n) {
        const float before = x();
        press(n, 6);
        full = x() - before;
        EXPECT_GT(full, 0);
    });
    bothWays(C::Left, [&](const std::string& n) {
        const float before = x();
        press(n, 6);
        EXPECT_LT(x(), before);
    });
    // Slow aim held: the same six frames move the paddle a quarter as far.
    bothWays(C::FineAim, [&](const std::string& n) {
        // Held by hand because press() would release it before the paddle moves. If full were 60
        // and the factor 0.25, the paddle should move 15, give or take 0.5.
        engine::KeyDispatcher::instance().keyDown(n);
        const float before = x();
        press(bound(C::Right, Slot::Key), 6);
        EXPECT_NEAR(x() - before, full * BrickBreak::kFineAimFactor, 0.5f);
        engine::KeyDispatcher::instance().keyUp(n);
        h.step();
    });
    EXPECT_FALSE(f.isStarted());
    // Launch is played by its button only: once the field has started, a second launch could not
    // show the change.
    press(bound(C::Launch, Slot::Pad));
    EXPECT_TRUE(f.isStarted());
    bothWays(C::Pause, [&](const std::string& n) {
        press(n);
        EXPECT_EQ(game->panel(), GameScreen::Panel::Pause);
        press(n);
        EXPECT_EQ(game->panel(), GameScreen::Panel::None);
    });
}

// Each of the six cases runs all four tests, 24 in all. Test names may hold only letters, digits
// and underscores, so "rotate on X" becomes "rotateonX".
INSTANTIATE_TEST_SUITE_P(Table, RebindingPlay, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name;
    for (char c : std::string(info.param.what))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
});

}  // namespace
