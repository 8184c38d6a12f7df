// Where a ball touches a brick and the paddle, and how it bounces: the contact codes, the
// paddle's fifths and rounded ends, face and corner responses, the super ball, damage steps
// and bullets. Balls are placed and aimed by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "BrickTestSupport.h"

using namespace bricktest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 54 x 28 brick at (300, 400): it spans x 273 to 327 and y 386 to 414.
Brick sampleBrick() { return Brick(1, 4, 5, {300, 400}, {54, 28}); }

struct ContactCase {
    const char* what;
    float dx, dy;  // ball centre relative to the brick's
    float vx, vy, k;
    int code;
};

TEST(BrickContact, CodesForFacesCornersAndMisses) {
    const ContactCase cases[] = {
        {"left face", -40, 0, 3, 4, 1, 1},
        {"left face out of reach, level with the centre", -42, 0, 3, 4, 1, -1},
        {"right face", 40, 0, 3, 4, 1, 3},
        {"centre inside the brick", 0, -5, 3, 4, 1, 3},
        {"top face", 0, 28, 3, 4, 1, 2},
        {"bottom face", 0, -28, 3, 4, 1, 4},
        {"far away", -100, 0, 3, 4, 1, 0},
        {"far above", 0, 60, 3, 4, 1, 0},
        {"lower-left corner", -32, -19, 0, 0, 1, 5},
        {"lower-left, within the column span", -26, -18, 0, 0, 1, 6},
        {"lower-left, within the row span", -30, -13, 0, 0, 1, 7},
        {"upper-left corner", -32, 19, 0, 0, 1, 8},
        {"upper-left, within the column span", -26, 18, 0, 0, 1, 9},
        {"upper-left, within the row span", -30, 13, 0, 0, 1, 10},
        {"upper-right corner", 32, 19, 0, 0, 1, 11},
        {"upper-right, within the column span", 26, 18, 0, 0, 1, 12},
        {"upper-right, within the row span", 30, 13, 0, 0, 1, 13},
        {"lower-right corner", 32, -19, 0, 0, 1, 14},
        {"lower-right, within the column span", 26, -18, 0, 0, 1, 15},
        {"lower-right, within the row span", 30, -13, 0, 0, 1, 16},
        {"a corner just out of reach", -36, -23, 0, 0, 1, -1},
        {"the step this frame widens the reach", -42, 0, 3, 4, 2, 1},
    };
    const Brick brick = sampleBrick();
    for (const ContactCase& c : cases) {
        EXPECT_EQ(brick.isCollision({300 + c.dx, 400 + c.dy}, {22, 22}, {c.vx, c.vy}, c.k), c.code) << c.what;
    }
    Brick broken = sampleBrick();
    ASSERT_TRUE(broken.remove(10));
    EXPECT_EQ(broken.isCollision({300, 400}, {22, 22}, {3, 4}, 1), 0) << "a broken brick is never touched";
}

// ---------------------------------------------------------------- the paddle

struct PaddleCase {
    const char* what;
    float x, y;   // ball centre; the paddle rests at (320, 65), 112 x 24
    float stepX;  // the ball's horizontal step this frame
    float f;      // expected offset, or +-1 for a side hit
};

TEST(PaddleContact, OffsetsAcrossTheTopAndTheRoundedEnds) {
    const BrickSizes sizes;
    const GameBar bar(0, {320, 65}, sizes);
    const PaddleCase cases[] = {
        {"middle fifth, right of centre", 330, 85, 3, 10.0f / 112},
        {"left of centre", 300, 85, 3, -20.0f / 112},
        {"the very middle still touches", 320, 85, 3, 0},
        {"a fast ball sunk into the top half", 340, 70, 3, 20.0f / 112},
        {"half a paddle right, on the rounded end", 376, 80, -3, 0.5f},
        {"half a paddle left, on the rounded end", 264, 80, 3, -0.5f},
        {"from the side onto the left end, moving right", 256, 70, 3, -1},
        {"from the side onto the right end, moving left", 384, 70, -3, 1},
        {"onto the left end, moving away from it", 256, 70, -3, (256.0f - 320) / 112},
    };
    for (const PaddleCase& c : cases) {
        const auto f = bar.isCollision({22, 22}, {c.x, c.y}, c.stepX);
        ASSERT_TRUE(f) << c.what;
        EXPECT_NEAR(*f, c.f, 1e-5) << c.what;
    }
    const engine::Vec2 misses[] = {{320, 100}, {320, 52}, {320, 64}, {230, 70}, {410, 70}, {376, 86}};
    for (engine::Vec2 p : misses) EXPECT_FALSE(bar.isCollision({22, 22}, p, 3)) << p.x << ", " << p.y;
}

