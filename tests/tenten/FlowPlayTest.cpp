// 1010 played by touch through the harness: dragging and dropping, the clear, one finger at a
// time, cancelled touches and the pause button.

#include "TenTenFlowFixture.h"

using namespace tentest;

namespace {

constexpr std::array<const char*, 10> kBottomRowOpenAtRight = {"", "", "", "", "",
                                                               "", "", "", "", "#########."};

class FlowPlay : public TenTenFlow {};

// The tray between the grid and the bottom banner on every window shape: a piece three cells
// tall is cut by neither. The banner is 80 design units tall (never wider than the frame), at the
// window's bottom edge, below the frame by the band the window leaves there.
class TrayPlace : public TenTenFlow, public ::testing::WithParamInterface<engine::Size> {
protected:
    TrayPlace() : TenTenFlow(GetParam()) {}
};

}  // namespace

TEST_P(TrayPlace, TheTrayClearsTheBannerAndTheGrid) {
    const engine::Size window = GetParam();
    const float scale = std::min(window.width / 640, window.height / 960);
    const float band = (window.height - 960 * scale) / 2 / scale;  // below the frame, design units
    enter({0, 3, 2});
    for (int slot = 0; slot < 3; ++slot) {
        const engine::Rect box = game()->trayPiece(slot)->boundingBox();
        EXPECT_GE(box.getMinY(), 80 - band + 4) << slot;
        EXPECT_LE(box.getMaxY(), TenTenBoard::kGridBottom + game()->layoutOffset()) << slot;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TrayPlace,
                         ::testing::Values(engine::Size{640, 960}, engine::Size{1920, 1080},
                                           engine::Size{720, 1280}, engine::Size{768, 1024},
                                           engine::Size{640, 1136}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.height));
                         });

TEST_F(FlowPlay, ADraggedPieceFloatsAboveTheFingerAndIsFixedWhereItIs) {
    enter({0, 3, 2});
    ASSERT_EQ(board().trayPiece(1)->kind, 3);
    Tblock* piece = game()->trayPiece(1);
    ASSERT_NE(piece, nullptr);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.75f);
    EXPECT_EQ(piece->getPosition(), engine::Vec2(320, 150));  // the raised layout of a 960-high window

    h.touchDownDesign({330, 140});
    h.step();
    EXPECT_EQ(countEffect("Sound/1010_block_touch.mp3"), 1);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    EXPECT_EQ(piece->getPosition(), engine::Vec2(330, 240));
    h.touchMoveDesign({402.5f, 407.5f});  // the piece's centre on slot (6, 4) of the raised grid
    h.step();
    EXPECT_EQ(piece->getPosition(), engine::Vec2(402.5f, 507.5f));
    h.touchUpDesign({402.5f, 407.5f});
    h.step();

    EXPECT_EQ(game()->trayPiece(1), nullptr);
    for (int col : {5, 6, 7}) {
        Cell* cell = game()->gridCell(col, 4);
        ASSERT_NE(cell, nullptr) << col;
        EXPECT_EQ(cell->getPosition(), board().slotCentre(col, 4));
        EXPECT_EQ(cell->getParent(), game()->trayPiece(0)->getParent());
    }
    EXPECT_EQ(countEffect("Sound/1010_block_drop.mp3"), 1);
    EXPECT_EQ(scoreText(), "6");
}

TEST_F(FlowPlay, ADragThatStartsOutsideEveryPieceMovesNothing) {
    enter({0, 1, 2});
    for (const engine::Vec2 start :
         {engine::Vec2{213, 135}, engine::Vec2{320, 500}, engine::Vec2{630, 175}}) {
        h.touchDownDesign(start);
        h.step();
        h.touchMoveDesign({300, 400});
        h.step();
        h.touchUpDesign({300, 400});
        h.step();
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(game()->trayPiece(slot)->getPosition(), board().trayPosition(slot));
            EXPECT_FLOAT_EQ(game()->trayPiece(slot)->getScale(), 0.75f);
        }
    }
    EXPECT_TRUE(board().filledCells().empty());
    EXPECT_EQ(countEffect("Sound/1010_block_touch.mp3"), 0);
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 0);
    drag(0, 3, 3);  // the touches were let go: the next one plays
    EXPECT_TRUE(board().isFilled(3, 3));
}

