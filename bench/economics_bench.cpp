// The economics of a synthetic completed run: every catalogue built from a cleared result
// store (time and the peak resident memory the build adds over the recorded tables), the same
// request again (the kept result), every value of every economics series read once, and the
// single builders.

#include "bench/bench_support.h"
#include "bench/synthetic_results.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/hub_economics.h"
#include "results/provider_economics.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <benchmark/benchmark.h>

namespace {

using bench_support::reportMemory;
using bench_support::reportPerSeriesInterval;
using bench_support::timedFromClearedStore;

// The tables are filled once per shape: a fill of the large run takes seconds.
void useRun(benchmark::State& state) {
    static SyntheticRunShape current{0, 0, 0};
    const SyntheticRunShape wanted{static_cast<int>(state.range(0)), 5,
                                   static_cast<int>(state.range(1))};
    if (!(current == wanted)) {
        clearDerivedResults(); // the last shape's results would only crowd the memory
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

std::size_t economicsSeriesCount() {
    return g_providerEconomicsSeries.size() + g_acquisitionValuationSeries.size() +
           g_consumerEconomicsSeries.size() + g_batteryEconomicsSeries.size() +
           g_sinkerEconomicsSeries.size() + g_hubEconomicsSeries.size();
}

// Every economics catalogue: the Provider series and the HUB and topology group, which builds
// the valuation, Consumer, B_Storage and Sinker catalogues on its way.
void buildAllEconomics() {
    showProviderEconomicsGraphs(true);
    benchmark::DoNotOptimize(buildHubEconomicsSeries());
}

void BM_BuildAllEconomics(benchmark::State& state) {
    useRun(state);
    const double peakAdded = timedFromClearedStore(state, buildAllEconomics);
    reportPerSeriesInterval(state, economicsSeriesCount());
    reportMemory(state, peakAdded);
}

// The same request once more: the kept results.
void BM_AllEconomicsAgain(benchmark::State& state) {
    useRun(state);
    clearDerivedResults();
    buildAllEconomics();
    for (auto _ : state) {
        buildAllEconomics();
    }
    reportPerSeriesInterval(state, economicsSeriesCount());
}

// Every value of every economics series read once, as a view showing all of them would: what
// the store then holds is every series that is neither a recorded row nor shown elsewhere.
void BM_ReadEveryEconomicsValue(benchmark::State& state) {
    useRun(state);
    const double peakAdded = timedFromClearedStore(state, [] {
        buildAllEconomics();
        double sum = 0.0;
        for (const std::vector<SeriesRecord>* catalogue :
             {&g_providerEconomicsSeries, &g_hubEconomicsSeries}) {
            for (const SeriesRecord& series : *catalogue) {
                const std::span<const double> values = series.power.span();
                sum += values.empty() ? 0.0 : values.back();
            }
        }
        benchmark::DoNotOptimize(sum);
    });
    reportPerSeriesInterval(state, economicsSeriesCount());
    reportMemory(state, peakAdded);
}

void BM_ComputeAcquisitionValuation(benchmark::State& state) {
    useRun(state);
    timedFromClearedStore(state, [] { benchmark::DoNotOptimize(computeAcquisitionValuation()); });
    state.counters["per_interval"] = benchmark::Counter(
        static_cast<double>(g_intervals.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole ledger with its per-entry columns, as allocateTransmissionCharges hands it out.
void BM_AllocateTransmissionCharges(benchmark::State& state) {
    useRun(state);
    std::size_t entries = 0;
    for (auto _ : state) {
        const TransmissionChargeLedger ledger = allocateTransmissionCharges();
        entries = ledger.name.size();
        benchmark::DoNotOptimize(ledger.totalChargeSum);
    }
    reportPerSeriesInterval(state, entries);
}

void BM_BuildConsumerEconomics(benchmark::State& state) {
    useRun(state);
    timedFromClearedStore(state, [] { benchmark::DoNotOptimize(buildConsumerEconomicsSeries()); });
    reportPerSeriesInterval(state, g_consumerEconomicsSeries.size());
}

void BM_BuildBatteryEconomics(benchmark::State& state) {
    useRun(state);
    timedFromClearedStore(state, [] { benchmark::DoNotOptimize(buildBatteryEconomicsSeries()); });
    reportPerSeriesInterval(state, g_batteryEconomicsSeries.size());
}

void BM_BuildSinkerEconomics(benchmark::State& state) {
    useRun(state);
    timedFromClearedStore(state, [] { benchmark::DoNotOptimize(buildSinkerEconomicsSeries()); });
    reportPerSeriesInterval(state, g_sinkerEconomicsSeries.size());
}

void BM_DeriveProviderEconomics(benchmark::State& state) {
    useRun(state);
    timedFromClearedStore(state, [] { showProviderEconomicsGraphs(true); });
    reportPerSeriesInterval(state, g_providerEconomicsSeries.size());
}

// {HUBs, intervals}, grouped by shape so that each is filled once.
#define EZU_ECONOMICS_BENCHMARKS(hubs, intervals)                                                  \
    BENCHMARK(BM_BuildAllEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);       \
    BENCHMARK(BM_AllEconomicsAgain)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);       \
    BENCHMARK(BM_ReadEveryEconomicsValue)                                                          \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_ComputeAcquisitionValuation)                                                      \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(BM_AllocateTransmissionCharges)                                                      \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(BM_BuildConsumerEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);  \
    BENCHMARK(BM_BuildBatteryEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);   \
    BENCHMARK(BM_BuildSinkerEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);    \
    BENCHMARK(BM_DeriveProviderEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond)

EZU_ECONOMICS_BENCHMARKS(8, 10000);
EZU_ECONOMICS_BENCHMARKS(32, 100000);

} // namespace