TEST(PaddleContact, AMoveToTheRightMirrorsTheOffset) {
    const BrickSizes sizes;
    GameBar bar(0, {300, 65}, sizes);
    bar.setPosition({320, 65});
    EXPECT_NEAR(*bar.isCollision({22, 22}, {376, 80}, -3), -0.5f, 1e-5);
    bar.setPosition({310, 65});  // then left: offsets as at rest
    EXPECT_NEAR(*bar.isCollision({22, 22}, {366, 80}, -3), 0.5f, 1e-5);
}

struct BounceCase {
    const char* what;
    float x, y;
    float vx, vy;  // incoming, per frame (45 degrees down when equal)
    double angle;  // leaving angle above the horizontal
    float vxSign;
};

// One frame with the ball placed on the paddle: the paddle response decides its new velocity.
Ball bounce(float x, float y, float vx, float vy, const BrickSizes& sizes = {}, bool movedRight = false) {
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({kFarBrick}, script, 1, sizes);
    startPlay(field);
    if (movedRight) {
        field.paddleForTests().setPosition({300, 65});
        field.paddleForTests().setPosition({320, 65});
    }
    aim(field.ballsForTests()[0], {x, y}, vx, vy);
    field.mainScheduler(1.0f / 60);
    return field.balls()[0];
}

TEST(PaddleBounce, AngleByWhereTheBallLands) {
    const float s = BrickSizes{}.baseSpeed();
    const float d = s * std::cos(kPi / 4);
    const BounceCase cases[] = {
        {"middle two fifths: only the vertical turns", 330, 85, d, -d, 45, 1},
        {"f = 0.5 steepens 45 to 67.5", 376, 80, d, -d, 67.5, 1},
        {"f = -0.5 flattens 45 to 22.5", 264, 80, d, -d, 22.5, 1},
        {"a ball from the right on f = 0.5 steepens as well", 376, 80, -d, -d, 67.5, -1},
        {"side hit on the left end sends it back left", 256, 70, d, -d, 45, -1},
        {"side hit on the right end sends it back right", 384, 70, -d, -d, 45, 1},
    };
    for (const BounceCase& c : cases) {
        const Ball ball = bounce(c.x, c.y, c.vx, c.vy);
        EXPECT_GT(ball.getVY(), 0) << c.what;
        EXPECT_NEAR(angleDegrees(ball), c.angle, 1e-3) << c.what;
        EXPECT_EQ(ball.getVX() > 0 ? 1.0f : -1.0f, c.vxSign) << c.what;
        EXPECT_EQ(ball.getCombo(), 0) << c.what;
    }
}

TEST(PaddleBounce, TheSteepestAndFlattestAnglesAreLimited) {
    // A paddle no wider than its height lets a ball land at f = -0.9: 45 degrees less 40.5 is
    // raised to the 15-degree floor; f = +0.9 would give 85.5 and is held at 80.
    BrickSizes narrow;
    narrow.paddles[0] = {24, 24};
    const float d = narrow.baseSpeed() * std::cos(kPi / 4);
    const Ball flat = bounce(320 - 0.9f * 24, 70, -d, -d, narrow);
    EXPECT_NEAR(angleDegrees(flat), 15, 1e-3);
    EXPECT_LT(flat.getVX(), 0);
    const Ball steep = bounce(320 + 0.9f * 24, 70, d, -d, narrow);
    EXPECT_NEAR(angleDegrees(steep), 80, 1e-3);
    EXPECT_GT(steep.getVX(), 0);
}

