#pragma once
// Frame times as the benchmarks report them: median and 99th percentile in milliseconds and as
// a share of the 16.7 ms budget of one 1/60 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

inline constexpr double kFrameBudgetMs = 1000.0 / 60;

inline double percentileOfSorted(const std::vector<double>& sorted, std::size_t perHundred) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * perHundred / 100)];
}

// "median_ms", "p99_ms", "median_budget_pct", "p99_budget_pct", each name after `prefix`.
inline void reportFrameTimes(benchmark::State& state, std::vector<double> ms,
                             const std::string& prefix = "") {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const double p99 = percentileOfSorted(ms, 99);
    state.counters[prefix + "median_ms"] = median;
    state.counters[prefix + "p99_ms"] = p99;
    state.counters[prefix + "median_budget_pct"] = median / kFrameBudgetMs * 100;
    state.counters[prefix + "p99_budget_pct"] = p99 / kFrameBudgetMs * 100;
}

// "p99_cpu_budget_pct": the frames' CPU time leaves out the time other processes held the core.
inline void reportCpuP99(benchmark::State& state, std::vector<double> cpu) {
    if (cpu.empty()) return;
    std::sort(cpu.begin(), cpu.end());
    state.counters["p99_cpu_budget_pct"] = percentileOfSorted(cpu, 99) / kFrameBudgetMs * 100;
}
