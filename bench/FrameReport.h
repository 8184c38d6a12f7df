#pragma once
// Frame times as the benchmarks report them: median, 99th and 99.9th percentiles and the maximum
// in milliseconds, and as a share of the 16.7 ms budget of one 1/60 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

inline constexpr double kFrameBudgetMs = 1000.0 / 60;

// The value below which `perThousand` thousandths of the sorted values lie.
inline double percentileOfSorted(const std::vector<double>& sorted, std::size_t perThousand) {
    return sorted[std::min(sorted.size() - 1, sorted.size() * perThousand / 1000)];
}

// "median_ms", "p99_ms", "p999_ms", "max_ms" and each as "…_budget_pct", each name after `prefix`.
inline void reportFrameTimes(benchmark::State& state, std::vector<double> ms,
                             const std::string& prefix = "") {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const std::pair<const char*, double> values[] = {{"median", ms[ms.size() / 2]},
                                                     {"p99", percentileOfSorted(ms, 990)},
                                                     {"p999", percentileOfSorted(ms, 999)},
                                                     {"max", ms.back()}};
    for (const auto& [name, v] : values) {
        state.counters[prefix + name + "_ms"] = v;
        state.counters[prefix + name + "_budget_pct"] = v / kFrameBudgetMs * 100;
    }
    state.counters[prefix + "frames"] = static_cast<double>(ms.size());
}

// "p99_cpu_budget_pct" and "max_cpu_budget_pct": the frames' CPU time leaves out the time other
// processes held the core.
inline void reportCpuP99(benchmark::State& state, std::vector<double> cpu) {
    if (cpu.empty()) return;
    std::sort(cpu.begin(), cpu.end());
    state.counters["p99_cpu_budget_pct"] = percentileOfSorted(cpu, 990) / kFrameBudgetMs * 100;
    state.counters["max_cpu_budget_pct"] = cpu.back() / kFrameBudgetMs * 100;
}
