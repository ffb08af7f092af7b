/*
 * Times writing the event log PDF for logs of 1000 and 100000 entries. The global log is filled
 * once before the timed loop and emptied after it, and every write lands in a temporary working
 * folder that goes away with the benchmark.
 */
#include "bench/bench_workspace.h"
#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/recorded_results.h"
#include "reports/simulation_event_log_pdf.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// A long run's log: one event per interval of a 100000-interval run, logged out of order so
// that the sort has work to do.
void fillEventLog(int count) {
    g_eventLog.clear();
    for (int i = 0; i < count; ++i) {
        // With count 1000 the times run 0, 249.75, 0.5, 249.25: even entries climb while odd ones
        // fall.
        const double time = (i % 2 == 0 ? i : count - i) * 0.25;
        logEvent(time, "WARNING",
                 "HUB" + std::to_string(i % 32 + 1) +
                     " unserved demand detected: 3.250 kW after the line to HUB2 reached its "
                     "capacity limit in this interval");
    }
}

void BM_SimulationEventLogPdf(benchmark::State& state) {
    const BenchWorkspace workspace;
    if (!workspace.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    g_configuration = defaultConfiguration();
    fillEventLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(writeSimulationEventLogPdf("Completed", 24));
        // Each iteration starts without the last one's output; the removal is timed too.
        std::filesystem::remove_all(workspace.path() / "Results");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    g_eventLog.clear();
}

} // namespace

BENCHMARK(BM_SimulationEventLogPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
