// Whole frames on the software renderer, offscreen and never presented (every frame drawn in
// full: damage tracking is left out, this measures the pixel loops): update plus drawing of a 640 x 960 scene with an opaque
// full-screen background, 500 sprites of 36 to 64 points, 10 stroked text labels (one changing
// its text every frame) and one particle system of up to 150 particles, into the offscreen frame
// the headless host uses. "Typical": one sprite in 20 spinning and one in 20 half faded (a game
// screen with a few effects running); "Heavy": a third spinning and a sixth faded (SDL's software
// rotation and alpha modulation are its slow paths, so this is the worst case we know).
// Counters (FrameReport.h): milliseconds per frame (median, 99th and 99.9th percentile, maximum)
// and each as a share of the 16.7 ms budget of a 1/60 s frame (targets for the 99th: Typical < 25,
// Heavy < 50); "p99_cpu_budget_pct" is the same for the frame's CPU time, which leaves out the time
// other processes held the core.
// "Sprites/N": the same background and N sprites (100 to 8,000; one in 20 spinning, one in 20 faded,
// no labels or particles) to show how the frame's cost grows with the sprite count: "ns_per_sprite"
// is the median frame's cost above the background-only frame, per sprite; it stays level when the
// cost grows linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "FrameReport.h"
#include "ThreadCpuClock.h"
#include "engine/Engine.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {


// A w x h image with a vertical gradient; `soft` gives it half-transparent edges like a sprite's.
Texture* image(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, bool soft) {
    std::vector<std::uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            p[0] = r;
            p[1] = static_cast<std::uint8_t>(g * y / h);
            p[2] = b;
            p[3] = soft && edge ? 128 : 255;
        }
    return Texture::createWithPixels(w, h, std::move(px));
}

class Spinner : public Layer {
public:
    std::vector<Sprite*> spinning;
    TextLabel* counter = nullptr;
    long frame = 0;
    void update(float dt) override {
        ++frame;
        for (Sprite* s : spinning) s->setRotation(s->getRotation() + 90 * dt);
        if (counter) counter->setString(std::to_string(frame * 10));
    }
};

struct SceneRecipe {
    int sprites = 500;
    int spinEvery = 20, fadeEvery = 20;
    bool labelsAndParticles = true;
};

// The scene of the recipe on the running director; returns its particle system (null without).
ParticleSystem* buildScene(const SceneRecipe& recipe, std::vector<Texture*>& keep) {
    Scene* scene = Scene::create();
    auto* layer = new Spinner();
    layer->init();
    layer->autorelease();
    scene->addChild(layer);
    Sprite* background = Sprite::createWithTexture(image(640, 960, 30, 60, 120, false));
    background->setPosition(320, 480);
    layer->addChild(background, -1);
    Texture* tiles[3] = {image(36, 36, 250, 90, 80, true), image(48, 48, 90, 200, 250, true),
                         image(64, 64, 250, 220, 90, true)};
    for (auto* t : tiles) {
        t->retain();
        keep.push_back(t);
    }
    for (int i = 0; i < recipe.sprites; ++i) {
        Sprite* s = Sprite::createWithTexture(tiles[i % 3]);
        s->setPosition(20.0f + (i * 37) % 600, 20.0f + (i * 53) % 920);
        if (i % recipe.fadeEvery == 1) s->setOpacity(128);
        if (i % recipe.spinEvery == 0) layer->spinning.push_back(s);
        layer->addChild(s);
    }
    ParticleSystem* particles = nullptr;
    if (recipe.labelsAndParticles) {
        const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        for (int i = 0; i < 10; ++i) {
            TextLabel* label =
                TextLabel::create("Score " + std::to_string(i * 1111), font, 32, Size(300, 40));
            label->setPosition(320, 100.0f + i * 80);
            label->enableStroke(Color3B(0, 0, 0), 2);
            layer->addChild(label, 2);
            if (i == 0) layer->counter = label;
        }
        particles = ParticleSystem::createExplosion();
        particles->setDuration(-1);
        particles->setTotalParticles(150);
        particles->setEmissionRate(120);
        particles->setAutoRemoveOnFinish(false);
        particles->setPosVar(Vec2(300, 0));
        particles->setPosition(320, 200);
        layer->addChild(particles, 3);
    }
    layer->scheduleUpdate();
    Director::instance().runWithScene(scene);
    for (int i = 0; i < 120; ++i) Director::instance().stepFrame();  // warm: uploads, full particle count
    return particles;
}

// Milliseconds of each of `count` frames, sorted; their CPU times into *cpu when given.
std::vector<double> timeFrames(benchmark::State* state, int count, std::vector<double>* cpu = nullptr) {
    std::vector<double> ms;
    auto one = [&] {
        const double cpu0 = threadCpuMilliseconds();
        auto start = std::chrono::steady_clock::now();
        Director::instance().stepFrame();
        auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        if (cpu) cpu->push_back(threadCpuMilliseconds() - cpu0);
    };
    if (state)
        for (auto _ : *state) one();
    else
        for (int i = 0; i < count; ++i) one();
    std::sort(ms.begin(), ms.end());
    if (cpu) std::sort(cpu->begin(), cpu->end());
    return ms;
}

double percentile(const std::vector<double>& sorted, double q) {
    return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * (sorted.size() - 1) + 0.5))];
}

void frames(benchmark::State& state, const SceneRecipe& recipe) {
    auto renderer = SdlRenderer::createOffscreen(640, 960);
    Director& director = Director::instance();
    director.setWindowSize(Size(640, 960));
    director.setRenderer(renderer.get());
    seedRandom(1);
    std::vector<Texture*> keep;

    double emptyMs = 0;
    if (!recipe.labelsAndParticles) {
        buildScene(SceneRecipe{0, 20, 20, false}, keep);
        emptyMs = percentile(timeFrames(nullptr, 200), 0.5);
        director.reset();  // forgets the renderer too
        director.setWindowSize(Size(640, 960));
        director.setRenderer(renderer.get());
    }
    ParticleSystem* particles = buildScene(recipe, keep);
    std::vector<double> cpu;
    const std::vector<double> ms = timeFrames(&state, 0, &cpu);
    state.counters["p50_ms"] = percentile(ms, 0.5);
    reportFrameTimes(state, ms);
    reportCpuP99(state, cpu);
    if (particles) state.counters["particles"] = particles->getParticleCount();
    if (!recipe.labelsAndParticles)
        state.counters["ns_per_sprite"] = (percentile(ms, 0.5) - emptyMs) * 1e6 / std::max(1, recipe.sprites);

    for (auto* t : keep) t->release();
    director.setRenderer(nullptr);
    resetEngine();
}
void BM_FrameSoftwareTypical(benchmark::State& state) { frames(state, SceneRecipe{500, 20, 20, true}); }
void BM_FrameSoftwareHeavy(benchmark::State& state) { frames(state, SceneRecipe{500, 3, 6, true}); }
void BM_FrameSoftwareSprites(benchmark::State& state) {
    frames(state, SceneRecipe{static_cast<int>(state.range(0)), 20, 20, false});
}
BENCHMARK(BM_FrameSoftwareTypical)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSoftwareHeavy)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSoftwareSprites)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
