// Items: what a broken brick drops by the score, how an item falls and is caught, each of the
// nine power-ups and the coins, the shooter's volleys and the magnetic paddle's releases.
#include <gtest/gtest.h>

#include "BrickTestSupport.h"

using namespace bricktest;

namespace {

// One frame of a sixtieth of a second, so frame counts in these tests turn straight into time: 45
// frames are three quarters of a second, 180 are three seconds.
constexpr float kDt = 1.0f / 60;

// Play running with the ball resting on the paddle (so only the item steps act).
struct ItemScene {
    // Declared before the field because members are built in declaration order and fieldOn takes
    // the script while the field is being built.
    std::shared_ptr<ScriptedDraw> script = std::make_shared<ScriptedDraw>();
    BrickField field;
    // Two neighbouring bricks serve as targets. The far one is breakable too and keeps the stage
    // from clearing, which would end play, once both targets are gone.
    explicit ItemScene(int stage = 1) : field(fieldOn({"450", "550", kFarBrick}, script, stage)) {
        startPlay(field);
    }
    // Drops an item of `type` onto the paddle's centre: caught in the next frame.
    std::vector<BrickEvent> catchItem(int type) {
        // Read afresh on each call, since a test may have moved the paddle between two catches.
        const engine::Vec2 p = field.paddle().position();
        // Ten above the centre line is within the 22 units of half an item. A fall takes at least
        // 180 frames, so one frame's step cannot carry the item below the line before it is
        // caught.
        field.addItemForTests(type, {p.x, p.y + 10});
        field.mainScheduler(kDt);
        // Returns whatever has gathered since the last takeEvents, so a test that queued events by
        // other calls must take them first if it wants to see the catch alone.
        return field.takeEvents();
    }
};

// The paddle reaches from 264 to 376, and half an item adds 22 at each end, so the catch ends at
// 398 on the right: 397 is in, 400 is out. Upwards the same 22 units count from the centre line,
// not from the paddle's top; downwards there is no margin.
TEST(ItemCatch, ThePaddleCatchesWhatReachesItsCentreLineWithinHalfAnItem) {
    const engine::Size paddle{112, 24}, item{44, 44};
    const engine::Vec2 at{320, 65};
    const struct {
        float x, y;
        bool caught;
    } cases[] = {
        {320, 80, true},                     // over the middle, 15 above the centre line
        {320, 88, false},                    // 23 above: more than half an item
        {397, 65, true},                     // 21 beyond the right end on the line
        {400, 65, false}, {320, 64, false},  // below the centre line: no longer catchable
    };
    for (const auto& c : cases) {
        Item placed(1, 3, {c.x, c.y}, {c.x, 0}, 0);
        EXPECT_EQ(placed.isCollisionCheck(paddle, at, item), c.caught) << c.x << ", " << c.y;
    }
    // Same spot as the first case, which is caught, so only the removal can turn the answer to
    // false.
    Item gone(1, 3, {320, 80}, {320, 0}, 0);
    gone.removeItem();
    EXPECT_FALSE(gone.isCollisionCheck(paddle, at, item));
}

// The draw adds its remainder by 30, times six frames, to a base of 180. Draw 0 gives 180 frames,
// 29 gives 354, and 45 leaves 15 and gives 270.
TEST(ItemFall, LastsThreeToSixSecondsAndEndsFlaggedAtThePaddlesHeight) {
    for (std::uint32_t draw : {0u, 29u, 45u}) {
        Item item(1, 5, {200, 500}, {200, 65}, draw);
        const int frames = static_cast<int>((draw % 30) * 6 + 180);
        EXPECT_EQ(item.fallFrames(), frames);
        // Stops one step short of the end, so that the checks below pin the landing to exactly the
        // last frame.
        for (int f = 1; f < frames; ++f) item.step();
        EXPECT_FALSE(item.getIsRemove());
        EXPECT_GT(item.position().y, 65);
        item.step();
        EXPECT_TRUE(item.getIsRemove());
        EXPECT_FLOAT_EQ(item.position().y, 65);
        // Landing sets the same removed flag as a catch would need to make the item go away;
        // wasCaught tells the two endings apart.
        EXPECT_FALSE(item.wasCaught());
    }
}

struct DropCase {
    int scoreBeforeHit;  // the hit itself adds 10
    // Both are raw draws. The roll is taken mod 9999 and divided by 100, so 8499 is 84 and 8500 is
    // 85. The pick is taken modulo the number of kinds the score allows: with two coins, pick 2
    // gives index 0, type 10.
    std::uint32_t roll, pick;
    int type;  // 0: nothing drops
};

// The kinds allowed depend on the score after the hit's own 10 points. A start of 740 is therefore
// 750 when the drop is decided, and 990 is 1000, just past the 999 limit.
TEST(ItemDrop, WhatABrokenBrickDropsByTheRollAndTheScore) {
    const DropCase cases[] = {
        {0, 8499, 0, 0},   // roll 84: nothing
        {0, 9099, 1, 11},  // roll 90: a coin; two coins allowed below 750
        {0, 9099, 2, 10},
        {0, 8500, 3, 5},             // roll 85: a power-up, four allowed: ball plus, big, small, life
        {0, 9999 * 3 + 9500, 4, 7},  // roll 95 (the draw is taken mod 9999); index 4 wraps to 0
        {740, 9500, 4, 6},           // 750 allows a fifth: the die item
        {740, 9100, 2, 12},          // and a third coin
        {9990, 9800, 8, 9},          // above 9999 all nine, the big ball last
        {9990, 9000, 6, 16},         // and all seven coins
        {4990, 9800, 7, 2},          // above 4999 eight: the magnet
        {2990, 9800, 6, 1},          // above 2999 seven: the shooter
        {990, 9800, 5, 8},           // above 999 six: two more balls
    };
    for (const DropCase& c : cases) {
        auto script = std::make_shared<ScriptedDraw>();
        BrickField field = fieldOn({"450", kFarBrick}, script);
        startPlay(field);
        field.setScore(c.scoreBeforeHit, true);
        aim(field.ballsForTests()[0], {296, 521}, 0, 5);
        // Queued in the order they are drawn: the roll, then the pick. The ball flies straight up,
        // so a sideways boost from a later draw would not change its path.
        script->push({c.roll, c.pick, 0, 1});
        field.mainScheduler(kDt);
        const std::vector<BrickEvent> events = field.takeEvents();
        // Makes sure the ball did break the brick; otherwise an empty item list would prove
        // nothing about the roll.
        ASSERT_TRUE(field.bricks()[0].getRemove());
        if (c.type == 0) {
            EXPECT_TRUE(field.items().empty()) << c.roll;
            continue;
        }
        ASSERT_EQ(field.items().size(), 1u) << c.roll;
        EXPECT_EQ(field.items()[0].getType(), c.type) << c.scoreBeforeHit << " " << c.roll << " " << c.pick;
        EXPECT_EQ(countEvents(events, BrickEventKind::ItemDropped), 1);
        EXPECT_FLOAT_EQ(field.items()[0].position().x, 296);
    }
}

// The catch only changes the paddle; the first volley comes in the frame after it. The guns sit 17
// units in from each end of the 112 wide paddle, hence the 56 in the expected positions.
TEST(ItemEffect, ShooterFiresAVolleyAtOnceThenEveryThreeQuartersOfASecond) {
    ItemScene scene;
    scene.catchItem(1);
    EXPECT_EQ(scene.field.paddle().getBarType(), GameBar::kShooter);
    scene.field.mainScheduler(kDt);
    std::vector<BrickEvent> events = scene.field.takeEvents();
    EXPECT_EQ(countEvents(events, BrickEventKind::Volley), 1);
    ASSERT_EQ(scene.field.bullets().size(), 2u);
    const engine::Vec2 p = scene.field.paddle().position();
    EXPECT_FLOAT_EQ(scene.field.bullets()[0].position().x, p.x - 56 + 17);
    EXPECT_FLOAT_EQ(scene.field.bullets()[1].position().x, p.x + 56 - 17);
    int frames = 0, volleys = 0;
    while (volleys == 0 && frames < 100) {
        // A second shooter item while shooting does not restart the timer.
        if (frames == 10) scene.catchItem(1);
        // Three quarters of a second is 45 frames. The frame run inside the second catch is not
        // counted here, and the range from 43 to 46 leaves room for that and for rounding. A timer
        // restarted at frame 10 would end well above it, and a fresh volley at once well below.
        scene.field.mainScheduler(kDt);
        volleys = countEvents(scene.field.takeEvents(), BrickEventKind::Volley);
        ++frames;
    }
    EXPECT_EQ(volleys, 1);
    EXPECT_GE(frames, 43);
    EXPECT_LE(frames, 46);
}

TEST(ItemEffect, BulletsBreakBricksAndScoreTwoEach) {
    ItemScene scene;
    scene.catchItem(1);
    // both guns of a paddle moved under the two bricks
    scene.field.movePaddleTo(296 + 27);
    // Five bullets break an ordinary brick; the two of each volley arrive in the same frame.
    std::vector<int> breaksByFrame;
    // Ends at the first frame with a break, so the list holds one number: 2 if both bricks fell
    // together, 1 if the bullets of a volley were treated unequally. The fifth volley comes 180
    // frames after the first, well within the 600.
    for (int f = 0; f < 600 && breaksByFrame.empty(); ++f) {
        scene.field.mainScheduler(kDt);
        const int breaks = countEvents(scene.field.takeEvents(), BrickEventKind::BulletBreak);
        if (breaks > 0) breaksByFrame.push_back(breaks);
    }
    EXPECT_EQ(breaksByFrame, std::vector<int>{2}) << "both bullets of one volley break a brick each";
    EXPECT_TRUE(scene.field.bricks()[0].getRemove());
    EXPECT_TRUE(scene.field.bricks()[1].getRemove());
    EXPECT_EQ(scene.field.score(), 2 * 10);
}

TEST(ItemEffect, BulletsStopAtSteelAndAtTheTopWall) {
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({"459", kFarBrick}, script);
    startPlay(field);
    field.addItemForTests(1, {field.paddle().position().x, 75});
    field.mainScheduler(kDt);
    // Moved before the first volley is fired. With the paddle at 335 the guns stand at 335 - 39 =
    // 296, the steel brick's centre, and at 374.
    field.movePaddleTo(296 + 39);  // the left gun under the steel brick, the right one in the open
    field.mainScheduler(kDt);
    ASSERT_EQ(field.bullets().size(), 2u);
    // Followed by id because places in the list shift as bullets vanish, and later volleys join it
    // during the 150 frames.
    const int left = field.bullets()[0].id(), right = field.bullets()[1].id();
    auto flying = [&field](int id) {
        for (const Bullet& b : field.bullets())
            if (b.id() == id) return true;
        return false;
    };
    // Stays at -1 for a bullet that never vanishes, which makes the comparisons below fail.
    int leftGone = -1, rightGone = -1;
    for (int f = 0; f < 150; ++f) {
        field.mainScheduler(kDt);
        if (leftGone < 0 && !flying(left)) leftGone = f;
        if (rightGone < 0 && !flying(right)) rightGone = f;
    }
    EXPECT_GT(leftGone, 0);
    EXPECT_GT(rightGone, leftGone) << "the open one flies on to the top wall";
    EXPECT_EQ(field.score(), 0);
    // Steel carries -1 hit points, and a bullet must leave that number as it was.
    EXPECT_EQ(field.bricks()[0].hitPoints(), -1);
}

TEST(ItemEffect, MagnetIsKeptAndNotRenewedWhenCaughtAgain) {
    ItemScene scene;
    scene.script->push({7});  // releases 10 + 7
    scene.catchItem(2);
    EXPECT_EQ(scene.field.paddle().getBarType(), GameBar::kMagnetic);
    EXPECT_EQ(scene.field.paddle().getMagneticLife(), 17);
    // If the second magnet renewed the count, this draw would make it 10 + 2 = 12 instead of 17.
    scene.script->push({2});
    scene.catchItem(2);
    EXPECT_EQ(scene.field.paddle().getMagneticLife(), 17);
}

TEST(ItemEffect, BigAndSmallPaddles) {
    ItemScene scene;
    std::vector<BrickEvent> events = scene.catchItem(3);
    EXPECT_EQ(scene.field.paddle().getBarType(), 3);
    EXPECT_EQ(scene.field.paddle().size().width, 168);
    EXPECT_EQ(countEvents(events, BrickEventKind::PaddleChanged), 1);
    // Caught while the paddle is 168 wide: the new type replaces the old one, and its width of 72
    // does not build on it.
    scene.catchItem(4);
    EXPECT_EQ(scene.field.paddle().size().width, 72);
    EXPECT_EQ(scene.field.paddle().imageName(), "Images/game_bar_4-hd.png");
}

TEST(ItemEffect, ALifeUpToFourOnly) {
    ItemScene scene;
    scene.field.removeLife();
    // Drops the events of the life just removed, so the list below holds only what the catch
    // causes.
    scene.field.takeEvents();
    std::vector<BrickEvent> events = scene.catchItem(5);
    EXPECT_EQ(scene.field.lives(), 4);
    EXPECT_EQ(countEvents(events, BrickEventKind::LifeAdded), 1);
    // With four lives already there the item is still caught and heard, but it adds nothing and
    // reports no added life.
    events = scene.catchItem(5);
    EXPECT_EQ(scene.field.lives(), 4);
    EXPECT_EQ(countEvents(events, BrickEventKind::LifeAdded), 0);
    ASSERT_EQ(countEvents(events, BrickEventKind::ItemCaught), 1);
    EXPECT_STREQ(events[0].sound(), "Sound/brick_item_life.wav");
}

// The first die item ends the life and clears all items, so nothing after it in the list may act.
// A second die would leave two lives, and the life item, added last, would bring one back.
TEST(ItemEffect, DieCostsOneLifeAndEndsItEvenWhenTwoAreCaughtInOneFrame) {
    ItemScene scene;
    const engine::Vec2 p = scene.field.paddle().position();
    scene.field.addItemForTests(6, {p.x - 10, p.y + 10});
    scene.field.addItemForTests(6, {p.x + 10, p.y + 10});
    scene.field.addItemForTests(5, {p.x, p.y + 12});
    scene.field.mainScheduler(kDt);
    const std::vector<BrickEvent> events = scene.field.takeEvents();
    EXPECT_EQ(scene.field.lives(), 3);
    EXPECT_EQ(countEvents(events, BrickEventKind::LifeRemoved), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::LifeOver), 1);
    EXPECT_EQ(countEvents(events, BrickEventKind::ItemCaught), 1);
    EXPECT_TRUE(scene.field.items().empty());
    EXPECT_FALSE(scene.field.isStarted());
    EXPECT_FALSE(scene.field.balls()[0].getIsAlive());
    EXPECT_TRUE(scene.field.paddle().isCollapsed());
}

