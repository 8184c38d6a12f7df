// The field's frame: walls and the death line, lost balls and lives, the cleared stage, bricks
// that break once, the touch control of the paddle, the score label, and exact replays.
#include <gtest/gtest.h>

#include <sstream>

#include "BrickTestSupport.h"
#include "engine/Random.h"

using namespace bricktest;

namespace {

constexpr float kDt = 1.0f / 60;

struct FieldScene {
    std::shared_ptr<ScriptedDraw> script = std::make_shared<ScriptedDraw>();
    BrickField field;
    explicit FieldScene(const std::vector<std::string>& codes = {"450", kFarBrick})
        : field(fieldOn(codes, script)) {
        startPlay(field);
    }
    Ball& ball(int i = 0) { return field.ballsForTests()[i]; }
    void addBall() { field.ballsForTests().push_back(field.balls()[0]); }
    std::vector<BrickEvent> frame() {
        field.mainScheduler(kDt);
        return field.takeEvents();
    }
};

TEST(FieldFrame, SideAndTopWallsTurnTheBallWhichNeverLeavesThePlayRectangle) {
    const struct {
        float x, y, vx, vy;
        float outVx, outVy;
    } cases[] = {
        {40, 300, -3, 2, 3, 2},  // exactly on the left wall line
        {38, 300, -3, 2, 3, 2},  {600, 300, 3, 2, -3, 2}, {300, 695, 2, 3, 2, -3},  // the top wall at H - 45
        {41, 300, -3, 2, -3, 2},  // not yet: it is clamped onto the line and turns next frame
    };
    for (const auto& c : cases) {
        FieldScene scene;
        aim(scene.ball(), {c.x, c.y}, c.vx, c.vy);
        const std::vector<BrickEvent> events = scene.frame();
        EXPECT_FLOAT_EQ(scene.ball().getVX(), c.outVx) << c.x << ", " << c.y;
        EXPECT_FLOAT_EQ(scene.ball().getVY(), c.outVy) << c.x << ", " << c.y;
        EXPECT_EQ(countEvents(events, BrickEventKind::WallBounce),
                  c.outVx != c.vx || c.outVy != c.vy ? 1 : 0);
        const engine::Vec2 p = scene.ball().position();
        EXPECT_GE(p.x, 40);
        EXPECT_LE(p.x, 600);
        EXPECT_LE(p.y, 695);
    }
}

TEST(FieldFrame, OneFrameMovesTheBallByItsVelocityTimesTheSpeedFactor) {
    FieldScene scene;
    aim(scene.ball(), {300, 300}, 3, 2, 1.5f);
    scene.script->push({1});  // no sideways boost
    scene.frame();
    EXPECT_FLOAT_EQ(scene.ball().position().x, 304.5f);
    EXPECT_FLOAT_EQ(scene.ball().position().y, 303);
    aim(scene.ball(), {300, 300}, 3, 2, 1.5f);
    scene.script->push({5});  // draw mod 5 = 0: this frame's sideways step is 1.3 times as long
    scene.frame();
    EXPECT_FLOAT_EQ(scene.ball().position().x, 300 + 3 * 1.3f * 1.5f);
    EXPECT_FLOAT_EQ(scene.ball().getVX(), 3);
}

TEST(FieldFrame, LosingOneOfTwoBallsCostsNoLife) {
    FieldScene scene;
    aim(scene.ball(), {300, 300}, 3, 2);
    scene.addBall();
    aim(scene.ball(1), {300, 42}, 3, -2);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::BallLost), 1);
    EXPECT_EQ(scene.field.balls().size(), 1u);
    EXPECT_EQ(scene.field.lives(), 4);
    EXPECT_TRUE(scene.field.isStarted());
    EXPECT_STREQ(events[0].sound(), "Sound/brick_die.wav");
}

TEST(FieldFrame, TwoBallsLostInOneFrameLeaveTheThirdFlyingOn) {
    FieldScene scene;
    aim(scene.ball(), {300, 40}, 3, -2);
    scene.addBall();
    scene.addBall();
    aim(scene.ball(1), {350, 41}, 3, -2);
    aim(scene.ball(2), {400, 300}, 3, 2);
    scene.script->push({1, 1, 1});
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::BallLost), 2);
    ASSERT_EQ(scene.field.balls().size(), 1u);
    EXPECT_EQ(scene.field.lives(), 4);
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().x, 403)
        << "the ball after the lost ones moved this frame";
}