TEST(PaddleBounce, AfterAMoveToTheRightTheRightHalfFlattens) {
    const float d = BrickSizes{}.baseSpeed() * std::cos(kPi / 4);
    const Ball ball = bounce(376, 80, d, -d, {}, true);
    EXPECT_NEAR(angleDegrees(ball), 22.5, 1e-3);
}

TEST(PaddleBounce, ABallHittingTheVeryMiddleBouncesInsteadOfFallingThrough) {
    const Ball ball = bounce(320, 85, 0, -5);
    EXPECT_FLOAT_EQ(ball.getVY(), 5);
}

// ---------------------------------------------------------------- bricks

// A field with the bricks of `codes`, play running and the first ball at `at` with (vx, vy).
struct BrickScene {
    std::shared_ptr<ScriptedDraw> script = std::make_shared<ScriptedDraw>();
    BrickField field;
    BrickScene(const std::vector<std::string>& codes, engine::Vec2 at, float vx, float vy, float k = 1,
               std::vector<std::uint32_t> draws = {})
        : field(fieldOn(codes, script)) {
        startPlay(field);
        aim(ball(), at, vx, vy, k);
        script->push(draws);
    }
    Ball& ball() { return field.ballsForTests()[0]; }
    const Brick& brick(int i) { return field.bricks()[i]; }
    std::vector<BrickEvent> frame() {
        field.mainScheduler(1.0f / 60);
        return field.takeEvents();
    }
};

// Column 4, row 5 of the box: the brick's centre is at (296, 547).
constexpr float kCx = 296, kCy = 547;

TEST(BrickBounce, AFaceHitTurnsTheBallAndBreaksTheBrick) {
    BrickScene scene({"450", kFarBrick}, {kCx - 38, kCy}, 3, 1);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_LT(scene.ball().getVX(), 0);
    EXPECT_FLOAT_EQ(scene.ball().getVY(), 1);
    EXPECT_TRUE(scene.brick(0).getRemove());
    EXPECT_EQ(scene.field.score(), 10);
    EXPECT_EQ(scene.ball().getCombo(), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickContact), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickBroken), 1);
}

TEST(BrickBounce, TopAndBottomFacesTurnTheVerticalOnly) {
    BrickScene below({"450", kFarBrick}, {kCx + 5, kCy - 26}, 2, 4);
    below.frame();
    EXPECT_LT(below.ball().getVY(), 0);
    EXPECT_FLOAT_EQ(below.ball().getVX(), 2);
    BrickScene above({"450", kFarBrick}, {kCx + 5, kCy + 26}, 2, -4);
    above.frame();
    EXPECT_GT(above.ball().getVY(), 0);
}

struct CornerCase {
    const char* what;
    float dx, dy;      // ball relative to the brick centre (see the contact table)
    float vx, vy;      // incoming direction
    int nearLink;      // 0 none, 1 the corner's horizontal neighbour, 2 its vertical one, 3 both
    float outX, outY;  // expected signs of the new velocity (0: no contact)
};

