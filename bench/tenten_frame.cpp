// 1010 frame by frame (touch, update, software rendering and presenting: see FrameOutput.h),
// over 3,000 frames each: a finger dragging a piece over a two-thirds-full grid, and the worst
// clear a player can make, a diagonal piece dropped into a grid full but for its three slots
// (three rows and three columns at once, 51 cells), again and again. Reported as median, 99th and
// 99.9th percentile and maximum milliseconds and shares of the 16.7 ms budget of one 1/60 s
// frame; the same in the thread's CPU time ("cpu_" counters) leave out the time the thread waited
// for a core, which dominates the wall-clock tail on a loaded machine.
#include "FrameOutput.h"
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "TblockShapes.h"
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

// A new 1010 game drawn into `output`, 30 frames in; null, with the benchmark skipped, when there
// is no renderer or no screen.
_1010* startGame(benchmark::State& state, harness::Harness& h, FrameOutput& output) {
    GameStatus::getInstance()->reset();
    if (!output.renderer()) {
        state.SkipWithError("no software renderer");
        return nullptr;
    }
    h.director().setRenderer(output.renderer());
    h.runScene(_1010::scene());
    h.step(30);
    _1010* game = runningGame();
    if (!game) state.SkipWithError("no 1010 screen");
    return game;
}

void BM_TenTenFrameDragging(benchmark::State& state) {
    harness::Harness h;
    FrameOutput output(640, 960);
    _1010* game = startGame(state, h, output);
    if (!game) return;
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

    std::vector<double> ms, cpu;
    int frame = 0;
    for (auto _ : state) {
        // Round and round over the grid, as a hesitating finger does.
        const float a = 0.05f * static_cast<float>(frame++);
        const engine::Vec2 finger{320 + 200 * std::cos(a), 415 + 200 * std::sin(a)};
        output.pump();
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
    output.report(state);
    state.counters["grid_cells"] = static_cast<double>(board.filledCells().size());
}
BENCHMARK(BM_TenTenFrameDragging)->Iterations(3000)->Unit(benchmark::kMillisecond);

// A kind of three cells on three rows and three columns.
int diagonalKind() {
    for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
        const auto steps = TblockShapes::footprint(kind);
        if (steps.size() == 3 && steps[0].dx != steps[1].dx && steps[1].dx != steps[2].dx &&
            steps[0].dx != steps[2].dx && steps[0].dy != steps[1].dy && steps[1].dy != steps[2].dy &&
            steps[0].dy != steps[2].dy)
            return kind;
    }
    return -1;
}

// Fills the grid but for the diagonal's slots at anchor (4, 4), and drops it there.
bool dropDiagonal(_1010& game, int kind) {
    TenTenBoard& board = game.boardForTests();
    const auto steps = TblockShapes::footprint(kind);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            const bool hole = std::any_of(steps.begin(), steps.end(),
                                          [&](const GridStep& s) { return 4 + s.dx == c && 4 + s.dy == r; });
            if (!hole && !board.isFilled(c, r)) board.placeCell(c, r, 1 + (c + r) % 8);
        }
    board.setTray({kind, kind, kind});
    if (!board.pick(0, board.centreForAnchor(kind, 4, 4))) return false;
    board.drop();
    game.syncBoard();
    return board.clearing();
}

void BM_TenTenFrameClearingSixLines(benchmark::State& state) {
    harness::Harness h;
    FrameOutput output(640, 960);
    _1010* game = startGame(state, h, output);
    if (!game) return;
    const int kind = diagonalKind();
    if (kind < 0) {
        state.SkipWithError("no diagonal piece");
        return;
    }
    std::vector<double> ms, cpu;
    int clears = 0, idle = 0;
    for (auto _ : state) {
        // A new drop once the last clear is over and the screen has shown its result a moment.
        if (!game->board().clearing() && ++idle > 20) {
            idle = 0;
            if (!dropDiagonal(*game, kind)) break;
            ++clears;
        }
        output.pump();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuMilliseconds();
        h.director().stepFrame();
        cpu.push_back(threadCpuMilliseconds() - c0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    h.director().setRenderer(nullptr);
    if (runningGame() != game || game->board().finished()) {
        state.SkipWithError("the game ended during the measurement");
        return;
    }
    reportFrameTimes(state, ms);
    reportFrameTimes(state, cpu, "cpu_");
    output.report(state);
    state.counters["clears"] = clears;
}
BENCHMARK(BM_TenTenFrameClearingSixLines)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
