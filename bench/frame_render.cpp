// Whole frames on the software renderer: update plus drawing of a 640 x 960 scene with an opaque
// full-screen background, 500 sprites of 36 to 64 points, 10 stroked text labels (one changing
// its text every frame) and one particle system of up to 150 particles, into the offscreen frame
// the headless host uses. "Typical": one sprite in 20 spinning and one in 20 half faded (a game
// screen with a few effects running); "Heavy": a third spinning and a sixth faded (SDL's software
// rotation and alpha modulation are its slow paths, so this is the worst case we know).
// Counters: milliseconds per frame (median "p50_ms", 99th percentile "p99_ms") and the 99th
// percentile as a share of the 16.7 ms budget of a 1/60 s frame ("p99_budget_pct"; target < 25).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;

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
        counter->setString(std::to_string(frame * 10));
    }
};

void frames(benchmark::State& state, int spinEvery, int fadeEvery) {
    auto renderer = SdlRenderer::createOffscreen(640, 960);
    Director& director = Director::instance();
    director.setWindowSize(Size(640, 960));
    director.setRenderer(renderer.get());
    seedRandom(1);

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
    for (auto* t : tiles) t->retain();
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithTexture(tiles[i % 3]);
        s->setPosition(20.0f + (i * 37) % 600, 20.0f + (i * 53) % 920);
        if (i % fadeEvery == 1) s->setOpacity(128);
        if (i % spinEvery == 0) layer->spinning.push_back(s);
        layer->addChild(s);
    }
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    for (int i = 0; i < 10; ++i) {
        TextLabel* label = TextLabel::create("Score " + std::to_string(i * 1111), font, 32, Size(300, 40));
        label->setPosition(320, 100.0f + i * 80);
        label->enableStroke(Color3B(0, 0, 0), 2);
        layer->addChild(label, 2);
        if (i == 0) layer->counter = label;
    }
    ParticleSystem* particles = ParticleSystem::createExplosion();
    particles->setDuration(-1);
    particles->setTotalParticles(150);
    particles->setEmissionRate(120);
    particles->setAutoRemoveOnFinish(false);
    particles->setPosVar(Vec2(300, 0));
    particles->setPosition(320, 200);
    layer->addChild(particles, 3);
    layer->scheduleUpdate();
    director.runWithScene(scene);
    for (int i = 0; i < 120; ++i) director.stepFrame();  // warm: uploads, full particle count

    std::vector<double> ms;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        director.stepFrame();
        auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<size_t>(q * (ms.size() - 1) + 0.5))];
    };
    state.counters["p50_ms"] = pct(0.5);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["p99_budget_pct"] = pct(0.99) / kBudgetMs * 100;
    state.counters["particles"] = particles->getParticleCount();

    for (auto* t : tiles) t->release();
    director.setRenderer(nullptr);
    resetEngine();
}
void BM_FrameSoftwareTypical(benchmark::State& state) { frames(state, 20, 20); }
void BM_FrameSoftwareHeavy(benchmark::State& state) { frames(state, 3, 6); }
BENCHMARK(BM_FrameSoftwareTypical)->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSoftwareHeavy)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
