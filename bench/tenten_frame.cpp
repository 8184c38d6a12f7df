// One frame of 1010 while a finger drags a piece over a two-thirds-full grid: the touch move,
// the update and the software rendering of the whole screen. Reported per frame as median and
// 99th percentile milliseconds and as a share of the 16.7 ms budget of one 1/60 s frame (target:
// p99 under 12 %). The same figures in the thread's CPU time ("cpu_" counters) leave out the
// time the thread waited for a core, which dominates the wall-clock tail on a loaded machine.
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "ThreadCpuClock.h"
#include "_1010.h"

#include <engine/Engine.h>
#include <engine/sdl/SdlRenderer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {


_1010* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<_1010*>(scene->getChildByTag(_1010::kTag)) : nullptr;
}

void BM_TenTenFrameDragging(benchmark::State& state) {
    harness::Harness h;
    GameStatus::getInstance()->reset();
    auto renderer = engine::SdlRenderer::createOffscreen(640, 960);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    h.runScene(_1010::scene());
    h.step(30);
    _1010* game = runningGame();
    if (!game) {
        state.SkipWithError("no 1010 screen");
        return;
    }
    // 70 of 100 slots: three holes in every row, three in every column, so no line is full.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (c != r % 10 && c != (r + 3) % 10 && c != (r + 7) % 10)
                game->boardForTests().placeCell(c, r, 1 + (c + r) % 8);
    game->syncBoard();
    const TenTenBoard& board = game->board();
    h.touchDownDesign(board.trayPosition(1));
    h.step();
    if (board.selectedIndex() != 1) {
        state.SkipWithError("the piece was not picked up");
        return;
    }
    h.director().setRenderer(renderer.get());

    std::vector<double> ms, cpu;
    int frame = 0;
    for (auto _ : state) {
        // Round and round over the grid, as a hesitating finger does.
        const float a = 0.05f * static_cast<float>(frame++);
        const engine::Vec2 finger{320 + 200 * std::cos(a), 415 + 200 * std::sin(a)};
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMilliseconds();
        h.touchMoveDesign(finger);
        h.director().stepFrame();
        cpu.push_back(threadCpuMilliseconds() - c0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    h.director().setRenderer(nullptr);
    if (board.selectedIndex() != 1) state.SkipWithError("the piece was let go during the measurement");
    reportFrameTimes(state, ms);
    reportFrameTimes(state, cpu, "cpu_");
    state.counters["grid_cells"] = static_cast<double>(board.filledCells().size());
}
BENCHMARK(BM_TenTenFrameDragging)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
