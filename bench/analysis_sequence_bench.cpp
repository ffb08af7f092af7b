// The largest run from start to end as a user's session takes it, one step after another in
// one process: the run through ezuRun (admitted by the memory estimate against the room there
// is), then the key metrics, every value of every graph group of both families, the stability
// selection, the flow traces and interval snapshots, both audits with their summaries, the
// stability report and all eight power reports. Reports the estimate, the room that admitted
// it and the process's peak resident memory after each step; run it inside a memory group with
// scripts/memory_group_run.sh to see that the program is never killed.
//
// EZU_SEQUENCE_SKIP_REPORTS=1 leaves out the power reports (their files take gigabytes).

#include "bench/bench_support.h"
#include "bench/bench_workspace.h"
#include "bench/generated_network.h"
#include "bench/session_hooks.h"
#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/run_memory_estimate.h"
#include "engine/run_status.h"
#include "engine/simulation_run.h"
#include "engine/stability_report_hook.h"
#include "reports/power_report_kind.h"
#include "reports/power_report_writer.h"
#include "reports/simulation_event_log_pdf.h"
#include "reports/stability_report.h"
#include "results/economic_audit_rows.h"
#include "results/energy_audit_rows.h"
#include "results/key_metrics.h"
#include "results/result_access.h"
#include "results/result_store.h"
#include "results/series_catalogue.h"
#include "results/stability_factors.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using bench_support::peakResidentBytes;

double gigabytes(double bytes) {
    return bytes / 1e9;
}

// One step: its seconds and the process's peak resident memory afterwards, on stderr and as
// counters.
template <typename Step> void step(benchmark::State& state, const char* name, const Step& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double peak = peakResidentBytes();
    std::fprintf(stderr, "%-24s %8.1f s  peak %6.2f GB  store %6.2f GB\n", name, seconds,
                 gigabytes(peak), gigabytes(static_cast<double>(resultStore().heldBytes())));
    state.counters[std::string(name) + "_s"] = seconds;
}

void readEveryValue(const CurveList& curves) {
    for (const CurveRecord& curve : curves) {
        benchmark::DoNotOptimize(curve.values.span().data());
    }
}

// Range: HUBs, intervals, resources of each kind.
void BM_RunAndAnalyseInTurn(benchmark::State& state) {
    const int hubs = static_cast<int>(state.range(0));
    const int intervals = static_cast<int>(state.range(1));
    const int resources = static_cast<int>(state.range(2));
    const BenchWorkspace workspace;
    installSessionHooks();
    for (auto _ : state) {
        generated_network::installNetwork(hubs, intervals,
                                          generated_network::Topology::RingWithChords, resources);
        const RunMemoryEstimate estimate = estimateRunMemory(g_configuration, intervals);
        const double needed = static_cast<double>(estimate.total() + kProgramMemoryReserve);
        const double available = static_cast<double>(availableMemoryBytes());
        std::fprintf(stderr,
                     "estimate %.2f GB (tables %.2f, log %.2f, run %.2f, analysis %.2f), "
                     "needed with reserve %.2f GB, available %.2f GB\n",
                     gigabytes(static_cast<double>(estimate.total())),
                     gigabytes(static_cast<double>(estimate.recordedTables)),
                     gigabytes(static_cast<double>(estimate.eventLog)),
                     gigabytes(static_cast<double>(estimate.runWorkingSet)),
                     gigabytes(static_cast<double>(estimate.derivedResults)), gigabytes(needed),
                     gigabytes(available));
        std::string text;
        step(state, "run", [&] { text = ezuRun({}); });
        if (!g_resultsValid) {
            state.SkipWithError(text.substr(0, 300).c_str());
            break;
        }
        step(state, "key metrics", [] { benchmark::DoNotOptimize(collectKeyMetrics().size()); });
        step(state, "every graph group", [] {
            for (bool economics : {false, true}) {
                for (int group = 0; group <= 8; ++group) {
                    readEveryValue(buildSeriesCatalogue(group, economics));
                }
            }
        });
        step(state, "stability selection",
             [] { readEveryValue(selectStabilitySeries(0xFFFFFFFFu)); });
        step(state, "flow traces", [] {
            for (const FlowTrace& trace : getFlowTraces()) {
                benchmark::DoNotOptimize(trace.power.span().data());
                benchmark::DoNotOptimize(trace.unitPrice.span().data());
            }
            benchmark::DoNotOptimize(getIntervalSnapshots().size());
        });
        step(state, "energy audit", [] {
            const auto rows = recordedEnergyAudit();
            for (int scope = -1; scope < static_cast<int>(g_hubs.size()); ++scope) {
                benchmark::DoNotOptimize(rows->violations(scope, 1e-6).hubIntervals);
            }
        });
        step(state, "economic audit", [] {
            const auto rows = recordedEconomicAudit();
            benchmark::DoNotOptimize(rows->violations(1e-6));
        });
        step(state, "stability report", [] { benchmark::DoNotOptimize(ezuStabilityReport()); });
        if (std::getenv("EZU_SEQUENCE_SKIP_REPORTS") == nullptr) {
            for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
                const std::string name =
                    "report " + std::string(powerReportFileName(static_cast<PowerReportKind>(kind)))
                                    .substr(0, 12);
                step(state, name.c_str(), [kind] {
                    runPowerReport(kind, true);
                    std::error_code ec;
                    std::filesystem::remove_all("Results/Power", ec); // keeps the disk free
                });
            }
        }
        const double peak = peakResidentBytes();
        state.counters["estimate_GB"] = gigabytes(static_cast<double>(estimate.total()));
        state.counters["needed_GB"] = gigabytes(needed);
        state.counters["available_GB"] = gigabytes(available);
        state.counters["peak_GB"] = gigabytes(peak);
        state.counters["needed_over_peak"] = needed / peak;
    }
    installNotifierHook(nullptr);
}

} // namespace

BENCHMARK(BM_RunAndAnalyseInTurn)
    ->Args({32, 100000, 5})
    ->Args({4, 2000, 2})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
