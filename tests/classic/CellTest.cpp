// The Cell sprite as a view of its model cell.

#include <gtest/gtest.h>

#include <vector>

#include "BoardTestSupport.h"
#include "Cell.h"
#include "engine/Ref.h"
#include "engine/Texture.h"

namespace {

// Builds Cell sprites from nothing, from a sheet tile and from a BoardCell, then compares their
// fields, texture rectangle and position with the model. The tests share one sheet, made afresh in
// SetUp, whose tiles are 36 pixels wide, so tile 3 starts at 108 and tile 6 at 216. TearDown
// drains the autorelease pool so that objects queued there by one test do not last into the next.
class CellView : public ::testing::Test {
protected:
    void SetUp() override {
        // A 10-tile sheet, 360 x 36 pixels.
        sheet_ = engine::Texture::createWithPixels(360, 36, std::vector<std::uint8_t>(360 * 36 * 4, 255));
        ASSERT_NE(sheet_.get(), nullptr);
    }
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    engine::RefPtr<engine::Texture> sheet_;
};

}  // namespace

TEST_F(CellView, PlaceholderAndFilledFactories) {
    engine::RefPtr<Cell> placeholder = Cell::create();
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->isEmpty());
    EXPECT_EQ(placeholder->getTexture(), nullptr);
    EXPECT_EQ(placeholder->posX, 0);
    EXPECT_EQ(placeholder->willPosY, 0);

    engine::RefPtr<Cell> filled = Cell::createWithTexture(sheet_.get(), Cell::tileRect(3));
    ASSERT_TRUE(filled);
    EXPECT_FALSE(filled->isEmpty());
    EXPECT_EQ(filled->getTextureRect().origin.x, 108.f);
    EXPECT_EQ(filled->getContentSize(), engine::Size(36, 36));

    // A factory that cannot get its picture returns null, not an empty cell, so the result has to
    // be tested.
    EXPECT_EQ(Cell::create("Images/no_such_cell.png"), nullptr);
    EXPECT_EQ(Cell::createWithTexture(nullptr, Cell::tileRect(0)), nullptr);
}

TEST_F(CellView, RotationFieldsAndFill) {
    engine::RefPtr<Cell> cell = Cell::create();
    cell->posX = 3;
    cell->posY = 12;
    // The target starts as a copy of the current slot, (3, 12). posX and posY keep their values
    // until setRotationPosition copies the target back into them.
    cell->setWillRotatePosition();
    EXPECT_EQ(cell->willPosX, 3);
    EXPECT_EQ(cell->willPosY, 12);
    cell->willPosX = 4;
    cell->willPosY = 13;
    cell->setRotationPosition();
    EXPECT_EQ(cell->posX, 4);
    EXPECT_EQ(cell->posY, 13);
    cell->setFill();
    EXPECT_FALSE(cell->isEmpty());
}

TEST_F(CellView, ShowsItsModelAtTheBoardPosition) {
    struct Case {
        int col, row;
        float x, y;
    };
    // Slots are 38 apart from a first centre at (44, 48): column 9 gives 44 + 9 * 38 = 386 and row
    // 17 gives 48 + 17 * 38 = 694.
    for (const Case& c : {Case{0, 0, 44, 48}, Case{9, 17, 386, 694}, Case{4, 16, 196, 656}}) {
        const BoardCell model = BoardCell::filled(6, 42, c.col, c.row);
        engine::RefPtr<Cell> cell = Cell::createForBoard(sheet_.get(), model);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->getPosition(), engine::Vec2(c.x, c.y));
        EXPECT_EQ(cell->id, 42);
        EXPECT_EQ(cell->tile, 6);
        EXPECT_EQ(cell->getTextureRect().origin.x, 216.f);
        EXPECT_EQ(cell->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << "centred on its slot";
    }
    engine::RefPtr<Cell> cell = Cell::createForBoard(sheet_.get(), BoardCell::filled(1, 1, 2, 3));
    // show takes a whole model, so the cell's own is copied and one field changed; row 2 gives 48
    // + 2 * 38 = 124.
    BoardCell moved = *cell;
    moved.posY = 2;
    cell->show(moved);
    EXPECT_EQ(cell->posY, 2);
    EXPECT_EQ(cell->getPosition(), engine::Vec2(120, 124));
    // A placeholder has nothing to draw, so it gets no sprite.
    EXPECT_EQ(Cell::createForBoard(sheet_.get(), BoardCell::placeholder()), nullptr);
}

TEST_F(CellView, CopyKeepsTextureRectangleFieldsAndPosition) {
    engine::RefPtr<Cell> cell = Cell::createForBoard(sheet_.get(), BoardCell::filled(7, 5, 8, 9));
    cell->willPosX = 1;
    cell->willPosY = 2;
    engine::RefPtr<Cell> twin = cell->copy();
    ASSERT_TRUE(twin);
    EXPECT_NE(twin.get(), cell.get());
    EXPECT_EQ(twin->getTexture(), sheet_.get());
    EXPECT_EQ(twin->getTextureRect().origin.x, Cell::tileRect(7).origin.x) << "the same tile";
    EXPECT_EQ(twin->posX, 8);
    EXPECT_EQ(twin->posY, 9);
    EXPECT_EQ(twin->willPosX, 1);
    EXPECT_EQ(twin->willPosY, 2);
    EXPECT_FALSE(twin->isEmpty());
    EXPECT_EQ(twin->getPosition(), cell->getPosition());

    engine::RefPtr<Cell> placeholder = Cell::create();
    engine::RefPtr<Cell> placeholderTwin = placeholder->copy();
    ASSERT_TRUE(placeholderTwin);
    EXPECT_TRUE(placeholderTwin->isEmpty());
}