TEST(BrickBounce, CornerRuleByApproachAndNeighbours) {
    // The lower-left corner (codes 5 to 7): its horizontal neighbour is on the left (direction
    // 1), its vertical one below (direction 4). The speed factor is tiny so that the contact
    // geometry is the one of a ball at rest.
    const CornerCase cases[] = {
        {"pure corner, from both sides, no neighbour: back both ways", -32, -19, 5, 5, 0, -1, -1},
        {"pure corner, both ways, only the left neighbour: a row bounces down", -32, -19, 5, 5, 1, 1, -1},
        {"pure corner, both ways, only the one below: a column sends it aside", -32, -19, 5, 5, 2, -1, 1},
        {"pure corner, both ways, both neighbours: back both ways", -32, -19, 5, 5, 3, -1, -1},
        {"from the side only: sideways", -32, -19, 5, -5, 0, -1, -1},
        {"from below only: down", -32, -19, -5, 5, 0, -1, -1},
        {"moving away in both: no contact", -32, -19, -5, -5, 0, 0, 0},
        {"vertical flight: no corner contact", -32, -19, 0, 5, 0, 0, 0},
        {"within the column span, both ways: down", -26, -18, 5, 5, 0, 1, -1},
        {"within the row span, both ways: sideways", -30, -13, 5, 5, 0, -1, 1},
    };
    for (const CornerCase& c : cases) {
        // draws: the corner angle 10 + 35 = 45 degrees, no item, no sideways boost
        BrickScene scene({"450", kFarBrick}, {kCx + c.dx, kCy + c.dy}, c.vx, c.vy, 0.01f, {35, 0, 1});
        Brick& brick = scene.field.bricksForTests()[0];
        if (c.nearLink & 1) brick.setNearBrick(1, 1);
        if (c.nearLink & 2) brick.setNearBrick(4, 1);
        scene.frame();
        const Ball& ball = scene.ball();
        if (c.outX == 0) {
            EXPECT_FLOAT_EQ(ball.getVX(), c.vx) << c.what;
            EXPECT_FLOAT_EQ(ball.getVY(), c.vy) << c.what;
            EXPECT_FALSE(scene.brick(0).getRemove()) << c.what;
            EXPECT_EQ(scene.field.score(), 0) << c.what;
            continue;
        }
        const float r = BrickSizes{}.baseSpeed() * std::cos(kPi / 4);
        EXPECT_NEAR(ball.getVX(), c.outX * r, 1e-4) << c.what;
        EXPECT_NEAR(ball.getVY(), c.outY * r, 1e-4) << c.what;
        EXPECT_TRUE(scene.brick(0).getRemove()) << c.what;
    }
}

TEST(BrickBounce, TheCornerAngleComesFromTheStagesRangeForEachContact) {
    // Two balls on two corners in one frame draw their angles one after the other: 10 + 0 and
    // 10 + 44 degrees at stage 1 (range 45).
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({"450", "850", kFarBrick}, script);
    startPlay(field);
    aim(field.ballsForTests()[0], {kCx - 32, kCy - 19}, 5, 5, 0.01f);
    field.ballsForTests().push_back(field.balls()[0]);
    aim(field.ballsForTests()[1], {kCx + 4 * 54 - 32, kCy - 19}, 5, 5, 0.01f);
    script->push({0, 0, 1, 44 + 45, 0, 1});
    field.mainScheduler(1.0f / 60);
    EXPECT_NEAR(angleDegrees(field.balls()[0]), 10, 1e-3);
    EXPECT_NEAR(angleDegrees(field.balls()[1]), 54, 1e-3);
}

TEST(SuperBall, PassesOrdinaryBricksScoringARisingComboAndStopsAtSteel) {
    // A row of three ordinary bricks right above the ball, then steel: the super ball goes
    // straight through the three in three frames and turns at the steel.
    BrickScene scene({"450", "440", "430", "429", kFarBrick}, {kCx, kCy - 24}, 0, 10, 1);
    scene.ball().setSuperBall();
    ASSERT_EQ(scene.ball().size().width, 36);
    std::vector<int> scores;
    int last = 0;
    for (int frame = 0; frame < 12 && scene.ball().getVY() > 0; ++frame) {
        for (const BrickEvent& e : scene.frame()) {
            if (e.kind != BrickEventKind::ScoreChanged) continue;
            scores.push_back(e.value - last);
            last = e.value;
        }
    }
    EXPECT_EQ(scores, (std::vector<int>{10, 20, 30}));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(scene.brick(i).getRemove()) << i;
    EXPECT_FALSE(scene.brick(3).getRemove());
    EXPECT_EQ(scene.ball().getCombo(), 4);
    EXPECT_LT(scene.ball().getVY(), 0);
    EXPECT_FLOAT_EQ(scene.ball().getVX(), 0);
}

