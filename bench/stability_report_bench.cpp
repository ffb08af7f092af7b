/*
 * Times writeStabilityReport on a synthetic run that is filled before the timed loop. Each pass
 * gathers the report's messages through g_messageSink, takes the size of the PDF and removes the
 * Results folder, so the next pass writes it anew. The messages of the last pass decide whether
 * the case counts as failed.
 */
#include "bench/bench_workspace.h"
#include "bench/synthetic_results.h"
#include "engine/message_routing.h"
#include "reports/stability_report.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

// The whole statistical stability report of a synthetic run (factors rebuilt, statistics of
// every factor, all pages, the file) into a fresh workspace. 32 HUBs: 40 lines, 83 factors.
void BM_StabilityReport(benchmark::State& state) {
    const BenchWorkspace workspace;
    if (!workspace.ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    fillSyntheticRun({static_cast<int>(state.range(0)), 5, static_cast<int>(state.range(1))});
    std::string messages;
    g_messageSink = [&messages](const std::string& text) { messages += text + "\n"; };
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        messages.clear();
        writeStabilityReport();
        const std::filesystem::path file = "Results/Stability/Stability_Report.pdf";
        bytes = std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0;
        std::filesystem::remove_all("Results");
    }
    // The sink holds a reference to the local messages string, so it is removed before the
    // function ends.
    g_messageSink = nullptr;
    if (messages.find("Stability PDF saved to ") == std::string::npos) {
        state.SkipWithError(messages.c_str());
    }
    // Three factors plus two per line: 8 HUBs have 10 lines, which gives 23.
    state.counters["factors"] = static_cast<double>(3 + 2 * g_lines.size());
    state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
    clearSeriesCatalogues();
    clearRecordedResults();
}

} // namespace

BENCHMARK(BM_StabilityReport)
    ->Args({8, 10000})
    ->Args({32, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
