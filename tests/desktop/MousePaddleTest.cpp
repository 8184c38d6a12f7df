// The brick breaker's mouse in the windowed host, in process under SDL's dummy video driver: real
// SDL mouse events pushed from inside the running game. With no button held the paddle follows
// the pointer over the field (and only over it), a pointer at rest leaves the paddle to the keys,
// and a click launches the resting ball.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>

#include "BrickBreak.h"
#include "DesktopHost.h"
#include "GameState.h"
#include "GameStatus.h"
#include "HostTestSupport.h"
#include "ScratchDir.h"
#include "StageRunner.h"
#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using namespace hosttest;

BrickBreak* running() {
    Scene* scene = Director::instance().getRunningScene();
    return scene ? dynamic_cast<BrickBreak*>(scene->getChildByTag(kSceneBrickBreak)) : nullptr;
}
float paddleX() { return running()->field().paddle().position().x; }

// The window is 320 x 480: half the design frame. Design points to window points.
constexpr float kScale = 0.5f;
int windowX(float designX) { return static_cast<int>(designX * kScale); }
int windowY(float designY) { return static_cast<int>((960 - designY) * kScale); }

void hover(float designX, float designY) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = 0;  // no button
    e.motion.x = windowX(designX);
    e.motion.y = windowY(designY);
    SDL_PushEvent(&e);
}
void click(float designX, float designY, Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = windowX(designX);
    e.button.y = windowY(designY);
    SDL_PushEvent(&e);
}

class MousePaddle : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = freshTestDir("tessel-mouse");
        engine::setClock(&clock_);
    }
    void TearDown() override {
        engine::resetEngine();
        harness::resetGameState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void runGame(std::vector<Stage>& stages) {
        static int token;
        desktop::GameEntry entry = desktop::gameEntry();
        auto create = entry.create;
        entry.create = [create, &stages] {
            auto app = create();
            Director::instance().getScheduler().scheduleUpdate(
                &token,
                [&stages](float) {
                    BrickBreak* game = running();
                    if (!game || !game->field().isTouchEnabled()) return;
                    Director::instance().getRunningScene()->addChild(StageRunner::create(&stages));
                    Director::instance().getScheduler().unscheduleUpdate(&token);
                },
                0, false);
            return app;
        };
        EXPECT_EQ(
            desktop::hostMain({"--window", "320x480", "--data-dir", (dir_ / "data").string(), "--offline",
                               "--assets", TESSEL_TEST_ASSETS, "--start", "brick:1", "--seed", "3"},
                              entry),
            0);
    }
    fs::path dir_;
    SteppingClock clock_;
};

TEST_F(MousePaddle, ThePaddleFollowsThePointerOverTheFieldAndAClickLaunches) {
    float atRest = 0, keysMoved = 0, outside = 0;
    bool startedBeforeClick = true, startedAfterClick = false;
    std::vector<Stage> stages = {
        {[] { hover(200, 300); }, [] { return paddleX() < 320; }},
        {[] { hover(450, 300); }, [] { return paddleX() > 320; }},
        waitFrames(2),
        // At rest: the keys move the paddle and the pointer does not take it back.
        {[&] {
             atRest = paddleX();
             pushKey(SDL_KEYDOWN, SDLK_LEFT);
         },
         nullptr},
        waitFrames(10),
        {[&] {
             pushKey(SDL_KEYUP, SDLK_LEFT);
             keysMoved = paddleX();
         },
         nullptr},
        waitFrames(3),
        // Above the field (on the score bar): not followed.
        {[] { hover(120, 900); }, nullptr},
        waitFrames(3),
        {[&] {
             outside = paddleX();
             startedBeforeClick = running()->field().isStarted();
             click(300, 400, SDL_MOUSEBUTTONDOWN);
         },
         nullptr},
        waitFrames(2),
        {[] { click(300, 400, SDL_MOUSEBUTTONUP); }, nullptr},
        waitFrames(3),
        {[&] {
             startedAfterClick = running()->field().isStarted();
             pushQuit();
         },
         [] { return false; }},
    };
    runGame(stages);
    EXPECT_GT(atRest, 400);
    EXPECT_LT(keysMoved, atRest - 20);
    EXPECT_FLOAT_EQ(outside, keysMoved);
    EXPECT_FALSE(startedBeforeClick);
    EXPECT_TRUE(startedAfterClick);
}

}  // namespace