TEST(FieldFrame, TheLastBallLostCostsALifeAndEndsTheRunAtOnce) {
    FieldScene scene;
    aim(scene.ball(), {300, 42}, 3, -2);
    scene.field.addItemForTests(3, {100, 400});
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(scene.field.lives(), 3);
    EXPECT_EQ(countEvents(events, BrickEventKind::LifeOver), 1);
    EXPECT_FALSE(scene.field.isStarted());
    EXPECT_FALSE(scene.field.isTouchEnabled());
    EXPECT_TRUE(scene.field.items().empty());
    EXPECT_FALSE(scene.field.balls()[0].getIsAlive());
    // the next life: paddle and ball back in the middle, alive and resting
    scene.field.startGame();
    EXPECT_TRUE(scene.field.balls()[0].getIsAlive());
    EXPECT_FALSE(scene.field.balls()[0].isLaunch());
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().x, 320);
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().y, 88);
    EXPECT_FALSE(scene.field.paddle().isCollapsed());
}

TEST(FieldFrame, LosingTheLastLifeFailsTheStage) {
    FieldScene scene;
    for (int i = 0; i < 3; ++i) scene.field.removeLife();
    aim(scene.ball(), {300, 30}, 3, -2);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(scene.field.lives(), 0);
    EXPECT_EQ(countEvents(events, BrickEventKind::StageFailed), 1);
    scene.field.removeLife();
    EXPECT_EQ(scene.field.lives(), 0);
}

TEST(FieldFrame, BreakingTheLastBreakableBrickClearsTheStageWithSteelLeft) {
    FieldScene scene({"450", "009"});
    aim(scene.ball(), {296, 521}, 0, 5);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::StageCleared), 1);
    EXPECT_TRUE(scene.field.isCleared());
    EXPECT_FALSE(scene.field.isStarted());
    EXPECT_EQ(scene.field.bricksLeft(), 0);
}

TEST(FieldFrame, BulletsBreakingTheLastBrickClearTheStageWhileTheOnlyBallRests) {
    // The ball sits caught on the magnetic paddle: no ball flies, yet the frame clears.
    FieldScene scene({"450", "009"});
    scene.field.paddleForTests().changeBarType(GameBar::kMagnetic, [] { return 3u; });
    ASSERT_FALSE(scene.ball().isLaunch());
    for (int i = 0; i < 5; ++i) scene.field.addBulletForTests({296, 525});  // 2 damage each
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::BulletBreak), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::StageCleared), 1);
    EXPECT_TRUE(scene.field.isCleared());
    EXPECT_FALSE(scene.field.isStarted());
}

TEST(FieldFrame, ABrickBreaksOnceWhenTwoBallsHitItInOneFrame) {
    FieldScene scene;
    aim(scene.ball(), {296, 521}, 0, 5);
    scene.addBall();
    aim(scene.ball(1), {300, 521}, 0, 5);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickBroken), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickContact), 1);
    EXPECT_EQ(scene.field.score(), 10);
    EXPECT_GT(scene.ball(1).getVY(), 0) << "the second ball flies on through the gap";
}

TEST(FieldFrame, ABrickABallBrokeIsNotHitAgainByABulletInTheSameFrame) {
    FieldScene scene;
    scene.field.addItemForTests(1, {320, 75});
    scene.frame();
    scene.field.movePaddleTo(296 + 39);
    // bring the first volley right under the brick, then break it with the ball in that frame
    for (int f = 0; f < 200; ++f) {
        bool close = false;
        for (const Bullet& b : scene.field.bullets()) close = close || b.position().y + 11 >= 533 - 6;
        if (close) break;
        scene.frame();
    }
    aim(scene.ball(), {296, 521}, 0, 5);
    const std::vector<BrickEvent> events = scene.frame();
    EXPECT_EQ(countEvents(events, BrickEventKind::BrickBroken), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::BulletBreak), 0);
    EXPECT_EQ(scene.field.score(), 10);
}

TEST(FieldFrame, NothingMovesBeforePlayStarts) {
    FieldScene scene;
    scene.field.setStartedForTests(false);
    aim(scene.ball(), {300, 300}, 3, 2);
    scene.frame();
    EXPECT_FLOAT_EQ(scene.ball().position().x, 300);
}

// A pocket no rule of bouncing leaves: a ball flying straight up and down between the top wall
// and a row of steel (faces only, never a corner) over a gap at the row's right end. The one
// breakable brick (three hits) lies below the row.
struct Pocket : FieldScene {
    static std::vector<std::string> codes() {
        std::vector<std::string> c = {"0E8"};
        for (int col = 0; col <= 8; ++col) c.push_back(std::to_string(col) + "89");
        return c;
    }
    static constexpr float kSteelTop = 740 - 53 - 8 * 28 + 14;
    Pocket() : FieldScene(codes()) { aim(ball(), {296, 600}, 0, 5, 1.5f); }
};

