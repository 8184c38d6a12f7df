// Stage data: reading brick codes, laying a wall out with its neighbour links, the fallback
// wall, and the speed factor and corner range by stage.
#include <gtest/gtest.h>

#include <cmath>

#include "BrickTestSupport.h"

using namespace bricktest;

namespace {

struct CodeCase {
    const char* code;
    int column, row, type;
};

TEST(BrickCode, ReadsColumnRowAndType) {
    const CodeCase cases[] = {
        {"3A5", 3, 10, 6},   // rows past 9 are letters
        {"0E9", 0, 14, 10},  // the last row the walls use, an indestructible brick
        {"3BA", 3, 11, 1},   // a type that is not a digit reads as 0
        {"9F0", 9, 15, 1},   // row F is read although no wall uses it
        {"1G2", 1, 0, 3},    // a row letter past F reads as 0
        {"000", 0, 0, 1},   {"978", 9, 7, 9},
    };
    for (const CodeCase& c : cases) {
        const auto code = BrickStage::readCode(c.code);
        ASSERT_TRUE(code) << c.code;
        EXPECT_EQ(code->column, c.column) << c.code;
        EXPECT_EQ(code->row, c.row) << c.code;
        EXPECT_EQ(code->type, c.type) << c.code;
    }
    for (const char* bad : {"", "12", "1234"}) EXPECT_FALSE(BrickStage::readCode(bad)) << bad;
}

TEST(BrickWall, PlacesBricksByColumnAndRowWithTheirTypes) {
    const BrickSizes sizes;
    const std::vector<Brick> bricks =
        BrickStage::createBrick(std::vector<std::string>{"3A5", "0E9", "3BA"}, sizes);
    ASSERT_EQ(bricks.size(), 3u);
    // x = 320 + (c - 5) w + w / 2 + 3, y = H - 53 - r h with the 54 x 28 bricks in the 740-high box.
    EXPECT_FLOAT_EQ(bricks[0].position().x, 242);
    EXPECT_FLOAT_EQ(bricks[0].position().y, 407);
    EXPECT_EQ(bricks[0].getType(), 6);
    EXPECT_FLOAT_EQ(bricks[1].position().x, 80);
    EXPECT_FLOAT_EQ(bricks[1].position().y, 295);
    EXPECT_EQ(bricks[1].getType(), Brick::kSteelType);
    EXPECT_FALSE(bricks[1].isBreakable());
    EXPECT_EQ(bricks[2].getType(), 1);
    EXPECT_EQ(bricks[2].getGridPos(), engine::Vec2(3, 11));
    EXPECT_EQ(bricks[0].hitPoints(), 10);
    EXPECT_EQ(bricks[1].hitPoints(), -1);
}

TEST(BrickWall, FollowsOtherBrickSizes) {
    BrickSizes sizes;
    sizes.box = {600, 800};
    sizes.brick = {50, 20};
    const auto bricks = BrickStage::createBrick(std::vector<std::string>{"52 1"}, sizes);
    EXPECT_TRUE(bricks.empty());  // a code of four characters is no brick
    const auto placed = BrickStage::createBrick(std::vector<std::string>{"521"}, sizes);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_FLOAT_EQ(placed[0].position().x, 320 + 0 * 50 + 25 + 3);
    EXPECT_FLOAT_EQ(placed[0].position().y, 800 - 53 - 2 * 20);
}

TEST(BrickWall, LinksNeighboursButNeverAcrossTheGridEdges) {
    // 900 has 010 at the next tag (row 1, column 0) and 010 has 900 at the previous one: a link
    // by tag alone would wrap round the grid's sides.
    const auto bricks = BrickStage::createBrick(
        std::vector<std::string>{"900", "010", "800", "910", "020", "110"}, BrickSizes{});
    const Brick& corner = bricks[0];
    EXPECT_EQ(corner.getNearBrick(1), 2);   // left: 800
    EXPECT_EQ(corner.getNearBrick(2), -1);  // column 9: nothing to the right
    EXPECT_EQ(corner.getNearBrick(3), -1);  // row 0: nothing above
    EXPECT_EQ(corner.getNearBrick(4), 3);   // below: 910
    const Brick& left = bricks[1];
    EXPECT_EQ(left.getNearBrick(1), -1);  // column 0: nothing to the left
    EXPECT_EQ(left.getNearBrick(2), 5);   // 110
    EXPECT_EQ(left.getNearBrick(4), 4);   // 020
    EXPECT_EQ(left.getNearBrick(3), -1);  // row 0, column 0 is empty
    EXPECT_EQ(left.getNearBrick(0), -1);
    EXPECT_EQ(left.getNearBrick(5), -1);
}

TEST(BrickWall, TwoBricksOnOneCellBothStandAndTheLookupFindsTheFirst) {
    const auto bricks =
        BrickStage::createBrick(std::vector<std::string>{"454", "454", "464", "354"}, BrickSizes{});
    ASSERT_EQ(bricks.size(), 4u);
    EXPECT_EQ(bricks[0].getNearBrick(4), 2);
    EXPECT_EQ(bricks[1].getNearBrick(4), 2);
    EXPECT_EQ(bricks[1].getNearBrick(1), 3);
    EXPECT_EQ(bricks[2].getNearBrick(3), 0);  // the one added first
    EXPECT_EQ(bricks[3].getNearBrick(2), 0);
}

TEST(BrickWall, ANumberOutsideTheStagesGivesTheFallbackWall) {
    const std::vector<std::string> fallback = BrickStage::getBrickData(0);
    EXPECT_EQ(fallback.size(), 88u);
    for (int stage : {-1, 151, 152, 100000}) EXPECT_EQ(BrickStage::getBrickData(stage), fallback) << stage;
    for (int stage : {1, 150}) EXPECT_NE(BrickStage::getBrickData(stage), fallback) << stage;
}

TEST(BrickWall, TheCodesKeepTheOrderOfTheString) {
    const std::vector<std::string> codes = BrickStage::getBrickData(1);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], "410");
    EXPECT_EQ(codes[1], "510");
    EXPECT_EQ(codes.back(), "5B5");
}

