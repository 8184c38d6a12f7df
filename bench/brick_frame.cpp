// The brick breaker's frame update alone (the rules, no drawing) in a busy moment: 3 balls in
// flight, a wall of 100 bricks, 10 items falling and 10 bullets flying. The wall is of
// indestructible bricks (one breakable brick sits out of reach) and the population is topped up
// between frames, outside the timing, so every measured frame does the same amount of work.
// Counters: microseconds per frame (median "p50_us", 99th percentile "p99_us") and the 99th
// percentile as a share of the 16.7 ms budget of a 1/60 s frame ("p99_budget_pct"; target < 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BrickField.h"

namespace {

constexpr double kBudgetUs = 1e6 / 60;

std::vector<std::string> hundredBricks() {
    // Rows 1 to 10 full of steel, and the one breakable brick at the top left.
    std::vector<std::string> codes{"000"};
    const char* rows = "123456789A";
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c)
            if (codes.size() < 101) codes.push_back(std::to_string(c) + rows[r] + "9");
    codes.pop_back();
    return codes;
}

struct Population {
    std::uint64_t state = 12345;
    std::uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    // Balls, items and bullets back to 3, 10 and 10, placed below the wall, away from the paddle.
    void topUp(BrickField& field) {
        if (!field.isStarted()) {
            field.startGame();
            field.setTouchEnableTrue();
            field.tapLaunch();
        }
        auto& balls = field.ballsForTests();
        while (balls.size() < 3) {
            balls.push_back(balls.front());
            Ball& b = balls.back();
            b.setLaunchBall([this] { return next(); });
            b.setPosition({100.0f + next() % 440, 120.0f + next() % 250});
        }
        while (field.items().size() < 10) field.addItemForTests(10 + next() % 7, {60.0f + next() % 140, 380});
        while (field.bullets().size() < 10)
            field.addBulletForTests({420.0f + next() % 160, 100.0f + next() % 200});
    }
};

void BM_BrickFrameUpdate(benchmark::State& state) {
    auto pop = std::make_shared<Population>();
    BrickField field(100, hundredBricks(), BrickSizes{}, [pop] { return pop->next(); });
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        state.PauseTiming();
        pop->topUp(field);
        field.takeEvents();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        field.mainScheduler(1.0f / 60);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2], p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["p50_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["p50_budget_pct"] = median / kBudgetUs * 100;
    state.counters["p99_budget_pct"] = p99 / kBudgetUs * 100;
    state.counters["bricks"] = static_cast<double>(field.bricks().size());
}
BENCHMARK(BM_BrickFrameUpdate)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