TEST(ItemEffect, DieOnTheLastLifeFailsTheStage) {
    ItemScene scene;
    // Four lives less three leaves one, which the die item then takes.
    for (int i = 0; i < 3; ++i) scene.field.removeLife();
    const std::vector<BrickEvent> events = scene.catchItem(6);
    EXPECT_EQ(scene.field.lives(), 0);
    EXPECT_EQ(countEvents(events, BrickEventKind::StageFailed), 1);
    EXPECT_FALSE(scene.field.isCleared());
}

TEST(ItemEffect, OneAndTwoMoreBallsLeaveThePaddleAtOnceAtTheStagesSpeed) {
    for (int type : {7, 8}) {
        // A late stage, so that the new balls' speed is checked against the stage's own value.
        ItemScene scene(60);
        const std::vector<BrickEvent> events = scene.catchItem(type);
        const std::size_t extra = type == 7 ? 1 : 2;
        ASSERT_EQ(scene.field.balls().size(), 1 + extra);
        EXPECT_EQ(countEvents(events, BrickEventKind::BallAdded), static_cast<int>(extra));
        for (std::size_t i = 1; i <= extra; ++i) {
            const Ball& ball = scene.field.balls()[i];
            EXPECT_TRUE(ball.isLaunch());
            EXPECT_GT(ball.getVY(), 0);
            EXPECT_FLOAT_EQ(ball.getSpeed(), BrickStage::calcBallSpeed(60));
            // Paddle centre 65, half its height 12 and the ball's radius 11 make 88, the resting
            // height. The new balls are launched but have not moved yet in the frame of the catch.
            EXPECT_FLOAT_EQ(ball.position().y, 65 + 12 + 11);
        }
    }
}

