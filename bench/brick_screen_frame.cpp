// The brick breaker's whole frame during play (the frame update of the rules, the sprite views,
// the actions: bursts, fades, coin labels; the software rendering and presenting, see
// FrameOutput.h) over 3,000 frames of stage 120: a wall of over 100 bricks, 10 falling items, the
// shooter's bullets, and 3, 64 or 256 balls (split items have no cap on balls: the many-ball runs
// are the worst a player can reach). No ball is lost; when the wall is cleared the stage starts
// again (its first frames are measured too, its introduction is not). Reported as median, 99th and
// 99.9th percentile and maximum milliseconds and shares of the 16.7 ms budget of one 1/60 s
// frame, with the CPU time's 99th percentile and maximum.
#include "BrickBreak.h"
#include "FrameOutput.h"
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "ThreadCpuClock.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kStage = 120;
constexpr int kSplitItem = 8;  // two more balls
constexpr int kShooterItem = 1;

BrickBreak* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<BrickBreak*>(scene->getChildByTag(BrickBreak::kTag)) : nullptr;
}

// Keeps the scene as busy as the benchmark promises: no ball is lost, ten items fall (coins among
// them, so that labels float up), and there are `balls` balls.
void keepBusy(BrickField& field, int balls) {
    for (Ball& ball : field.ballsForTests())
        if (ball.isLaunch() && ball.position().y < 120 && ball.getVY() < 0) ball.setVY(-ball.getVY());
    const float x = field.paddle().position().x;
    for (int i = static_cast<int>(field.items().size()); i < 10; ++i)
        field.addItemForTests(10 + i % 7, {x - 40 + 10.0f * static_cast<float>(i), 640});
    for (int n = static_cast<int>(field.balls().size()); n < balls; n += 2)
        field.addItemForTests(kSplitItem, field.paddle().position());
}

// The stage from its start to play: the introduction stepped unmeasured, the ball launched.
BrickBreak* startStage(harness::Harness& h) {
    h.runScene(BrickBreak::scene(kStage));
    h.step(250);
    BrickBreak* game = runningGame();
    if (!game || !game->field().isTouchEnabled()) return nullptr;
    engine::KeyDispatcher::instance().keyDown("space");
    engine::KeyDispatcher::instance().keyUp("space");
    game->fieldForTests().addItemForTests(kShooterItem, game->field().paddle().position());
    return game;
}

void BM_BrickScreenFramePlaying(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    harness::Harness h;
    GameStatus::getInstance()->reset();
    engine::seedRandom(120);
    FrameOutput output(640, 960);
    if (!output.renderer()) {
        state.SkipWithError("no software renderer");
        return;
    }
    h.director().setRenderer(output.renderer());
    BrickBreak* game = startStage(h);
    if (!game) {
        state.SkipWithError("play did not start");
        return;
    }
    std::vector<double> ms, cpu;
    std::size_t mostBalls = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (game->isEnding() || runningGame() != game) {
            state.PauseTiming();
            game = startStage(h);
            ++restarts;
            state.ResumeTiming();
            if (!game) break;
        }
        keepBusy(game->fieldForTests(), balls);
        output.pump();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuMilliseconds();
        h.director().stepFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMilliseconds() - cpu0);
        if (runningGame() == game) mostBalls = std::max(mostBalls, game->field().balls().size());
    }
    h.director().setRenderer(nullptr);
    if (!game) {
        state.SkipWithError("the stage did not start again");
        return;
    }
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    output.report(state);
    state.counters["most_balls"] = static_cast<double>(mostBalls);
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_BrickScreenFramePlaying)
    ->ArgNames({"balls"})
    ->Arg(3)
    ->Arg(64)
    ->Arg(256)
    ->Iterations(3000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
