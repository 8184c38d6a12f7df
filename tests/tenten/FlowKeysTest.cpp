// 1010 without a mouse: the keyboard and the game controller pick a tray piece, move it with its
// outline one slot at a time, place it, put it back and pause, through the shared game commands.

#include "TenTenFlowFixture.h"

using namespace tentest;

namespace {

// The names one player uses: the keyboard's or the controller's.
struct Keys {
    const char* label;
    const char* left;
    const char* right;
    const char* up;
    const char* down;
    const char* place;
    const char* putBack;
    const char* pause;
};

const Keys kKeyboard{"keyboard", "left", "right", "up", "down", "space", "escape", "p"};
const Keys kReturnKey{"keyboard with Return", "left", "right", "up", "down", "return", "escape", "p"};
const Keys kController{"controller", "pad_dpleft", "pad_dpright", "pad_dpup",
                       "pad_dpdown", "pad_a",      "pad_b",       "pad_start"};

class FlowKeys : public TenTenFlow, public ::testing::WithParamInterface<Keys> {
protected:
    std::vector<GridSlot> outlineSlots() const {
        std::vector<GridSlot> out;
        for (const auto& ring : game()->outline())
            out.push_back(board().matrixIndexAt(ring->getPosition(), {0, 0}));
        return out;
    }
};

void PrintTo(const Keys& k, std::ostream* os) { *os << k.label; }

}  // namespace

// Choose a slot, take its piece, move it, place it: the cells land where the outline showed.
TEST_P(FlowKeys, ChooseMoveAndPlace) {
    const Keys& k = GetParam();
    enter({0, 3, 2});
    EXPECT_FALSE(game()->outline().size());
    key(k.right);  // the chosen slot moves from 0 to 1 and is shown
    EXPECT_EQ(game()->chosenSlot(), 1);
    key(k.place);  // takes the three across
    ASSERT_EQ(board().selectedIndex(), 1);
    EXPECT_EQ(countEffect("Sound/1010_block_touch.mp3"), 1);
    EXPECT_EQ(outlineSlots(), (std::vector<GridSlot>{{5, 4}, {4, 4}, {3, 4}}));  // from the grid's middle
    EXPECT_TRUE(game()->outlineFits());
    EXPECT_EQ(game()->trayPiece(1)->getPosition(), board().centreForAnchor(3, 4, 4));
    EXPECT_FLOAT_EQ(game()->trayPiece(1)->getScale(), 1.f);

    key(k.left);
    key(k.up);
    key(k.up);
    key(k.down);
    EXPECT_EQ(outlineSlots(), (std::vector<GridSlot>{{4, 5}, {3, 5}, {2, 5}}));
    for (int i = 0; i < 12; ++i) key(k.left);  // stops with the piece on the grid
    EXPECT_EQ(outlineSlots(), (std::vector<GridSlot>{{2, 5}, {1, 5}, {0, 5}}));
    key(k.place);
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_TRUE(game()->outline().empty());
    for (int col : {0, 1, 2}) EXPECT_NE(game()->gridCell(col, 5), nullptr) << col;
    EXPECT_EQ(scoreText(), "6");
    EXPECT_EQ(game()->chosenSlot(), 2);  // the next slot that holds a piece
}

TEST_P(FlowKeys, TheOutlineShowsWhetherThePieceFits) {
    const Keys& k = GetParam();
    enter({1, 0, 0});
    fillGrid({"", "", "", "", "", "#####", "", "", "", ""});  // row 4, columns 0 to 4
    key("1");                                                 // the domino, anchored on (4, 4)
    EXPECT_FALSE(game()->outlineFits());
    EXPECT_EQ(game()->outline().size(), 2u);
    key(k.right);  // (5, 4) and (6, 4) are free
    EXPECT_TRUE(game()->outlineFits());
    key(k.left);
    key(k.place);  // refused: the piece returns
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_EQ(game()->trayPiece(0)->getPosition(), board().trayPosition(0));
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 1);
    EXPECT_FALSE(board().isFilled(5, 4));
    EXPECT_TRUE(game()->outline().empty());
}

TEST_P(FlowKeys, PutBackAndPause) {
    const Keys& k = GetParam();
    enter({0, 0, 0});
    key("3");
    ASSERT_EQ(board().selectedIndex(), 2);
    key(k.putBack);  // with a piece in hand: it goes back, no pause
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_EQ(game()->trayPiece(2)->getPosition(), board().trayPosition(2));
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 1);

    key("2");
    key(k.pause);  // the piece in hand goes back, the panel opens
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_TRUE(game()->outline().empty());
    key("1");  // nothing plays under the panel
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    key(k.pause);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    key("1");
    EXPECT_EQ(board().selectedIndex(), 0);
}

