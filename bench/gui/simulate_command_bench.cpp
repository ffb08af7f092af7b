// A 100000-interval run of a small network through the program's simulate command, with its
// progress dialog (offscreen), beside the same run by the engine alone.

#include "app/simulate_command.h"
#include "bench/bench_workspace.h"
#include "engine/configuration_state.h"
#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/simulation_event_log_pdf.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// One HUB whose Provider covers its Consumer, 100000 intervals.
void installSmallNetwork() {
    // Starts from the defaults and replaces the hubs, providers and lines, so nothing of an
    // earlier network is left in them.
    g_configuration = defaultConfiguration();
    g_hubs.assign(1, HubRecord{});
    g_externalProviders.assign(1, ExternalProviderRecord{});
    g_lines.clear();
    // The first letter of the id picks the list: P1 becomes a provider and C1 a consumer, both
    // with a power of 10, so supply equals demand.
    for (const char* id : {"P1", "C1"}) {
        ResourceRecord resource;
        resource.id = id;
        resource.power = 10.0;
        resource.capacity = 10.0;
        resource.linkCapacity = 10.0;
        (id[0] == 'P' ? g_hubs[0].providers : g_hubs[0].consumers).push_back(resource);
    }
    // 20000 / 0.2 gives the 100000 intervals.
    g_duration = 20000.0;
    g_timeStep = 0.2;
}

// Both benchmarks share this body and differ in the one call that is timed, so the gap between
// them is the cost of going through the program.
void runOnce(benchmark::State& state, bool throughTheProgram) {
    const BenchWorkspace workspace;
    // Notices are swallowed, so none can hold up a run.
    installNotifierHook([](NoticeIcon, const std::string&, const std::string&) {});
    installEventLogWriter(writeSimulationEventLogPdf);
    for (auto _ : state) {
        // Clearing the last results and building the network stay outside the measured time.
        state.PauseTiming();
        clearRecordedResults();
        installSmallNetwork();
        state.ResumeTiming();
        const std::string log = throughTheProgram ? runSimulationWithProgress(nullptr) : ezuRun({});
        state.PauseTiming();
        // Success is judged by the flag; the returned text serves as the error message.
        if (!g_resultsValid) {
            state.SkipWithError(log.c_str());
            break;
        }
        state.ResumeTiming();
    }
    // Read before the results are cleared below.
    state.counters["intervals"] = static_cast<double>(g_intervals.size());
    clearRecordedResults();
}

void BM_EngineAlone(benchmark::State& state) {
    runOnce(state, false);
}

void BM_ThroughTheProgram(benchmark::State& state) {
    runOnce(state, true);
}

BENCHMARK(BM_EngineAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ThroughTheProgram)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
