// Hexa frame by frame during play (the update: actions, timers, the chain steps, the explosions;
// the software rendering and presenting: see FrameOutput.h) over 3,000 frames, with the board two
// thirds full (nine of its thirteen rows) and the longest chain this board sets off, three removal
// steps, running again and again. Reported as median, 99th and 99.9th percentile and maximum
// milliseconds and shares of the 16.7 ms budget of one 1/60 s frame, with the CPU time's 99th
// percentile and maximum.
#include "FrameOutput.h"
#include "FrameReport.h"
#include "GameStatus.h"
#include "Harness.h"
#include "Hexa.h"
#include "ThreadCpuClock.h"

#include <engine/Engine.h>
#include <engine/sdl/SdlRenderer.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kStackRows = 9;
// The piece that sets the chain off, and its trigger cells above the stack: row 9 "AA.BB..",
// row 10 "CC.....". Dropped into column 2 it removes row 9's A run, then the B run the fall
// makes, then the C run: three steps, and the stack is as before. Types 5 to 7 are not in the
// stack, so the stack never joins in.
constexpr int kA = 5, kB = 6, kC = 7;
const HexaBoard::Types kTrigger{kA, kB, kC};

Hexa* runningGame() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<Hexa*>(scene->getChildByTag(Hexa::kTag)) : nullptr;
}


// Rows 0 to 8 of types 1 to 4 without a run in any direction: neighbours along a row, a column
// or a diagonal always differ.
void fillStack(HexaBoard& board) {
    for (int r = 0; r < kStackRows; ++r)
        for (int c = 0; c < HexaMatrix::kColumns; ++c) board.placeCell(c, r, (c + 2 * r) % 4 + 1);
}

// With the trigger piece falling in the spawn column: the trigger cells, then the drop.
void setOffChain(Hexa& game) {
    HexaBoard& board = game.boardForTests();
    for (int c : {0, 1}) {
        board.placeCell(c, kStackRows, kA);
        board.placeCell(c, kStackRows + 1, kC);
    }
    for (int c : {3, 4}) board.placeCell(c, kStackRows, kB);
    board.setNextBlockTypes({kTrigger, kTrigger});
    board.blockMoveLeft();
    board.blockFall();
    game.syncBoard();
}

void BM_HexaFramePlayingAChain(benchmark::State& state) {
    harness::Harness h;
    GameStatus::getInstance()->reset();
    GameStatus::getInstance()->forecastOn = true;
    FrameOutput output(640, 960);
    if (!output.renderer()) {
        state.SkipWithError("no software renderer");
        return;
    }
    h.director().setRenderer(output.renderer());
    h.runScene(Hexa::scene());
    Hexa* game = runningGame();
    if (!game) {
        state.SkipWithError("no Hexa layer");
        return;
    }
    game->boardForTests().setNextBlockTypes({kTrigger, kTrigger});
    fillStack(game->boardForTests());
    game->syncBoard();
    h.step(294);
    if (!game->board().pieceActive()) {
        state.SkipWithError("play did not start");
        return;
    }

    std::vector<double> ms, cpu;
    int chains = 0, partial = 0, whole = 0;
    for (auto _ : state) {
        if (game->board().pieceActive() && game->board().pendingStep() == HexaBoard::ChainStep::None) {
            setOffChain(*game);
            ++chains;
        }
        output.pump();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = threadCpuMilliseconds();
        h.director().stepFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMilliseconds() - cpu0);
        partial += !h.director().lastFrameDamage().empty();
        whole += h.director().lastFrameDrawn() && h.director().lastFrameDamage().empty();
    }
    h.director().setRenderer(nullptr);
    if (GameStatus::getInstance()->isGameEnded) state.SkipWithError("the game ended during the measurement");
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    output.report(state);
    state.counters["chains"] = chains;
    state.counters["damaged_frames"] = partial;
    state.counters["whole_frames"] = whole;
    state.counters["drawn_cells"] = static_cast<double>(game->board().drawnCells().size());
    state.counters["removed"] = game->board().totalRemoved();
}
BENCHMARK(BM_HexaFramePlayingAChain)->Iterations(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
