// The GLES2 renderer beside the software canvas on the same whole frames: the menu, Classic in
// play (board two thirds full, ghost on) and the brick breaker in play (3 balls, 10 falling items,
// bullets), each at 640 x 960 and 1280 x 1920. The GL renderer draws into a pbuffer of Mesa's
// software GLES2 (llvmpipe, through EGL), the software canvas into SDL's offscreen frame.
//
// Per frame: wall-clock and CPU time, median and 99th percentile. "cpu" is the whole process's CPU
// time (llvmpipe rasterises on threads of its own; glFinish ends every GL frame, so its work is
// counted in the frame that made it); "main_cpu" the calling thread's alone (the update, the
// scene walk, the renderer's batching and GL's command submission). With them: draw calls, blend
// changes, texture binds and vertices per frame, and the update alone (renderer 0: none). The
// floor: one full-window image and nothing else, unblended and blended.
#include "BrickBreak.h"
#include "Classic.h"
#include "EglContext.h"
#include "FrameReport.h"
#include "GameList.h"
#include "GameStatus.h"
#include "Harness.h"
#include "ThreadCpuClock.h"

#include <GLES2/gl2.h>
#include <engine/Engine.h>
#include <engine/Keyboard.h>
#include <engine/gles/GlesRenderer.h>
#include <engine/sdl/SdlRenderer.h>
#include <time.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

enum Kind { kHeadless = 0, kSoftware = 1, kGles = 2 };

double processCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

template <class T>
T* runningLayer(int tag) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
}

void key(const char* name) {
    engine::KeyDispatcher::instance().keyDown(name);
    engine::KeyDispatcher::instance().keyUp(name);
}

// A screen brought to the state measured; `everyFrame` keeps it there. False (and a reason) when
// it could not be reached.
struct Screen {
    std::function<bool(harness::Harness&, std::string&)> enter;
    std::function<void()> everyFrame;
};

Screen menu() {
    return {[](harness::Harness& h, std::string&) {
                h.runScene(GameList::parseStart("menu").row->makeScene(0));
                h.step(60);
                return true;
            },
            {}};
}

Screen classicInPlay() {
    return {[](harness::Harness& h, std::string& why) {
                GameStatus::getInstance()->forecastOn = true;
                h.runScene(Classic::scene());
                h.step(294);
                Classic* game = runningLayer<Classic>(Classic::kTag);
                if (!game || !GameStatus::getInstance()->isBlockActive)
                    return why = "play did not start", false;
                for (int r = 0; r < 12; ++r)
                    for (int c = 0; c < 10; ++c)
                        if (c != (r * 3) % 10) game->boardForTests().placeCell(c, r, r % 9);
                game->syncBoard();
                return true;
            },
            {}};
}

Screen brickInPlay() {
    return {[](harness::Harness& h, std::string& why) {
                engine::seedRandom(120);
                h.runScene(BrickBreak::scene(120));
                h.step(250);
                BrickBreak* game = runningLayer<BrickBreak>(BrickBreak::kTag);
                if (!game || !game->field().isTouchEnabled()) return why = "play did not start", false;
                BrickField& field = game->fieldForTests();
                key("space");
                field.addItemForTests(8, field.paddle().position());  // two more balls
                field.addItemForTests(1, field.paddle().position());  // the shooter
                h.step(2);
                return true;
            },
            [] {
                BrickBreak* game = runningLayer<BrickBreak>(BrickBreak::kTag);
                if (!game) return;
                BrickField& field = game->fieldForTests();
                for (Ball& ball : field.ballsForTests())
                    if (ball.isLaunch() && ball.position().y < 120 && ball.getVY() < 0)
                        ball.setVY(-ball.getVY());
                const float x = field.paddle().position().x;
                for (int i = static_cast<int>(field.items().size()); i < 10; ++i)
                    field.addItemForTests(10 + i % 7, {x - 40 + 10.0f * static_cast<float>(i), 640});
            }};
}

