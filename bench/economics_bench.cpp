#include "bench/synthetic_results.h"
#include "results/acquisition_valuation.h"
#include "results/battery_economics.h"
#include "results/consumer_economics.h"
#include "results/hub_economics.h"
#include "results/provider_economics.h"
#include "results/series_registry.h"
#include "results/sinker_economics.h"
#include "results/transmission_charges.h"

#include <benchmark/benchmark.h>

namespace {

// The tables are filled once per shape: a fill of the large run takes seconds.
void useRun(benchmark::State& state) {
    static SyntheticRunShape current{0, 0, 0};
    const SyntheticRunShape wanted{static_cast<int>(state.range(0)), 5,
                                   static_cast<int>(state.range(1))};
    if (!(current == wanted)) {
        clearSeriesCatalogues(); // the last shape's series would only crowd the memory
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

void reportPerSeriesInterval(benchmark::State& state, std::size_t series) {
    const auto work = static_cast<double>(series * g_intervals.size());
    state.counters["series"] = static_cast<double>(series);
    state.counters["per_series_interval"] = benchmark::Counter(
        work, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every economics catalogue: the Provider series and the HUB and topology group, which
// rebuilds the valuation, Consumer, B_Storage and Sinker catalogues on its way.
void BM_BuildAllEconomics(benchmark::State& state) {
    useRun(state);
    for (auto _ : state) {
        showProviderEconomicsGraphs(true);
        benchmark::DoNotOptimize(buildHubEconomicsSeries());
        benchmark::ClobberMemory();
    }
    reportPerSeriesInterval(state,
                            g_providerEconomicsSeries.size() + g_acquisitionValuationSeries.size() +
                                g_consumerEconomicsSeries.size() + g_batteryEconomicsSeries.size() +
                                g_sinkerEconomicsSeries.size() + g_hubEconomicsSeries.size());
}

void BM_ComputeAcquisitionValuation(benchmark::State& state) {
    useRun(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(computeAcquisitionValuation());
    }
    state.counters["per_interval"] = benchmark::Counter(
        static_cast<double>(g_intervals.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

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
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildConsumerEconomicsSeries());
    }
    reportPerSeriesInterval(state, g_consumerEconomicsSeries.size());
}

void BM_BuildBatteryEconomics(benchmark::State& state) {
    useRun(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildBatteryEconomicsSeries());
    }
    reportPerSeriesInterval(state, g_batteryEconomicsSeries.size());
}

void BM_BuildSinkerEconomics(benchmark::State& state) {
    useRun(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildSinkerEconomicsSeries());
    }
    reportPerSeriesInterval(state, g_sinkerEconomicsSeries.size());
}

void BM_DeriveProviderEconomics(benchmark::State& state) {
    useRun(state);
    for (auto _ : state) {
        showProviderEconomicsGraphs(true);
        benchmark::ClobberMemory();
    }
    reportPerSeriesInterval(state, g_providerEconomicsSeries.size());
}

// {HUBs, intervals}, grouped by shape so that each is filled once.
#define EZU_ECONOMICS_BENCHMARKS(hubs, intervals)                                                  \
    BENCHMARK(BM_BuildAllEconomics)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);       \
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
