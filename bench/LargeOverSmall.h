#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

// Growth of an operation with its size: the large and the small case timed in
// every iteration of the same run, alternating which goes first, so drift in
// the machine's load touches both alike. `run(large)` does one case and
// returns the time of the part being measured. Reports small_ms, large_ms and
// their "ratio" (large over small); other names for the two cases may be given.
inline void timeLargeOverSmall(benchmark::State& state,
                               const std::function<std::chrono::steady_clock::duration(bool large)>& run,
                               const char* largeName = "large", const char* smallName = "small")
{
    std::chrono::steady_clock::duration small{}, large{};
    bool smallFirst = true;
    for (auto _ : state) {
        if (smallFirst) {
            small += run(false);
            large += run(true);
        } else {
            large += run(true);
            small += run(false);
        }
        smallFirst = !smallFirst;
    }
    const auto ms = [&](std::chrono::steady_clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters[std::string(smallName) + "_ms"] = ms(small);
    state.counters[std::string(largeName) + "_ms"] = ms(large);
    state.counters["ratio"] = std::chrono::duration<double>(large) / std::chrono::duration<double>(small);
}