TEST(ItemEffect, BigBallMakesTheFirstBallTheSuperBallUntilTheNextLife) {
    ItemScene scene;
    const std::vector<BrickEvent> events = scene.catchItem(9);
    EXPECT_TRUE(scene.field.balls()[0].getSuperBall());
    EXPECT_EQ(scene.field.balls()[0].size().width, 36);
    EXPECT_EQ(countEvents(events, BrickEventKind::SuperBall), 1);
    // Goes through the end of one life and the start of the next; both the flag and the width, 36
    // back to 22, must return to normal.
    scene.field.resetStatus();
    scene.field.startGame();
    EXPECT_FALSE(scene.field.balls()[0].getSuperBall());
    EXPECT_EQ(scene.field.balls()[0].size().width, 22);
}

TEST(ItemEffect, CoinsAddTheirValueAndShowIt) {
    // Indexed by the type's distance from the first coin, so it needs one entry for each coin
    // type, in type order: type 12 is index 2, worth 50.
    const int values[] = {10, 30, 50, 100, 200, 300, 500};
    for (int type = Item::kFirstCoin; type <= Item::kLastCoin; ++type) {
        // A new scene for each coin starts the score at zero, so the score equals that coin's
        // value.
        ItemScene scene;
        const std::vector<BrickEvent> events = scene.catchItem(type);
        const int value = values[type - Item::kFirstCoin];
        EXPECT_EQ(scene.field.score(), value);
        ASSERT_EQ(countEvents(events, BrickEventKind::CoinGained), 1) << type;
        for (const BrickEvent& e : events) {
            if (e.kind == BrickEventKind::CoinGained) EXPECT_EQ(e.value, value);
            if (e.kind == BrickEventKind::ItemCaught) EXPECT_STREQ(e.sound(), "Sound/brick_coin.wav");
        }
        // The coins share one image; their value shows only through the event and the score.
        EXPECT_EQ(Item(1, type, {0, 0}, {0, 0}, 0).imageName(), "game_item_0.png");
    }
}

