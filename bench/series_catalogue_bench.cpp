#include "bench/synthetic_results.h"
#include "results/series_catalogue.h"
#include "results/series_registry.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// The tables are filled once per shape: a fill of a large run takes seconds.
void useRun(benchmark::State& state) {
    static SyntheticRunShape current{0, 0, 0};
    const SyntheticRunShape wanted{static_cast<int>(state.range(1)), 5,
                                   static_cast<int>(state.range(2))};
    if (!(current == wanted)) {
        clearSeriesCatalogues();
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

// One graph group (range 0: group + 10 for the economics family) per benchmark; the catalogues
// are cleared after each so that only one group's series are held at a time.
void BM_BuildSeriesCatalogue(benchmark::State& state) {
    useRun(state);
    const auto code = static_cast<int>(state.range(0));
    const bool economics = code >= 10;
    const int group = code % 10;
    std::size_t curves = 0;
    std::size_t samples = 0;
    for (auto _ : state) {
        const std::vector<CurveRecord> list = buildSeriesCatalogue(group, economics);
        curves = list.size();
        samples = 0;
        for (const CurveRecord& curve : list) {
            samples += curve.values.size();
        }
        benchmark::DoNotOptimize(list.data());
    }
    clearSeriesCatalogues();
    state.counters["curves"] = static_cast<double>(curves);
    state.counters["per_curve_interval"] = benchmark::Counter(
        static_cast<double>(samples),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void catalogueArgs(benchmark::internal::Benchmark* b, std::int64_t hubs, std::int64_t intervals) {
    for (std::int64_t code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}) {
        b->Args({code, hubs, intervals});
    }
}

BENCHMARK(BM_BuildSeriesCatalogue)
    ->Apply([](benchmark::internal::Benchmark* b) { catalogueArgs(b, 8, 10000); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSeriesCatalogue)
    ->Apply([](benchmark::internal::Benchmark* b) { catalogueArgs(b, 8, 100000); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildSeriesCatalogue)
    ->Apply([](benchmark::internal::Benchmark* b) { catalogueArgs(b, 32, 10000); })
    ->Unit(benchmark::kMillisecond);

} // namespace
