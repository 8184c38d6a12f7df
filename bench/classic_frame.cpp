// Classic in play, frame by frame (update, software rendering, presenting: see FrameOutput.h),
// over 3,000 frames in the 640 x 960 design window, in one twice as large each way (1280 x 1920:
// four times the pixels, every sprite scaled up), and full screen on a 1920 x 1080 display (the
// frame scaled to 1080 rows, the side bands beside it); each with damage tracking (damage:1, as
// the game runs) and without (damage:0: every changed frame drawn and presented whole). The board is kept half full with its four
// lowest rows complete whenever a block appears, and every block is dropped a second after it
// appears: each landing clears four rows (the combo picture from the second on), a level ends
// every few landings (its banner and strips over the full board) and the next one starts. Reported
// as median, 99th and 99.9th percentile and maximum milliseconds and shares of the 16.7 ms budget
// of one 1/60 s frame (targets: p99 under 3 % at 640 x 960, under 12 % at 1280 x 1920, no frame
// over 50 %). A second benchmark plays a whole seeded game headless to its result and reports the
// process's peak resident memory.
#include "Classic.h"
#include "FrameOutput.h"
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

// The lowest four rows full and the four above them with one gap each (no two alike): the next
// landing clears four rows whatever the block.
void keepFourRowsReady(Classic& game) {
    ClassicBoard& board = game.boardForTests();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c)
            if (!board.matrix().isFilled(c, r) && (r < 4 || c != (r * 3) % 10)) board.placeCell(c, r, r % 9);
    game.syncBoard();
}

void BM_ClassicFramePlaying(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // A full-screen output of another shape (0: the window itself): the frame scaled to its
    // height, the bands beside it as wide as the desktop host makes them.
    const int outW = state.range(2) > 0 ? static_cast<int>(state.range(2)) : width;
    const int outH = state.range(3) > 0 ? static_cast<int>(state.range(3)) : height;
    const bool damage = state.range(4) != 0;  // 0: every changed frame drawn whole, as before
    harness::Harness h(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    GameStatus::getInstance()->reset();
    GameStatus::getInstance()->forecastOn = true;
    GameStatus::getInstance()->level = 8;  // 12 lines a level: three landings
    FrameOutput output(outW, outH);
    h.director().setDamageTracking(damage);
    engine::SdlRenderer* renderer = output.renderer();
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    const desktop::WindowFit fit = desktop::fitFrame(width, height, outW, outH);
    renderer->setLogicalSize(fit.width, fit.height);
    h.director().setVisibleArea(engine::Rect(static_cast<float>(-fit.left), 0, static_cast<float>(fit.width),
                                             static_cast<float>(fit.height)));
    // Drawn from the first frame, as in the game: the pictures it makes once (decoded, scaled)
    // are made during the level's introduction, not measured.
    h.director().setRenderer(renderer);
    h.runScene(Classic::scene());
    h.step(294);
    if (!runningGame() || !GameStatus::getInstance()->isBlockActive) {
        state.SkipWithError("play did not start");
        return;
    }

    std::vector<double> ms, cpu;
    int lastBlock = -1, blockFrames = 0, landings = 0, levels = 0, partial = 0, whole = 0;
    int startLevel = GameStatus::getInstance()->level;
    for (auto _ : state) {
        Classic* game = runningGame();
        if (game && GameStatus::getInstance()->isBlockActive && !game->board().blockCells().empty()) {
            const int id = game->board().blockCells().front().id;
            if (id != lastBlock) {
                lastBlock = id;
                blockFrames = 0;
                keepFourRowsReady(*game);
            } else if (++blockFrames == 60) {
                engine::KeyDispatcher::instance().keyDown("space");
                engine::KeyDispatcher::instance().keyUp("space");
                ++landings;
            }
        }
        output.pump();
        const double cpu0 = threadCpuMilliseconds();
        const auto t0 = std::chrono::steady_clock::now();
        h.director().stepFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(threadCpuMilliseconds() - cpu0);
        partial += !h.director().lastFrameDamage().empty();
        whole += h.director().lastFrameDrawn() && h.director().lastFrameDamage().empty();
    }
    levels = GameStatus::getInstance()->level - startLevel;
    h.director().setRenderer(nullptr);
    if (GameStatus::getInstance()->isGameEnded && !runningGame()) {
        state.SkipWithError("the game left play during the measurement");
        return;
    }
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    output.report(state);
    state.counters["landings"] = landings;
    state.counters["lines"] = GameStatus::getInstance()->lineCount;
    state.counters["levels_cleared"] = levels;
    state.counters["damaged_frames"] = partial;
    state.counters["whole_frames"] = whole;
}
BENCHMARK(BM_ClassicFramePlaying)
    ->ArgNames({"width", "height", "full_w", "full_h", "damage"})
    ->Args({640, 960, 0, 0, 1})
    ->Args({640, 960, 0, 0, 0})
    ->Args({1280, 1920, 0, 0, 1})
    ->Args({1280, 1920, 0, 0, 0})
    ->Args({640, 960, 1920, 1080, 1})
    ->Args({640, 960, 1920, 1080, 0})
    ->Iterations(3000)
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
