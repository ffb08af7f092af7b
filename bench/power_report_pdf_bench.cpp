#include "bench/bench_workspace.h"
#include "bench/resident_memory.h"
#include "bench/synthetic_results.h"
#include "engine/parallel_parts.h"
#include "reports/power_report_batch.h"
#include "reports/power_report_kind.h"
#include "reports/power_report_writer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The power report files of a synthetic completed run, written with every section (mask 15)
// into a scratch workspace in the temporary folder ($TMPDIR), removed afterwards. Each file is
// removed once measured; the largest, Topology at 32 HUBs x 100000 intervals, takes about
// 4 GB.

namespace {

namespace fs = std::filesystem;

const fs::path kReports = fs::path("Results") / "Power" / "Reports";

// The page count from the page tree near the start of the file (cover included).
double pageCount(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::size_t at = head.find("/Count ");
    return at == std::string::npos ? 0.0 : std::stod(head.substr(at + 7, 12));
}

struct ReportFigures {
    double seconds = 0.0;
    double bytes = 0.0;
    double pages = 0.0;
    bool written = false;
};

// The synthetic run of {HUBs, intervals} with every section chosen, a scratch workspace, and
// the resident memory before any report, from which the peak is counted.
struct ReportBench {
    explicit ReportBench(const benchmark::State& state)
        : installed(useRun(state)), tablesKilobytes(startPeak()) {}

    bool installed; // the run comes before the workspace
    BenchWorkspace workspace;
    double tablesKilobytes;

private:
    static bool useRun(const benchmark::State& state) {
        useSyntheticRun({static_cast<int>(state.range(0)), 5, static_cast<int>(state.range(1))});
        g_reportOptions.power = 15;
        return true;
    }
    static double startPeak() {
        const double kilobytes = bench_support::residentKilobytes("VmRSS");
        bench_support::resetPeakResident();
        return kilobytes;
    }
};

ReportFigures writeReport(unsigned int kind) {
    ReportFigures figures;
    const auto start = std::chrono::steady_clock::now();
    figures.written = runPowerReport(kind, true);
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const fs::path file = kReports / powerReportFileName(static_cast<PowerReportKind>(kind));
    std::error_code ec;
    figures.bytes = static_cast<double>(fs::file_size(file, ec));
    figures.pages = ec ? 0.0 : pageCount(file);
    fs::remove(file, ec); // keeps the disk from filling across iterations
    return figures;
}

// All eight reports one after another, each timed on its own (a report still writes its
// stretches side by side).
void BM_AllEightReports(benchmark::State& state) {
    const ReportBench bench(state);
    if (!bench.workspace.ready()) {
        state.SkipWithError("no scratch workspace");
        return;
    }
    const double tablesKilobytes = bench.tablesKilobytes;
    ReportFigures kinds[kPowerReportKindCount];
    for (auto _ : state) {
        for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
            kinds[kind] = writeReport(kind);
            if (!kinds[kind].written) {
                state.SkipWithError("a report was not written");
            }
        }
    }
    const double peakKilobytes = bench_support::residentKilobytes("VmHWM");
    double othersBytes = 0.0;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        const std::string name = powerReportFileName(static_cast<PowerReportKind>(kind));
        const std::string key = name.substr(0, name.find('_'));
        state.counters[key + "_s"] = kinds[kind].seconds;
        state.counters[key + "_MB"] = kinds[kind].bytes / 1e6;
        state.counters[key + "_pages"] = kinds[kind].pages;
        if (kind != static_cast<unsigned int>(PowerReportKind::Topology)) {
            othersBytes += kinds[kind].bytes;
        }
    }
    state.counters["others_GB"] = othersBytes / 1e9;
    state.counters["tables_MB"] = tablesKilobytes * 1024.0 / 1e6;
    state.counters["peak_MB"] = peakKilobytes * 1024.0 / 1e6;
    state.counters["peak_added_MB"] = (peakKilobytes - tablesKilobytes) * 1024.0 / 1e6;
}

// All eight reports side by side, as Generate All > Power writes them: their seconds together,
// the bytes written and the peak memory.
void BM_AllEightReportsSideBySide(benchmark::State& state) {
    const ReportBench bench(state);
    if (!bench.workspace.ready()) {
        state.SkipWithError("no scratch workspace");
        return;
    }
    const double tablesKilobytes = bench.tablesKilobytes;
    std::vector<unsigned int> kinds;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        kinds.push_back(kind);
    }
    double bytes = 0.0;
    for (auto _ : state) {
        const std::atomic<bool> stop{false};
        PowerReportBatch batch(kinds, stop);
        batch.run(true, {}, workerThreadCount());
        state.PauseTiming();
        bytes = 0.0;
        for (const auto& report : batch.reports()) {
            if (report->state != PowerReportState::Written) {
                state.SkipWithError("a report was not written");
            }
            const fs::path file =
                kReports / powerReportFileName(static_cast<PowerReportKind>(report->kind));
            std::error_code ec;
            bytes += static_cast<double>(fs::file_size(file, ec));
            fs::remove(file, ec);
        }
        state.ResumeTiming();
    }
    const double peakKilobytes = bench_support::residentKilobytes("VmHWM");
    state.counters["written_GB"] = bytes / 1e9;
    state.counters["peak_added_MB"] = (peakKilobytes - tablesKilobytes) * 1024.0 / 1e6;
}

// {HUBs, intervals}
BENCHMARK(BM_AllEightReports)
    ->Args({8, 10000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_AllEightReports)
    ->Args({32, 100000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK(BM_AllEightReportsSideBySide)
    ->Args({8, 10000})
    ->Args({32, 100000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace
