// What the result views ask for on a synthetic completed run: each catalogue group built from a
// cleared result store and asked for again (the kept list), every group one after another with
// the peak resident memory that adds over the recorded tables, the flow traces and the
// stability selection, first and again.

#include "bench/bench_support.h"
#include "bench/synthetic_results.h"
#include "engine/configuration_state.h"
#include "engine/run_memory_estimate.h"
#include "results/result_access.h"
#include "results/result_store.h"
#include "results/series_catalogue.h"
#include "results/stability_factors.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>

namespace {

using bench_support::reportMemory;
using bench_support::timedFromClearedStore;

// Codes 0 to 8 are the groups of the first family and 10 to 17 those of the economics family,
// seventeen in all. Code 9 is left out, so the list jumps from 8 to 10.
constexpr std::initializer_list<int> kGroupCodes = {0,  1,  2,  3,  4,  5,  6,  7, 8,
                                                    10, 11, 12, 13, 14, 15, 16, 17};

// The tables are filled once per shape: a fill of a large run takes seconds.
void useRun(benchmark::State& state, int hubsArgument, int intervalsArgument) {
    // Static, so the shape outlives one benchmark case and the next case with the same shape skips
    // the fill. The zero shape matches no registered case, which makes the first call fill the
    // tables.
    static SyntheticRunShape current{0, 0, 0};
    // The arguments are positions in the case's Args, not sizes: cases that lead with a group code
    // have HUBs at 1 and intervals at 2, the others at 0 and 1. Five resources of each kind are
    // fixed here.
    const SyntheticRunShape wanted{static_cast<int>(state.range(hubsArgument)), 5,
                                   static_cast<int>(state.range(intervalsArgument))};
    if (!(current == wanted)) {
        // Results derived from the old tables are dropped before those tables are replaced, so
        // none of them can be handed out for the new run.
        clearDerivedResults();
        fillSyntheticRun(wanted);
        current = wanted;
    }
}

// A group code: the group, plus 10 for the economics family.
CurveList catalogueOf(int code) {
    // The last digit picks the group and the tens the family: 13 gives group 3 with the economics
    // flag true, 3 gives group 3 with it false. The scheme has room for ten groups in each family.
    return buildSeriesCatalogue(code % 10, code >= 10);
}

void reportCurves(benchmark::State& state, const CurveList& list) {
    state.counters["curves"] = static_cast<double>(list.size());
}

// Range 0: group code, 1: HUBs, 2: intervals.
void BM_BuildSeriesCatalogue(benchmark::State& state) {
    useRun(state, 1, 2);
    const auto code = static_cast<int>(state.range(0));
    // Declared outside the timed lambda so that the list of the last pass is still there for the
    // curve count.
    CurveList list;
    timedFromClearedStore(state, [&] { list = catalogueOf(code); });
    reportCurves(state, list);
}

// The counterpart of the build benchmark: the store is cleared and filled once before the loop, so
// the timed calls ask for a group that has already been built.
void BM_SeriesCatalogueAgain(benchmark::State& state) {
    useRun(state, 1, 2);
    const auto code = static_cast<int>(state.range(0));
    clearDerivedResults();
    // This first build must stay ahead of the loop; inside it, the cost of building would be mixed
    // into the time of asking again.
    CurveList list = catalogueOf(code);
    for (auto _ : state) {
        list = catalogueOf(code);
        benchmark::DoNotOptimize(list.items().data());
    }
    reportCurves(state, list);
}

// Every group of both families in turn, all kept, as a user opening them one after another.
void BM_EveryCatalogueGroupInTurn(benchmark::State& state) {
    useRun(state, 0, 1);
    std::size_t curves = 0;
    const double peakAdded = timedFromClearedStore(state, [&curves] {
        // Starts from zero on each pass, so the counter shows the curves of one pass through the
        // groups however many passes are run.
        curves = 0;
        for (int code : kGroupCodes) {
            // The returned list is a temporary that is gone after its size is taken; what adds up
            // over the loop is what the result store keeps.
            curves += catalogueOf(code).size();
        }
    });
    state.counters["curves"] = static_cast<double>(curves);
    reportMemory(state, peakAdded);
}

// Every value of every group read, the stability selection and the flow traces too: the most a
// session's views leave in the store, beside what the run's memory estimate reserves for it.
void BM_EveryValueOfEveryGroupRead(benchmark::State& state) {
    useRun(state, 0, 1);
    const double peakAdded = timedFromClearedStore(state, [] {
        for (int code : kGroupCodes) {
            // The list returned by value lives until the inner loop ends, so the curve references
            // stay good for the whole body.
            for (const CurveRecord& curve : catalogueOf(code)) {
                // Asking for the span is the read being measured. Handing its pointer to
                // DoNotOptimize keeps the compiler from dropping the call as unused.
                benchmark::DoNotOptimize(curve.values.span().data());
            }
        }
        // With all 32 bits set, no group of the selection is left out, whichever bits are in use.
        for (const CurveRecord& curve : selectStabilitySeries(0xFFFFFFFFu)) {
            benchmark::DoNotOptimize(curve.values.span().data());
        }
        for (const FlowTrace& trace : getFlowTraces()) {
            benchmark::DoNotOptimize(trace.power.span().data());
            benchmark::DoNotOptimize(trace.soc.span().data());
            benchmark::DoNotOptimize(trace.unitPrice.span().data());
        }
    });
    const auto intervals = static_cast<int>(state.range(1));
    // Held bytes and estimate are both divided by 1e9, so the two counters compare directly:
    // 2,500,000,000 bytes show as 2.5.
    state.counters["held_GB"] = static_cast<double>(resultStore().heldBytes()) / 1e9;
    // The estimate reads g_configuration, which the synthetic fill has replaced, so it describes
    // the same network as the tables just read.
    state.counters["estimate_GB"] =
        static_cast<double>(estimateRunMemory(g_configuration, intervals).derivedResults) / 1e9;
    reportMemory(state, peakAdded);
}

void BM_GetFlowTraces(benchmark::State& state) {
    useRun(state, 0, 1);
    const double peakAdded =
        timedFromClearedStore(state, [] { benchmark::DoNotOptimize(getFlowTraces().size()); });
    reportMemory(state, peakAdded);
}

void BM_GetFlowTracesAgain(benchmark::State& state) {
    useRun(state, 0, 1);
    clearDerivedResults();
    // The result is dropped on purpose: the call only puts the traces in the store before timing
    // starts.
    getFlowTraces();
    for (auto _ : state) {
        benchmark::DoNotOptimize(getFlowTraces().size());
    }
}

// Range 2: the group mask.
void BM_SelectStabilitySeries(benchmark::State& state) {
    useRun(state, 0, 1);
    // The mask has one bit per group: 8 (binary 1000) asks for the fourth alone, 15 (binary 1111)
    // for the first four together.
    const auto mask = static_cast<std::uint32_t>(state.range(2));
    timedFromClearedStore(state,
                          [mask] { benchmark::DoNotOptimize(selectStabilitySeries(mask).size()); });
}

void BM_SelectStabilitySeriesAgain(benchmark::State& state) {
    useRun(state, 0, 1);
    const auto mask = static_cast<std::uint32_t>(state.range(2));
    clearDerivedResults();
    // Primed with the same mask as the timed calls, so that the loop repeats a request already
    // answered.
    selectStabilitySeries(mask);
    for (auto _ : state) {
        benchmark::DoNotOptimize(selectStabilitySeries(mask).size());
    }
}

// Adds one case per group code. The order code, HUBs, intervals is what the two catalogue
// benchmarks read by position, so a change here must be made in their useRun and range calls too.
void catalogueArgs(benchmark::internal::Benchmark* b, std::int64_t hubs, std::int64_t intervals) {
    for (std::int64_t code : kGroupCodes) {
        b->Args({code, hubs, intervals});
    }
}

// The lambdas capture nothing, as Apply takes a plain function pointer; hubs and intervals reach
// them as text pasted in by the macro, so they must be constants. The last registration has no
// semicolon because the line using the macro supplies it.
#define EZU_CATALOGUE_BENCHMARKS(hubs, intervals)                                                  \
    BENCHMARK(BM_BuildSeriesCatalogue)                                                             \
        ->Apply([](benchmark::internal::Benchmark* b) { catalogueArgs(b, hubs, intervals); })      \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(BM_SeriesCatalogueAgain)                                                             \
        ->Apply([](benchmark::internal::Benchmark* b) { catalogueArgs(b, hubs, intervals); })      \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(BM_EveryCatalogueGroupInTurn)                                                        \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_EveryValueOfEveryGroupRead)                                                       \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_GetFlowTraces)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);           \
    BENCHMARK(BM_GetFlowTracesAgain)->Args({hubs, intervals})->Unit(benchmark::kMillisecond);      \
    BENCHMARK(BM_SelectStabilitySeries)                                                            \
        ->Args({hubs, intervals, 8})                                                               \
        ->Args({hubs, intervals, 15})                                                              \
        ->Unit(benchmark::kMillisecond);                                                           \
    BENCHMARK(BM_SelectStabilitySeriesAgain)                                                       \
        ->Args({hubs, intervals, 8})                                                               \
        ->Args({hubs, intervals, 15})                                                              \
        ->Unit(benchmark::kMillisecond)

// Cases run in the order they are registered, so keeping each shape's cases together costs one
// fill per shape. Alternating the shapes would refill the tables at every switch.
EZU_CATALOGUE_BENCHMARKS(8, 10000);
EZU_CATALOGUE_BENCHMARKS(32, 100000);

} // namespace
