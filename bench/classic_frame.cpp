// One frame of Classic during play: the update (actions, timers, the falling block) and the
// software rendering of the whole screen, with the board two thirds full and the ghost on, in the
// 640 x 960 design window and in one twice as large each way (1280 x 1920: four times the pixels,
// every sprite scaled up). Reported per frame as median and 99th percentile milliseconds and as a
// share of the 16.7 ms budget of one 1/60 s frame (targets: p99 under 12 % at 640 x 960, under
// 25 % at 1280 x 1920), and full screen on a 1920 x 1080 display (the frame scaled to 1080 rows,
// the side bands beside it; target: under 25 %). A second benchmark plays a whole seeded
// game headless to its result and reports the process's peak resident memory (target: under
// 150 MB).
#include "Classic.h"
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "ThreadCpuClock.h"
#include "WindowFit.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>
#include <engine/sdl/SdlRenderer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace {


Classic* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<Classic*>(scene->getChildByTag(Classic::kTag)) : nullptr;
}

double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_ClassicFramePlaying(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // A full-screen output of another shape (0: the window itself): the frame scaled to its
    // height, the bands beside it as wide as the desktop host makes them.
    const int outW = state.range(2) > 0 ? static_cast<int>(state.range(2)) : width;
    const int outH = state.range(3) > 0 ? static_cast<int>(state.range(3)) : height;
    harness::Harness h(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    GameStatus::getInstance()->reset();
    GameStatus::getInstance()->forecastOn = true;
    auto renderer = engine::SdlRenderer::createOffscreen(outW, outH);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const desktop::WindowFit fit = desktop::fitFrame(width, height, outW, outH);
    renderer->setLogicalSize(fit.width, fit.height);
    h.director().setVisibleArea(engine::Rect(static_cast<float>(-fit.left), 0, static_cast<float>(fit.width),
                                             static_cast<float>(fit.height)));
    h.runScene(Classic::scene());
    h.step(294);
    Classic* game = runningGame();
    if (!game || !GameStatus::getInstance()->isBlockActive) {
        state.SkipWithError("play did not start");
        return;
    }
    // Twelve of eighteen rows, each with one gap that no row shares with the next. Two or three
    // landings top such a board out within ten seconds; 480 frames (8 s) stay in play.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 10; ++c)
            if (c != (r * 3) % 10) game->boardForTests().placeCell(c, r, r % 9);
    game->syncBoard();
    h.director().setRenderer(renderer.get());

    std::vector<double> ms, cpu;
    for (auto _ : state) {
        const double cpu0 = threadCpuMilliseconds();
        const auto t0 = std::chrono::steady_clock::now();
        h.director().stepFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMilliseconds() - cpu0);
    }
    h.director().setRenderer(nullptr);
    if (GameStatus::getInstance()->isGameEnded) {
        const std::string why = "the game ended during the measurement (lines left " +
                                std::to_string(game->board().linesLeft()) + ", highest row " +
                                std::to_string(game->board().matrix().highestFilledRow()) + ")";
        state.SkipWithError(why.c_str());
    }
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    state.counters["drawn_cells"] = static_cast<double>(game->board().drawnCells().size());
}
BENCHMARK(BM_ClassicFramePlaying)
    ->ArgNames({"width", "height", "full_w", "full_h"})
    ->Args({640, 960, 0, 0})
    ->Args({1280, 1920, 0, 0})
    ->Args({640, 960, 1920, 1080})
    ->Iterations(480)
    ->Unit(benchmark::kMillisecond);

void BM_ClassicGameHeadlessPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        harness::Harness h;
        GameStatus::getInstance()->reset();
        h.runScene(Classic::scene());
        int frames = 0;
        int lastId = -1;
        while (frames++ < 60 * 60 * 30 &&
               !(GameStatus::getInstance()->isPaused && GameStatus::getInstance()->isGameEnded)) {
            h.step();
            Classic* game = runningGame();
            if (!game || !GameStatus::getInstance()->isBlockActive || game->board().blockCells().empty())
                continue;
            const int id = game->board().blockCells().front().id;
            if (id == lastId) continue;
            lastId = id;
            const std::uint32_t r = engine::random();
            const char* key = r % 2 ? "left" : "right";
            for (std::uint32_t i = 0; i < (r / 2) % 5; ++i) {
                engine::KeyDispatcher::instance().keyDown(key);
                engine::KeyDispatcher::instance().keyUp(key);
            }
            engine::KeyDispatcher::instance().keyDown("space");
        }
        state.counters["frames"] = frames;
        state.counters["score"] = GameStatus::getInstance()->score;
    }
    state.counters["peak_rss_mb"] = peakResidentMb();
}
BENCHMARK(BM_ClassicGameHeadlessPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
