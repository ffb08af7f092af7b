#pragma once

// What the benchmarks share: the bytes of the recorded tables, the resident memory of the
// process with its peak reset so that it measures one step, and steps timed from a cleared
// result store (results are kept per run, so a repeated step would only find them).

#include "bench/resident_memory.h"
#include "engine/recorded_results.h"
#include "results/result_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

namespace bench_support {

template <typename Series> std::size_t seriesBytes(const Series& series) {
    return series.capacity() * sizeof(typename Series::value_type);
}

inline std::size_t recordedTableBytes() {
    std::size_t bytes = g_intervals.capacity() * sizeof(IntervalRecord);
    for (const IntervalRecord& r : g_intervals) {
        for (const auto* field :
             {&r.providerPower, &r.demand, &r.unserved, &r.storedEnergy, &r.net, &r.sentAB,
              &r.sentBA, &r.residualSurplus, &r.limitAB, &r.limitBA}) {
            bytes += seriesBytes(*field);
        }
    }
    for (const EntityTrace& t : g_entityTraces) {
        bytes += sizeof(EntityTrace) + seriesBytes(t.power) + seriesBytes(t.soc);
    }
    for (const auto* table :
         {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
          &g_providerUnsoldCompensation, &g_providerUnsoldValue, &g_consumerSettlementPrice}) {
        for (const auto& row : *table) {
            bytes += seriesBytes(row);
        }
    }
    for (const auto* table :
         {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
          &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
          &g_batteryDischargedEnergy}) {
        for (const auto& hub : *table) {
            for (const auto& series : hub) {
                bytes += seriesBytes(series);
            }
        }
    }
    return bytes + seriesBytes(g_procurementFundingBalance);
}

// Runs `step` from a cleared result store in every iteration, the clearing not timed; returns
// the largest peak resident memory a step added.
inline double timedFromClearedStore(benchmark::State& state, const std::function<void()>& step) {
    double peakAdded = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        clearDerivedResults();
        resetPeakResident();
        const double before = residentBytes();
        state.ResumeTiming();
        step();
        benchmark::ClobberMemory();
        state.PauseTiming();
        peakAdded = std::max(peakAdded, peakResidentBytes() - before);
        state.ResumeTiming();
    }
    return peakAdded;
}

// The peak resident memory a step added, the store it left and the recorded tables beside it.
inline void reportMemory(benchmark::State& state, double peakAdded) {
    state.counters["table_MB"] = static_cast<double>(recordedTableBytes()) / 1e6;
    state.counters["peak_added_MB"] = peakAdded / 1e6;
    state.counters["series_MB"] = static_cast<double>(resultStore().heldBytes()) / 1e6;
}

inline void reportPerSeriesInterval(benchmark::State& state, std::size_t series) {
    const auto work = static_cast<double>(series * g_intervals.size());
    state.counters["series"] = static_cast<double>(series);
    state.counters["per_series_interval"] = benchmark::Counter(
        work, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace bench_support