// The floor of any frame: one full-window image, opaque (written unblended) or at 254 of 255
// opacity (blended), and nothing else.
Screen fullWindowImage(std::uint8_t opacity) {
    return {[opacity](harness::Harness& h, std::string&) {
                const int w = static_cast<int>(h.window().width), ht = static_cast<int>(h.window().height);
                std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * ht * 4);
                for (std::size_t i = 0; i < px.size(); i += 4) {
                    const std::size_t p = i / 4;
                    px[i] = static_cast<std::uint8_t>(p % w), px[i + 1] = static_cast<std::uint8_t>(p / w);
                    px[i + 2] = 120, px[i + 3] = 255;
                }
                engine::Scene* scene = engine::Scene::create();
                engine::Sprite* image =
                    engine::Sprite::createWithTexture(engine::Texture::createWithPixels(w, ht, px));
                image->setAnchorPoint(engine::Vec2(0, 0));
                image->setOpacity(opacity);
                scene->addChild(image);
                h.runScene(scene);
                return true;
            },
            {}};
}

void frames(benchmark::State& state, const Screen& screen) {
    const auto kind = static_cast<Kind>(state.range(0));
    const int width = static_cast<int>(state.range(1)), height = static_cast<int>(state.range(2));
    harness::Harness h(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    GameStatus::getInstance()->reset();
    glestest::EglContext context;
    std::unique_ptr<engine::GlesRenderer> gl;
    std::unique_ptr<engine::SdlRenderer> software;
    std::string error;
    if (kind == kGles) {
        if (!context.open(width, height, &error) ||
            !(gl = engine::GlesRenderer::create(width, height, &error))) {
            state.SkipWithError(error.c_str());
            return;
        }
    } else if (kind == kSoftware &&
               !(software = engine::SdlRenderer::createOffscreen(width, height, &error))) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!screen.enter(h, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::Renderer* renderer = gl ? static_cast<engine::Renderer*>(gl.get()) : software.get();
    h.director().setRenderer(renderer);
    for (int i = 0; i < 30; ++i) {  // uploads and first pictures out of the way
        if (screen.everyFrame) screen.everyFrame();
        h.director().stepFrame();
    }
    if (gl) glFinish();

    std::vector<double> ms, cpu, mainCpu;
    engine::GlesRenderer::FrameStats sum;
    for (auto _ : state) {
        if (screen.everyFrame) screen.everyFrame();
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = processCpuMilliseconds(), main0 = threadCpuMilliseconds();
        h.director().stepFrame();
        if (gl) glFinish();
        mainCpu.push_back(threadCpuMilliseconds() - main0);
        cpu.push_back(processCpuMilliseconds() - cpu0);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (gl) {
            const auto& s = gl->lastFrameStats();
            sum.drawCalls += s.drawCalls, sum.blendChanges += s.blendChanges;
            sum.textureBinds += s.textureBinds, sum.vertices += s.vertices;
        }
    }
    h.director().setRenderer(nullptr);
    reportFrameTimes(state, ms);
    reportFrameTimes(state, cpu, "cpu_");
    reportFrameTimes(state, mainCpu, "main_cpu_");
    if (gl && !ms.empty()) {
        const double n = static_cast<double>(ms.size());
        state.counters["draw_calls"] = sum.drawCalls / n;
        state.counters["blend_changes"] = sum.blendChanges / n;
        state.counters["texture_binds"] = sum.textureBinds / n;
        state.counters["vertices"] = static_cast<double>(sum.vertices) / n;
    }
    gl.reset();
    GameStatus::getInstance()->reset();
}

void BM_FullWindowImage(benchmark::State& state) { frames(state, fullWindowImage(255)); }
void BM_FullWindowImageBlended(benchmark::State& state) { frames(state, fullWindowImage(254)); }
void BM_Menu(benchmark::State& state) { frames(state, menu()); }
void BM_ClassicInPlay(benchmark::State& state) { frames(state, classicInPlay()); }
void BM_BrickInPlay(benchmark::State& state) { frames(state, brickInPlay()); }

void sizesAndRenderers(benchmark::internal::Benchmark* b) {
    b->ArgNames({"renderer", "width", "height"});
    for (int kind : {kHeadless, kSoftware, kGles})
        for (auto [w, h] : {std::pair{640, 960}, std::pair{1280, 1920}}) b->Args({kind, w, h});
    b->Iterations(300)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_FullWindowImage)->Apply(sizesAndRenderers);
BENCHMARK(BM_FullWindowImageBlended)->Apply(sizesAndRenderers);
BENCHMARK(BM_Menu)->Apply(sizesAndRenderers);
BENCHMARK(BM_ClassicInPlay)->Apply(sizesAndRenderers);
BENCHMARK(BM_BrickInPlay)->Apply(sizesAndRenderers);

}  // namespace

BENCHMARK_MAIN();