TEST_F(FlowPlay, ADropThatDoesNotFitReturnsThePiece) {
    enter({1, 0, 0});
    drag(0, 9, 5);  // the domino would reach past the right edge
    EXPECT_EQ(game()->trayPiece(0)->getPosition(), board().trayPosition(0));
    EXPECT_FLOAT_EQ(game()->trayPiece(0)->getScale(), 0.75f);
    EXPECT_EQ(game()->trayPiece(0)->getZOrder(), Tblock::kDragDepth);
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 1);
    EXPECT_TRUE(board().filledCells().empty());
    EXPECT_EQ(scoreText(), "0");
}

TEST_F(FlowPlay, ADropDuringTheClearReturnsThePiece) {
    enter({0, 0, 0});
    fillGrid(kBottomRowOpenAtRight);
    drag(0, 9, 0);
    ASSERT_TRUE(board().clearing());
    EXPECT_EQ(countEffect("Sound/1010_clear1.mp3"), 1);
    EXPECT_EQ(scoreText(), "17");
    drag(1, 4, 4);  // within the 0.3 s
    EXPECT_FALSE(board().isFilled(4, 4));
    EXPECT_EQ(game()->trayPiece(1)->getPosition(), board().trayPosition(1));
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 1);
    ASSERT_NE(game()->gridCell(0, 0), nullptr);
    EXPECT_LT(game()->gridCell(0, 0)->getScale(), 1.f);  // shrinking

    h.step(kClearFrames);
    EXPECT_FALSE(board().clearing());
    for (int col = 0; col < 10; ++col) EXPECT_EQ(game()->gridCell(col, 0), nullptr);
    drag(1, 4, 4);
    EXPECT_TRUE(board().isFilled(4, 4));
    EXPECT_EQ(scoreText(), "19");
}

TEST_F(FlowPlay, TheTrayRefillsWhenAllThreeAreUsed) {
    enter({0, 0, 0, 3, 4, 19});
    drag(0, 0, 9);
    drag(1, 5, 9);
    EXPECT_EQ(countEffect("Sound/upblock.wav"), 1);
    drag(2, 9, 9);
    EXPECT_EQ(countEffect("Sound/upblock.wav"), 2);
    const int kinds[] = {3, 4, 19};
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(game()->trayPiece(slot), nullptr);
        EXPECT_EQ(game()->trayPiece(slot)->getType(), static_cast<unsigned>(kinds[slot]));
    }
}

// One finger at a time: a second finger neither takes a piece nor moves the one being dragged.
TEST_F(FlowPlay, ASecondFingerIsIgnored) {
    enter({0, 0, 0});
    h.touchDownDesign(board().trayPosition(0), 1);
    h.step();
    h.touchDownDesign(board().trayPosition(1), 2);
    h.step();
    h.touchMoveDesign({500, 500}, 2);
    h.step();
    EXPECT_EQ(board().selectedIndex(), 0);
    EXPECT_EQ(game()->trayPiece(1)->getPosition(), board().trayPosition(1));
    const engine::Vec2 target = board().slotCentre(2, 2) - engine::Vec2{0, 100};
    h.touchMoveDesign(target, 1);
    h.step();
    h.touchUpDesign({500, 500}, 2);
    h.step();
    EXPECT_EQ(board().selectedIndex(), 0);  // the second finger's release dropped nothing
    h.touchUpDesign(target, 1);
    h.step();
    EXPECT_TRUE(board().isFilled(2, 2));
    EXPECT_EQ(board().filledCells().size(), 1u);
    EXPECT_EQ(countEffect("Sound/1010_block_touch.mp3"), 1);
}

