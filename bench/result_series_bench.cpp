/*
 * Times the building of the derived power series and stability factors from a synthetic run held
 * in global tables. Each benchmark first has the tables filled for its shape, then passes its
 * builders to the shared timing helper. Once that helper returns, the series are counted from the
 * global stores, and the count goes into the per-series-interval figure.
 */
#include "bench/bench_support.h"
#include "bench/synthetic_results.h"
#include "results/power_series.h"
#include "results/series_registry.h"
#include "results/stability_factors.h"

#include <benchmark/benchmark.h>

namespace {

// The tables are filled once per shape: a fill of the large run takes seconds.
void useRun(int hubs, int intervals) {
    // Kept across calls, since the library may enter a benchmark function several times while it
    // settles on an iteration count. The zero shape differs from the registered ones, so the first
    // call fills the tables.
    static SyntheticRunShape current{0, 0, 0};
    const SyntheticRunShape wanted{hubs, 5, intervals};
    if (!(current == wanted)) {
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

std::size_t builtSeriesCount() {
    return g_hubBalanceSeries.size() + g_linePowerSeries.size() + g_resourcePowerSeries.size() +
           g_stabilitySeries.size();
}

using bench_support::reportPerSeriesInterval;
using bench_support::timedFromClearedStore;

void BM_BuildAllSeries(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    timedFromClearedStore(state, [] {
        buildHubBalanceSeries();
        buildLineSentSeries();
        buildPowerColumnSeries();
        computeStabilityFactors();
    });
    reportPerSeriesInterval(state, builtSeriesCount());
}

void BM_BuildPowerSeries(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    timedFromClearedStore(state, [] {
        buildHubBalanceSeries();
        buildLineSentSeries();
        buildPowerColumnSeries();
    });
    reportPerSeriesInterval(state, g_hubBalanceSeries.size() + g_linePowerSeries.size() +
                                       g_resourcePowerSeries.size());
}

void BM_ComputeStabilityFactors(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Runs without the three power builders, so the figure covers the stability factors alone.
    timedFromClearedStore(state, computeStabilityFactors);
    reportPerSeriesInterval(state, g_stabilitySeries.size());
}

// {HUBs, intervals}, grouped by shape so that each is filled once.
BENCHMARK(BM_BuildAllSeries)->Args({8, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPowerSeries)->Args({8, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeStabilityFactors)->Args({8, 10000})->Unit(benchmark::kMillisecond);
// The shape changes here, so this entry refills the tables and the next two reuse them.
BENCHMARK(BM_BuildAllSeries)->Args({32, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPowerSeries)->Args({32, 100000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeStabilityFactors)->Args({32, 100000})->Unit(benchmark::kMillisecond);

} // namespace