TEST(FieldLoop, ABallInAClosedCycleIsBentOutOfItAfterTwentySecondsOfFlight) {
    Pocket pocket;
    int steelContacts = 0;
    for (int f = 1; f < BrickField::kLoopFrames; ++f) {
        steelContacts += countEvents(pocket.frame(), BrickEventKind::BrickContact);
        ASSERT_EQ(pocket.ball().getVX(), 0) << "frame " << f;
    }
    EXPECT_GT(steelContacts, 20);
    EXPECT_EQ(pocket.field.pathBends(), 0);
    EXPECT_EQ(pocket.field.lives(), 4);

    // Past the limit the path bends at every steel or wall contact until the ball comes out
    // through the gap and down to the paddle, where the count starts again.
    int frames = 0;
    while (pocket.ball().position().y > Pocket::kSteelTop - 28 && frames < 60 * 60) {
        pocket.frame();
        ++frames;
    }
    EXPECT_LT(frames, 60 * 60) << "still in the pocket after a minute";
    EXPECT_GE(pocket.field.pathBends(), 1);
    // Each bend is a few degrees: the angle stays within the flattest and steepest bounces.
    EXPECT_GE(angleDegrees(pocket.ball()), 15 - 1e-3);
    EXPECT_LE(angleDegrees(pocket.ball()), 75 + 1e-3);
    EXPECT_NEAR(std::hypot(pocket.ball().getVX(), pocket.ball().getVY()), 5, 1e-3);
    while (pocket.ball().framesWithoutTouch() > 0 && pocket.field.lives() == 4 && frames < 120 * 60) {
        pocket.frame();
        ++frames;
    }
    EXPECT_EQ(pocket.ball().framesWithoutTouch(), 0) << "never came back to the paddle";
    // Touched again: no more bends until the next long flight.
    const int bends = pocket.field.pathBends();
    for (int f = 0; f < 5 * 60; ++f) pocket.frame();
    EXPECT_EQ(pocket.field.pathBends(), bends);
}

TEST(FieldLoop, TheBendDrawsNothingSoAPocketReplaysExactly) {
    auto run = [] {
        Pocket pocket;
        std::ostringstream log;
        for (int f = 0; f < BrickField::kLoopFrames + 30 * 60; ++f) {
            pocket.frame();
            if (f % 60 == 0) log << pocket.ball().position().x << "," << pocket.ball().position().y << ";";
        }
        return std::make_pair(log.str(), pocket.script->taken());
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // one draw a frame (the sideways boost) and nothing for the bends
    Pocket plain;
    for (int f = 0; f < BrickField::kLoopFrames + 30 * 60; ++f) plain.frame();
    EXPECT_GE(plain.field.pathBends(), 1);
}

TEST(FieldLoop, TouchingTheWallsOrSteelAloneCountsAsFlightAndAPaddleBounceRestartsTheCount) {
    FieldScene scene({"450", kFarBrick});
    aim(scene.ball(), {480, 600}, 0, 5);  // up to the top wall and down, past every brick
    for (int f = 0; f < 100; ++f) scene.frame();
    EXPECT_EQ(scene.ball().framesWithoutTouch(), 100);
    aim(scene.ball(), {323, 95}, 0, -5);  // onto the paddle's middle
    scene.frame();
    EXPECT_LE(scene.ball().framesWithoutTouch(), 1);
    aim(scene.ball(), {296, 510}, 0, 5);  // into the breakable brick's bottom face
    for (int f = 0; f < 5; ++f) scene.frame();
    EXPECT_LT(scene.ball().framesWithoutTouch(), 5);
}

TEST(FieldScore, TheLabelShowsTheWholeThirtyTwoBitScore) {
    FieldScene scene;
    for (std::int32_t value : {0, 10, 987654, 2147483000}) {
        scene.field.setScore(value, true);
        std::ostringstream expected;
        expected << value;
        EXPECT_EQ(scene.field.scoreText(), expected.str());
    }
    scene.field.setScore(5, false);
    EXPECT_EQ(scene.field.score(), 2147483005);
}

TEST(FieldRestart, RetryBringsTheWallLivesAndScoreBack) {
    FieldScene scene;
    aim(scene.ball(), {296, 521}, 0, 5);
    scene.frame();
    scene.field.removeLife();
    ASSERT_EQ(scene.field.bricksLeft(), 1);
    scene.field.initStatus(true);
    EXPECT_EQ(scene.field.bricksLeft(), 2);
    EXPECT_EQ(scene.field.lives(), 4);
    EXPECT_EQ(scene.field.score(), 0);
    scene.field.setScore(70, true);
    scene.field.setStage(2);
    scene.field.initStatus(false);  // the next stage keeps the score
    EXPECT_EQ(scene.field.score(), 70);
}

// ---------------------------------------------------------------- touches

TEST(FieldTouch, ATouchOutsideTheBoxAndTheStripIsNotClaimed) {
    FieldScene scene;
    EXPECT_FALSE(scene.field.touchBegan({320, 400}, false, false));
    EXPECT_FALSE(scene.field.isTouchActive());
    scene.field.setTouchEnableFalse();
    EXPECT_FALSE(scene.field.touchBegan({320, 400}, true, false));
}

TEST(FieldTouch, TheFirstTouchOnTheBoxStartsPlayAndATapLaunches) {
    auto script = std::make_shared<ScriptedDraw>(std::vector<std::uint32_t>{14, 1});
    BrickField field = fieldOn({"450"}, script);
    field.startGame();
    field.setTouchEnableTrue();
    ASSERT_FALSE(field.isStarted());
    ASSERT_TRUE(field.touchBegan({320, 300}, true, false));
    EXPECT_TRUE(field.isStarted());
    field.touchMoved({322, 300});  // within 5 of the start: still a tap
    field.touchEnded();
    const Ball& ball = field.balls()[0];
    EXPECT_TRUE(ball.isLaunch());
    EXPECT_NEAR(angleDegrees(ball), 44, 1e-3);  // 30 + 14, to the left (odd draw)
    EXPECT_LT(ball.getVX(), 0);
}

TEST(FieldTouch, DraggingMovesThePaddleAfterTheFirstTwentyUnits) {
    FieldScene scene;
    ASSERT_TRUE(scene.field.touchBegan({320, 20}, false, true));
    scene.field.touchMoved({335, 20});
    EXPECT_FALSE(scene.field.isDragging());
    scene.field.touchMoved({345, 20});  // 25 from the anchor: dragging, but this move moves nothing
    EXPECT_TRUE(scene.field.isDragging());
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 320);
    scene.field.touchMoved({360, 20});
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 360);
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().x, 360) << "the resting ball rides along";
    EXPECT_FLOAT_EQ(scene.field.controlStripX(), 360);
    scene.field.touchMoved({40, 20});  // the paddle would leave its range: ignored, no clamping
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 360);
    scene.field.touchMoved({200, 20});
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 200);
    scene.field.touchEnded();  // a drag is no tap
    EXPECT_FALSE(scene.field.balls()[0].isLaunch());
    EXPECT_FALSE(scene.field.isTouchActive());
}