INSTANTIATE_TEST_SUITE_P(Players, FlowKeys, ::testing::Values(kKeyboard, kReturnKey, kController),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

class FlowKeysOnly : public TenTenFlow {
protected:
    void TearDown() override {
        GameBindings::instance().reset();  // a test may rebind
        TenTenFlow::TearDown();
    }
};

// Escape without a piece in hand pauses, and closes the panel again; on the result it leaves.
TEST_F(FlowKeysOnly, EscapePausesWhenNothingIsInHand) {
    enter({0, 0, 0});
    key("escape");
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    key("escape");
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
}

// Number keys take their slot's piece; taking another one puts the first back; an empty slot
// gives nothing.
TEST_F(FlowKeysOnly, NumberKeysTakeTheirSlot) {
    enter({0, 5, 19});
    key("2");
    EXPECT_EQ(board().selectedIndex(), 1);
    key("3");
    EXPECT_EQ(board().selectedIndex(), 2);
    EXPECT_EQ(game()->trayPiece(1)->getPosition(), board().trayPosition(1));
    EXPECT_EQ(game()->outline().size(), 3u);
    key("space");
    ASSERT_FALSE(board().trayPiece(2).has_value());
    key("3");  // its slot is empty now
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_TRUE(game()->outline().empty());
}

// Keys do not take a piece a finger holds, and a finger takes over from the keys.
TEST_F(FlowKeysOnly, KeysAndFingerTakeTurns) {
    enter({0, 0, 0});
    h.touchDownDesign(board().trayPosition(0));
    h.step();
    key("2");
    key("right");
    EXPECT_EQ(board().selectedIndex(), 0);
    h.touchUpDesign(board().trayPosition(0));
    h.step();

    key("2");
    ASSERT_EQ(board().selectedIndex(), 1);
    h.touchDownDesign(board().trayPosition(2));  // the keys' piece goes back; the finger takes slot 2
    h.step();
    EXPECT_EQ(board().selectedIndex(), 2);
    EXPECT_EQ(game()->trayPiece(1)->getPosition(), board().trayPosition(1));
    EXPECT_TRUE(game()->outline().empty());
    h.touchUpDesign(board().trayPosition(2));
    h.step();
}

// The falling-block keys that 1010 does not play (hold, drop) and the moves without a piece in
// hand change nothing.
TEST_F(FlowKeysOnly, KeysWithoutAPieceInHandChangeNothing) {
    enter({0, 0, 0});
    for (const char* name : {"c", "pad_x", "pad_b", "down", "up", "pad_dpup"}) key(name);
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_TRUE(board().filledCells().empty());
}

// The keys' slot frame shows once a key chose a slot and goes when the mouse (or a finger) takes
// over, until a key is used again.
TEST_F(FlowKeysOnly, TheSlotFrameGoesWhenTheMouseTakesOver) {
    enter({0, 0, 0});
    EXPECT_FALSE(game()->slotFrameShown());
    key("right");
    EXPECT_TRUE(game()->slotFrameShown());
    h.touchDownDesign({320, 500});  // empty space
    h.step();
    EXPECT_FALSE(game()->slotFrameShown());
    h.touchUpDesign({320, 500});
    h.step();
    EXPECT_FALSE(game()->slotFrameShown());
    key("left");
    EXPECT_TRUE(game()->slotFrameShown());
}

// The moves follow the player's choices for 1010: up moved to W moves the piece up, place moved
// to Tab places it; the falling blocks' rotate moved to X changes nothing here.
TEST_F(FlowKeysOnly, ReboundKeysKeepTheirMeaning) {
    using O = GameBindings::Outcome;
    GameBindings& bindings = GameBindings::instance();
    ASSERT_EQ(bindings.rebind(GameCommand::Rotate, GameBindings::Slot::Key, "x"), O::Bound);
    ASSERT_EQ(bindings.rebind(GameCommand::Up, GameBindings::Slot::Key, "w"), O::Bound);
    ASSERT_EQ(bindings.rebind(GameCommand::Place, GameBindings::Slot::Key, "tab"), O::Bound);
    ASSERT_EQ(bindings.rebind(GameCommand::Left, GameBindings::Slot::Key, "a"), O::Bound);
    enter({0, 0, 0});
    key("2");
    key("w");
    key("a");
    EXPECT_EQ(board().selectedPiece()->position, board().slotCentre(3, 5));
    key("up");  // no longer bound: nothing
    key("x");   // the falling blocks' rotate: nothing here
    EXPECT_EQ(board().selectedPiece()->position, board().slotCentre(3, 5));
    key("tab");
    EXPECT_TRUE(board().isFilled(3, 5));
}