TEST(SuperBall, BreaksAThreeHitBrickAtOnceAndBouncesOffIt) {
    BrickScene scene({"458", kFarBrick}, {kCx, kCy - 30}, 0, 5, 1);
    scene.ball().setSuperBall();
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_TRUE(scene.brick(0).getRemove());
    EXPECT_EQ(scene.brick(0).damageStage(), 0);
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickDamaged), 0);
    EXPECT_LT(scene.ball().getVY(), 0);
}

TEST(SteelBrick, RaisesTheComboWithoutScoringSoTheNextBrickScoresMore) {
    BrickScene scene({"459", "449", "439", kFarBrick}, {kCx, kCy - 26}, 0, 5, 1);
    scene.frame();
    EXPECT_EQ(scene.field.score(), 0);
    EXPECT_EQ(scene.ball().getCombo(), 1);
    EXPECT_FALSE(scene.brick(0).getRemove());
    EXPECT_EQ(scene.brick(0).hitPoints(), -1);
    // the far brick then scores the combo of two
    aim(scene.ball(), {80 - 38, scene.field.bricks()[3].position().y}, 3, 0.5f);
    scene.frame();
    EXPECT_EQ(scene.field.score(), 20);
}

struct DamageStep {
    int damage;
    int damageStage;
    bool breaks;
};

TEST(StrongBrick, ShowsItsDamageAsItsPointsFall) {
    struct Sequence {
        const char* what;
        std::vector<DamageStep> steps;
    };
    const Sequence sequences[] = {
        {"three ball hits", {{10, 1, false}, {10, 2, false}, {10, 2, true}}},
        {"bullets: the first image at the fifth, the second at the tenth",
         {{2, 0, false},
          {2, 0, false},
          {2, 0, false},
          {2, 0, false},
          {2, 1, false},
          {2, 1, false},
          {2, 1, false},
          {2, 1, false},
          {2, 1, false},
          {2, 2, false}}},
        {"the super ball", {{30, 0, true}}},
    };
    for (const Sequence& s : sequences) {
        Brick brick(Brick::kStrongType, 0, 0, {100, 100}, {54, 28});
        for (std::size_t i = 0; i < s.steps.size(); ++i) {
            EXPECT_EQ(brick.remove(s.steps[i].damage), s.steps[i].breaks) << s.what << " step " << i;
            EXPECT_EQ(brick.damageStage(), s.steps[i].damageStage) << s.what << " step " << i;
        }
    }
    Brick damaged(Brick::kStrongType, 0, 0, {100, 100}, {54, 28});
    damaged.remove(10);
    EXPECT_EQ(damaged.imageName(), "Images/game_block_9_1-hd.png");
    EXPECT_EQ(Brick(3, 0, 0, {0, 0}, {54, 28}).imageName(), "game_block_3.png");
}

TEST(StrongBrick, ThreeBallHitsInPlay) {
    BrickScene scene({"458", kFarBrick}, {kCx, kCy - 26}, 0, 5, 1);
    std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(scene.brick(0).damageStage(), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickDamaged), 1);
    for (int hit = 2; hit <= 3; ++hit) {
        aim(scene.ball(), {kCx, kCy - 26}, 0, 5, 1);
        events = scene.frame();
    }
    EXPECT_TRUE(scene.brick(0).getRemove());
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickBroken), 1);
}

TEST(BulletHit, DamagesTheBrickAboveAndIsUsedUp) {
    const Brick brick = sampleBrick();
    const struct {
        float x, y;
        bool hit;
    } cases[] = {
        {300, 378, true},                      // within half a bullet below the bottom face
        {300, 374, false},                     // not yet
        {270, 380, true},                      // beside the corner, within half a bullet
        {267, 380, false}, {300, 430, false},  // above the brick: bullets only fly up into bricks
    };
    for (const auto& c : cases) {
        const Bullet bullet(1, {c.x, c.y}, {10, 22});
        EXPECT_EQ(bullet.isCollision(brick.size(), brick.position()), c.hit) << c.x << ", " << c.y;
    }
}

}  // namespace
