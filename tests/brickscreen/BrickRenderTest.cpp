// The brick breaker and its stage select drawn by the SDL software renderer: what a player sees
// at the start, in play with items falling, paused, on a clear and a failure, and on the select's
// first and last pages. Set TESSEL_SHOT_DIR to keep the pictures.
#include "BrickScreenFixture.h"
#include "FrameGrab.h"
#include "KeyBot.h"

#include <engine/Random.h>
#include <engine/sdl/SdlRenderer.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace brickscreen {
namespace {

class BrickRender : public BrickScreen {
protected:
    void SetUp() override {
        BrickScreen::SetUp();
        ASSERT_TRUE(frame_.open(640, 960));
    }
    void TearDown() override {
        h.director().setRenderer(nullptr);
        BrickScreen::TearDown();
    }
    // One more frame, drawn; written to $TESSEL_SHOT_DIR/<name>.png when that is set.
    void grab(const std::string& name) { ASSERT_TRUE(frame_.grab(h, name)); }
    // Brightness (r + g + b) at a design point; the window is the design frame here.
    int brightness(engine::Vec2 design) const {
        const int x = static_cast<int>(design.x), y = 959 - static_cast<int>(design.y);
        return frame_.brightness(x, y);
    }
    // The brightest of a 5 x 3 grid of points within `half` of a design point (a brick's centre
    // mark or an item's outline may lie on the very centre).
    int brightest(engine::Vec2 design, engine::Size half) const {
        int best = 0;
        for (int i = -2; i <= 2; ++i)
            for (int j = -1; j <= 1; ++j)
                best = std::max(best, brightness({design.x + half.width * static_cast<float>(i) / 2,
                                                  design.y + half.height * static_cast<float>(j) / 2}));
        return best;
    }
    // A box point in the design frame.
    engine::Vec2 inDesign(engine::Vec2 box) const { return game()->box()->convertToWorldSpace(box); }
    // Plays with the bot until `done` holds.
    bool playUntil(KeyBot& bot, const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            bot.drive(game()->field());
            h.step();
        }
        return done();
    }

    harness::FrameGrab frame_;
};

TEST_F(BrickRender, PlayShowsTheWallBallAndFallingItemsAndPauseCoversThem) {
    engine::seedRandom(7);
    enter(1);
    h.step(30);
    grab("brick_start");
    const Brick& first = field().bricks().front();
    const int brick = brightest(inDesign(first.position()), {20, 8});
    const int gap = brightness(inDesign({first.position().x, 250}));
    EXPECT_GT(brick, gap + 150) << "a brick is drawn on the dark field";

    KeyBot bot(3);
    ASSERT_TRUE(playUntil(
        bot, [&] { return !field().items().empty() && field().items().front().opacity() == 1; }, 20000));
    bot.hold(nullptr);
    grab("brick_play_items");
    const Item& item = field().items().front();
    EXPECT_GT(brightest(inDesign(item.position()), {14, 14}), gap + 150) << "the falling item is drawn";
    const Ball& ball = field().balls().front();
    EXPECT_GT(brightness(inDesign(ball.position())), gap + 300) << "the ball is drawn";

    key("escape");
    grab("brick_pause");
    EXPECT_LT(brightest(inDesign(first.position()), {20, 8}), brick) << "the pause panel covers the wall";
}

TEST_F(BrickRender, ClearAndFailureResults) {
    playing(3);
    breakWall();
    h.step(20);
    grab("brick_clear_anim");
    h.step(kResultAnimFrames);
    grab("brick_clear_result");
    EXPECT_NE(overlayChild(BrickBreak::kTagNext), nullptr);
    // The score in the digits' gold under the stars: some gold pixels on its row.
    int gold = 0;
    for (int x = 270; x < 370; ++x)
        for (int dy = -14; dy <= 14; ++dy) {
            const engine::Vec2 at = h.designToWindow({static_cast<float>(x), BrickBreak::kResultScoreY + dy});
            const std::uint8_t* p = frame_.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
            gold += p[0] > 200 && p[1] > 150 && p[2] < 90 ? 1 : 0;
        }
    EXPECT_GT(gold, 20);

    key("return");
    playAgain();
    loseLives(4);
    h.step(kResultAnimFrames);
    grab("brick_fail_result");
    EXPECT_EQ(overlayChild(BrickBreak::kTagNext), nullptr);
}

TEST_F(BrickRender, SelectFirstAndLastPages) {
    for (int s = 1; s <= 140; ++s) GameRecords::saveBrickGrade(s, 1 + s % 3);
    h.runScene(BrickSelect::scene());
    h.step();
    grab("select_page5");
    EXPECT_EQ(select()->pages().page(), 5);
    // The open stage's box is drawn on its page: bright, where the page's empty parts are dark.
    const engine::Vec2 open = select()->stageBox(141)->convertToWorldSpace({60, 60});
    EXPECT_GT(brightness(open), 200);
    for (int i = 0; i < 5; ++i) {
        h.tapNode(select()->designRoot->getChildByTag(BrickSelect::kTagPrevious));
        h.step(15);
    }
    key("right");
    h.step(20);
    grab("select_page0");
    EXPECT_EQ(select()->pages().page(), 0);
    const engine::Vec2 first = select()->stageBox(1)->convertToWorldSpace({60, 60});
    EXPECT_GT(brightness(first), 200);
}

}  // namespace
}  // namespace brickscreen
