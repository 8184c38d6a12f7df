// The piece sprite: its cells for every kind, and its tray, picked-up and returned looks.

#include <gtest/gtest.h>

#include "Harness.h"
#include "Tblock.h"
#include "TblockShapes.h"

// Builds piece sprites without a game around them and checks their cells and their looks. One test
// creates each kind and compares its cells with the offsets from TblockShapes. The other two put a
// piece in a running scene, because a fade-in only moves on when frames pass. A piece starts
// invisible at scale 0, grows to 0.75 in the tray, goes to full size when selected and back to
// 0.75 when restored.
TEST(TblockView, CellsOfEveryKind) {
    harness::Harness h;
    for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        engine::RefPtr<Tblock> piece = Tblock::create(kind % 3, kind);
        ASSERT_TRUE(piece);
        EXPECT_EQ(piece->getType(), static_cast<unsigned>(kind));
        EXPECT_EQ(piece->getTrayIndex(), kind % 3);
        EXPECT_EQ(piece->getContentSize(), engine::Size(165, 165));
        EXPECT_EQ(piece->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_EQ(piece->getScale(), 0.f);
        EXPECT_EQ(piece->getOpacity(), 0);
        const auto offsets = TblockShapes::cellOffsets(kind);
        ASSERT_EQ(piece->getChildCount(), static_cast<int>(offsets.size()));
        for (int i = 0; i < piece->getChildCount(); ++i) {
            Cell* cell = piece->getCell(i);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->getTag(), i);
            EXPECT_EQ(cell->getZOrder(), 0);
            EXPECT_EQ(cell->getParent(), piece.get());
            EXPECT_EQ(cell->getContentSize(), engine::Size(55, 55));
            // The middle of the 165-unit square is 82.5 and half a cell is 27.5, so an x2 of -1
            // puts a cell at 55 and an x2 of 2 puts it at 137.5.
            EXPECT_EQ(cell->getPosition(),
                      engine::Vec2(82.5f + 27.5f * offsets[i].x2, 82.5f + 27.5f * offsets[i].y2));
        }
        // An index one past the last cell, or below zero, gives null.
        EXPECT_EQ(piece->getCell(piece->getChildCount()), nullptr);
        EXPECT_EQ(piece->getCell(-1), nullptr);
    }
    EXPECT_EQ(Tblock::create(0, 21), nullptr);
    EXPECT_EQ(Tblock::create(0, -1), nullptr);
}

TEST(TblockView, TrayPickedUpAndReturnedLooks) {
    harness::Harness h;
    engine::Scene* scene = engine::Scene::create();
    h.runScene(scene);
    Tblock* piece = Tblock::create(1, 5);
    ASSERT_NE(piece, nullptr);
    piece->setPosition(320, 100);
    scene->addChild(piece, 1, 1);
    piece->fadeIn();
    h.advance(Tblock::kFadeSeconds + 0.05);
    EXPECT_FLOAT_EQ(piece->getScale(), 0.75f);
    EXPECT_EQ(piece->getOpacity(), 255);

    piece->setRestoreBlock();  // not picked up: nothing happens
    EXPECT_FLOAT_EQ(piece->getScale(), 0.75f);

    piece->setSelect(true);
    EXPECT_TRUE(piece->isSelected());
    EXPECT_EQ(piece->getRestorePosition(), engine::Vec2(320, 100));
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    EXPECT_EQ(piece->getZOrder(), 999);
    // Moved away as a drag would, so that the restore has a distance to undo.
    piece->setPosition(200, 500);
    piece->setRestoreBlock();
    EXPECT_FALSE(piece->isSelected());
    EXPECT_EQ(piece->getPosition(), engine::Vec2(320, 100));
    EXPECT_FLOAT_EQ(piece->getScale(), 0.75f);
    EXPECT_EQ(piece->getZOrder(), 999);  // it stays above the others
}

// Picked up while it still appears: the fade-in stops and the piece looks picked up.
TEST(TblockView, PickedUpWhileFadingIn) {
    harness::Harness h;
    engine::Scene* scene = engine::Scene::create();
    h.runScene(scene);
    Tblock* piece = Tblock::create(0, 0);
    ASSERT_NE(piece, nullptr);
    scene->addChild(piece);
    piece->fadeIn();
    h.step(6);
    // The fade must still be running here, or the selection below would interrupt nothing.
    ASSERT_LT(piece->getScale(), 0.75f);
    piece->setSelect(true);
    // A fade-in left running would use this time to pull the scale back towards 0.75.
    h.advance(0.5);
    EXPECT_FLOAT_EQ(piece->getScale(), 1.f);
    EXPECT_EQ(piece->getOpacity(), 255);
}