TEST(Magnet, ReleasesTheBallOneTimeMoreThanItsCountThenTurnsNormal) {
    ItemScene scene;
    scene.script->push({0});  // 10 releases
    scene.catchItem(2);
    int launches = 0;
    // The limit of 30 ends the loop if the paddle never turns normal.
    while (scene.field.paddle().getBarType() == GameBar::kMagnetic && launches < 30) {
        Ball& ball = scene.field.ballsForTests()[0];
        // Puts the ball back at rest by hand, since a tap releases a resting ball. No frame runs
        // in this loop, so nothing else moves or catches it.
        ball.setStopBall({scene.field.paddle().position().x, 88});
        scene.field.tapLaunch();
        ASSERT_TRUE(scene.field.balls()[0].isLaunch());
        ++launches;
    }
    // Ten releases use up the count while the paddle stays magnetic; the eleventh finds it at zero
    // and turns the paddle normal.
    EXPECT_EQ(launches, 11);
    EXPECT_EQ(scene.field.paddle().getMagneticLife(), 0);
}

TEST(Magnet, CatchesTheBallOnThePaddlesTopEvenOnARoundedEndAtHighSpeed) {
    // Stage 80 speed: a ball coming down steeply onto the paddle's left end. It rests on top of
    // the paddle, not below it, and a tap sends it up without losing it.
    auto script = std::make_shared<ScriptedDraw>();
    BrickField field = fieldOn({"450", kFarBrick}, script, 80);
    startPlay(field);
    field.paddleForTests().changeBarType(GameBar::kMagnetic, [] { return 3u; });
    const float k = BrickStage::calcBallSpeed(80);
    // The ball's centre is level with the paddle's left end at 264, and its bottom at 71 is
    // already 6 below the paddle's top at 77. The catch has to lift it to 88 while keeping its x.
    aim(field.ballsForTests()[0], {264, 82}, 1, -4.9f, k);
    field.mainScheduler(kDt);
    const std::vector<BrickEvent> events = field.takeEvents();
    ASSERT_EQ(countEvents(events, BrickEventKind::MagneticCatch), 1);
    const Ball& ball = field.balls()[0];
    EXPECT_FALSE(ball.isLaunch());
    EXPECT_FLOAT_EQ(ball.position().y, 65 + 12 + 11);
    EXPECT_FLOAT_EQ(ball.position().x, 264);
    field.tapLaunch();
    // Five frames are run to see the released ball climb away, with no ball or life lost on the
    // way.
    for (int f = 0; f < 5; ++f) field.mainScheduler(kDt);
    EXPECT_EQ(countEvents(field.takeEvents(), BrickEventKind::BallLost), 0);
    EXPECT_EQ(field.lives(), 4);
    EXPECT_GT(field.balls()[0].position().y, 88);
}

TEST(Magnet, ACaughtBallFollowsThePaddleWithItsOffset) {
    ItemScene scene;
    scene.catchItem(2);
    // Rests the ball 30 left of the paddle's centre. The move to 200 must carry it along at once,
    // without a frame in between, to 200 - 30 = 170.
    scene.field.ballsForTests()[0].setStopBall({scene.field.paddle().position().x - 30, 88});
    scene.field.movePaddleTo(200);
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().x, 170);
    EXPECT_FLOAT_EQ(scene.field.balls()[0].position().y, 88);
}

}  // namespace