TEST(BrickWall, RebuildingReplacesTheWholeWall) {
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({"450", "550"}, script);
    field.bricksForTests()[0].remove(10);
    ASSERT_EQ(field.bricksLeft(), 1);
    field.createBrick();
    EXPECT_EQ(field.bricks().size(), 2u);
    EXPECT_EQ(field.bricksLeft(), 2);
}

struct Difficulty {
    int stage;
    float speed;
    int cornerRange;
};

TEST(BrickDifficulty, SpeedFactorAndCornerRangeRiseWithTheStageThenStop) {
    const Difficulty table[] = {
        {1, 1.51f, 45},  {2, 1.52f, 45},  {3, 1.53f, 47},   {10, 1.60f, 51},  {38, 1.88f, 69},
        {39, 1.89f, 70}, {50, 2.00f, 70}, {100, 2.50f, 70}, {150, 2.50f, 70},
    };
    for (const Difficulty& d : table) {
        EXPECT_NEAR(BrickStage::calcBallSpeed(d.stage), d.speed, 1e-5) << d.stage;
        EXPECT_EQ(BrickStage::cornerAngleRange(d.stage), d.cornerRange) << d.stage;
    }
    EXPECT_EQ(BrickStage::calcBallSpeed(99), 1.5f + (99 / 5.0f) * 0.05f);
}

TEST(BrickDifficulty, EachLifeStartsWithTheStagesSpeedAndCornerRange) {
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({"450"}, script, 38);
    field.startGame();
    EXPECT_FLOAT_EQ(field.balls().front().getSpeed(), BrickStage::calcBallSpeed(38));
    EXPECT_EQ(field.cornerAngleRange(), 69);
    field.setStage(120);
    field.startGame();
    EXPECT_FLOAT_EQ(field.balls().front().getSpeed(), 2.5f);
    EXPECT_EQ(field.cornerAngleRange(), 70);
}

}  // namespace
