// Per-frame cost of the headless engine core: 2,000 sprites under 50 nodes, 500 running actions
// and 200 interval timers. Reported as microseconds per frame and as a share of the 16.7 ms
// budget of one 1/60 s frame ("budget_pct"; the target is under 2).
#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

using namespace engine;

namespace {

// The timers go to the first kTimers sprites and the actions to others, so kTimers + kActions must
// not exceed kSprites, or the count check in BM_EngineFrameHeadless fails.
constexpr int kContainers = 50, kSprites = 2000, kActions = 500, kTimers = 200;
constexpr double kBudgetSeconds = 1.0 / 60;

// A sprite with a method for the scheduler to call; buildScene picks these out again by
// dynamic_cast to give them their timers.
class Ticker : public Sprite {
public:
    void tick(float dt) { total += dt; }
    float total = 0;
};

// Counts draw calls so the visit pays for the renderer interface as a real backend would.
class CountingRenderer : public Renderer {
public:
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void drawTexture(const Texture&, const Rect& r, const AffineTransform& t, const Color4B& c, bool, bool,
                     BlendMode) override {
        // Reading the transform, rectangle and colour into a sum that is used after the loop keeps
        // their computation from being optimized away.
        sink += t.tx + r.size.width + c.a;
        ++calls;
    }
    void drawTriangles(const Texture&, const std::vector<TexturedVertex>& v, const AffineTransform&,
                       BlendMode) override {
        // Adds vertices, not calls, so the one-call-per-sprite check holds only while sprites
        // arrive through drawTexture.
        calls += v.size();
    }
    void drawSolidRect(const Rect&, const AffineTransform&, const Color4B&, BlendMode) override { ++calls; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    bool beginRenderTarget(Texture&, const Color4B&) override { return false; }
    void endRenderTarget() override {}
    double sink = 0;
    std::size_t calls = 0;
};

// Starts from a reset engine because the benchmark library may run each benchmark function several
// times while it settles the iteration count.
void buildScene() {
    resetEngine();
    auto& d = Director::instance();
    d.setWindowSize({640, 960});
    auto* texture = Texture::createWithPixels(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200));
    auto* scene = Scene::create();
    std::vector<Node*> containers;
    for (int c = 0; c < kContainers; ++c) {
        auto* n = Node::create();
        // Ten columns 64 apart and five rows 190 apart: container 23 sits at (192, 380).
        n->setPosition(float(c % 10) * 64, float(c / 10) * 190);
        scene->addChild(n, c % 3);
        containers.push_back(n);
    }
    for (int i = 0; i < kSprites; ++i) {
        Sprite* s;
        if (i < kTimers) {
            auto* t = autoreleased(new Ticker());
            t->initWithTexture(texture, Rect(0, 0, 16, 16));
            s = t;
        } else {
            s = Sprite::createWithTexture(texture, Rect(0, 0, 16, 16));
        }
        s->setPosition(float(i % 4) * 16, float(i / 4 % 10) * 19);
        s->setRotation(float(i % 7) * 10);
        s->setScale(1 + float(i % 3) * 0.25f);
        // Dealt out in turn, each container gets 40 sprites, 4 of them Tickers.
        containers[std::size_t(i % kContainers)]->addChild(s, i % 5, i);
    }
    d.runWithScene(scene);
    d.stepFrame();  // on stage
    int actions = 0, timers = 0;
    for (Node* c : containers)
        for (Node* child : c->getChildren()) {
            if (auto* t = dynamic_cast<Ticker*>(child); t && timers < kTimers) {
                // A mix of every-frame and interval timers.
                t->schedule(&Ticker::tick, timers % 2 ? 0 : 0.1f * float(1 + timers % 5));
                ++timers;
            } else if (actions < kActions) {
                // The two moves cancel out, so sprites do not drift however long the run, and
                // repeating forever keeps the number of running actions constant.
                child->runAction(RepeatForever::create(Sequence::create(
                    MoveBy::create(0.5f, {10, 0}), EaseSineInOut::create(MoveBy::create(0.5f, {-10, 0})))));
                ++actions;
            }
        }
    // Steps the new actions and timers once outside the timing.
    d.stepFrame();
}

// Steps frames for the benchmark loop and reports the wall time per frame.
void runFrames(benchmark::State& state) {
    auto& d = Director::instance();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) d.stepFrame();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A mean over the whole loop, so single slow frames do not show; 0.0001 s gives 100 us and 0.6
    // % of the budget.
    double perFrame = seconds / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["us_per_frame"] = perFrame * 1e6;
    state.counters["budget_pct"] = perFrame / kBudgetSeconds * 100;
}

void BM_EngineFrameHeadless(benchmark::State& state) {
    buildScene();
    auto& d = Director::instance();
    runFrames(state);
    // Checked after the loop, so an action or timer that was lost along the way also fails the
    // run.
    if (d.getActionManager().totalActions() != std::size_t(kActions) ||
        d.getScheduler().timerCount() != std::size_t(kTimers))
        state.SkipWithError("the scene does not hold the expected actions and timers");
    resetEngine();
}
BENCHMARK(BM_EngineFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWithRendererCalls(benchmark::State& state) {
    buildScene();
    CountingRenderer renderer;
    auto& d = Director::instance();
    // Attached after buildScene, so its two setup frames add nothing to the call count.
    d.setRenderer(&renderer);
    runFrames(state);
    // The division rounds down: over 100 frames, 199,999 calls instead of 200,000 give 1999 and
    // fail.
    if (renderer.calls / std::max<std::size_t>(1, std::size_t(state.iterations())) != std::size_t(kSprites))
        state.SkipWithError("not every sprite was drawn");
    benchmark::DoNotOptimize(renderer.sink);
    // The renderer lives on this function's stack, so the director must let go of it before the
    // return.
    d.setRenderer(nullptr);
    resetEngine();
}
BENCHMARK(BM_EngineFrameWithRendererCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
