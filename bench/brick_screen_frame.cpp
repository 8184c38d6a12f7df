// One whole frame of the brick breaker's screen during play: the frame update of the rules, the
// sprite views, the actions (bursts, fades, coin labels) and the software rendering of the whole
// screen, with 3 balls, a wall of over 100 bricks, 10 falling items and the shooter's bullets in
// flight. Reported per frame as median and 99th percentile milliseconds and as a share of the
// 16.7 ms budget of one 1/60 s frame (target: p99 under 12 %), the 99th percentile of its CPU
// time too.
#include "BrickBreak.h"
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "ThreadCpuClock.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>
#include <engine/sdl/SdlRenderer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kStage = 120;

BrickBreak* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<BrickBreak*>(scene->getChildByTag(BrickBreak::kTag)) : nullptr;
}

// Keeps the scene as busy as the benchmark promises: no ball is lost, ten items fall (coins among
// them, so that labels float up), and the paddle stays a shooter.
void keepBusy(BrickField& field) {
    for (Ball& ball : field.ballsForTests())
        if (ball.isLaunch() && ball.position().y < 120 && ball.getVY() < 0) ball.setVY(-ball.getVY());
    const float x = field.paddle().position().x;
    for (int i = static_cast<int>(field.items().size()); i < 10; ++i)
        field.addItemForTests(10 + i % 7, {x - 40 + 10.0f * static_cast<float>(i), 640});
}

void BM_BrickScreenFramePlaying(benchmark::State& state) {
    harness::Harness h;
    GameStatus::getInstance()->reset();
    engine::seedRandom(120);
    auto renderer = engine::SdlRenderer::createOffscreen(640, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    h.runScene(BrickBreak::scene(kStage));
    h.step(250);
    BrickBreak* game = runningGame();
    if (!game || !game->field().isTouchEnabled()) {
        state.SkipWithError("play did not start");
        return;
    }
    BrickField& field = game->fieldForTests();
    engine::KeyDispatcher::instance().keyDown("space");
    engine::KeyDispatcher::instance().keyUp("space");
    field.addItemForTests(8, field.paddle().position());  // two more balls
    field.addItemForTests(1, field.paddle().position());  // the shooter
    h.step(2);
    h.director().setRenderer(renderer.get());

    std::vector<double> ms, cpu;
    std::size_t bricks = 0;
    for (auto _ : state) {
        keepBusy(field);
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuMilliseconds();
        h.director().stepFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMilliseconds() - cpu0);
        if (game->isEnding()) break;
        bricks = std::max(bricks, static_cast<std::size_t>(field.bricksLeft()));
    }
    h.director().setRenderer(nullptr);
    if (game->isEnding()) {
        state.SkipWithError("the stage ended during the measurement");
        return;
    }
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    state.counters["balls"] = static_cast<double>(field.balls().size());
    state.counters["bullets"] = static_cast<double>(field.bullets().size());
    state.counters["bricks_standing"] = static_cast<double>(bricks);
}
BENCHMARK(BM_BrickScreenFramePlaying)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