TEST(FieldTouch, KeysKeepThePaddleInsideItsRange) {
    FieldScene scene;
    scene.field.movePaddleTo(0);
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 56 + 25);
    scene.field.movePaddleTo(1000);
    EXPECT_FLOAT_EQ(scene.field.paddle().position().x, 640 - 56 - 20);
}

// ---------------------------------------------------------------- replay

// A seeded game with a scripted paddle: the events and the final state, as text.
std::string playRecorded(std::function<std::uint32_t()> draw, bool engineSource) {
    BrickField field = engineSource ? BrickField(40) : BrickField(40, BrickSizes{}, std::move(draw));
    field.startGame();
    field.setTouchEnableTrue();
    std::ostringstream log;
    field.touchBegan({320, 300}, true, false);
    field.touchEnded();
    for (int frame = 0; frame < 1800; ++frame) {
        if (frame % 7 == 0) field.movePaddleTo(field.balls()[0].position().x + (frame % 3 - 1) * 20);
        field.mainScheduler(kDt);
        for (const BrickEvent& e : field.takeEvents()) {
            log << static_cast<int>(e.kind) << ':' << e.value << ':' << e.id << ' ';
            if (e.kind == BrickEventKind::LifeOver) {
                field.startGame();
                field.setTouchEnableTrue();
                field.tapLaunch();
            }
        }
    }
    const Ball& ball = field.balls()[0];
    log << "| " << ball.position().x << ' ' << ball.position().y << ' ' << field.score() << ' '
        << field.bricksLeft();
    return log.str();
}

TEST(FieldReplay, TheSameSeedAndInputReplayExactly) {
    auto seeded = [](std::uint64_t seed) {
        return [state = seed]() mutable {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<std::uint32_t>(state >> 33);
        };
    };
    const std::string first = playRecorded(seeded(7), false);
    EXPECT_EQ(first, playRecorded(seeded(7), false));
    EXPECT_NE(first, playRecorded(seeded(8), false));
    EXPECT_NE(first.find(std::to_string(static_cast<int>(BrickEventKind::BrickBroken)) + ":"),
              std::string::npos);
    // by default every draw goes through the engine's one random source
    engine::seedRandom(99);
    const std::string engineFirst = playRecorded({}, true);
    engine::seedRandom(99);
    EXPECT_EQ(engineFirst, playRecorded({}, true));
    engine::resetRandomSource();
}

}  // namespace