TEST_F(FlowPlay, ACancelledTouchReturnsThePiece) {
    enter({0, 0, 0});
    h.touchDownDesign(board().trayPosition(2));
    h.step();
    h.touchMoveDesign(board().slotCentre(5, 5) - engine::Vec2{0, 100});
    h.step();
    h.touchCancel(h.designToWindow(board().slotCentre(5, 5) - engine::Vec2{0, 100}));
    h.step();
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    EXPECT_EQ(game()->trayPiece(2)->getPosition(), board().trayPosition(2));
    EXPECT_FALSE(game()->trayPiece(2)->isSelected());
    EXPECT_TRUE(board().filledCells().empty());
    EXPECT_EQ(countEffect("Sound/1010_block_return.mp3"), 1);
    drag(2, 5, 5);  // and the next touch plays
    EXPECT_TRUE(board().isFilled(5, 5));
}

// The screen claims every touch it takes, but the pause button (a child) is asked first.
TEST_F(FlowPlay, ThePauseButtonGetsItsTouches) {
    enter({0, 0, 0});
    openPause();
    EXPECT_TRUE(GameStatus::getInstance()->isPaused);
    EXPECT_EQ(countEffect("Sound/button_click_01.wav"), 1);
    ASSERT_NE(overlayButton(_1010::kTagResume), nullptr);
    ASSERT_NE(overlayButton(_1010::kTagNewGame), nullptr);
    ASSERT_NE(overlayButton(_1010::kTagQuit), nullptr);
    drag(0, 1, 1);  // no play under the panel
    EXPECT_TRUE(board().filledCells().empty());
    tap(game()->pauseButton());  // the pause button does nothing while paused
    EXPECT_EQ(game()->panel(), GameScreen::Panel::Pause);
    tapPanel(_1010::kTagResume);
    EXPECT_EQ(game()->panel(), GameScreen::Panel::None);
    EXPECT_FALSE(GameStatus::getInstance()->isPaused);
    drag(0, 1, 1);
    EXPECT_TRUE(board().isFilled(1, 1));
}

// A finger holding a piece when the game pauses lets go of it: the piece returns, and the
// finger's later moves and release do nothing.
TEST_F(FlowPlay, PausingWhileAPieceIsHeldPutsItBack) {
    enter({0, 0, 0});
    h.touchDownDesign(board().trayPosition(0), 1);
    h.step();
    key("p");
    ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    EXPECT_EQ(game()->trayPiece(0)->getPosition(), board().trayPosition(0));
    EXPECT_EQ(board().selectedIndex(), TenTenBoard::kNoSelection);
    key("p");  // closes the panel
    ASSERT_EQ(game()->panel(), GameScreen::Panel::None);
    h.touchMoveDesign(board().slotCentre(3, 3) - engine::Vec2{0, 100}, 1);
    h.step();
    h.touchUpDesign(board().slotCentre(3, 3) - engine::Vec2{0, 100}, 1);
    h.step();
    EXPECT_TRUE(board().filledCells().empty());
    drag(0, 3, 3, 2);
    EXPECT_TRUE(board().isFilled(3, 3));
}

// The clear waits while the pause panel shows, and goes on after it.
TEST_F(FlowPlay, APauseHoldsTheClear) {
    enter({0, 0, 0});
    fillGrid(kBottomRowOpenAtRight);
    drag(0, 9, 0);
    ASSERT_TRUE(board().clearing());
    openPause();
    h.step(120);
    EXPECT_TRUE(board().clearing());
    EXPECT_NE(game()->gridCell(3, 0), nullptr);
    tapPanel(_1010::kTagResume);
    h.step(kClearFrames);
    EXPECT_FALSE(board().clearing());
    EXPECT_EQ(game()->gridCell(3, 0), nullptr);
    EXPECT_FALSE(board().finished());
}
