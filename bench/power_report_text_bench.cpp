#include "bench/resident_memory.h"
#include "bench/synthetic_results.h"
#include "engine/freed_memory.h"
#include "reports/entity_name_annotation.h"
#include "reports/power_report_kind.h"
#include "reports/power_report_pages.h"
#include "reports/report_line_classifier.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

void useRun(int hubs, int intervals) {
    useSyntheticRun({hubs, 5, intervals});
}

// Frees the recorded tables that no report text reads (settlement and battery accounts), so
// that the resident memory is that of the texts' inputs and the texts.
void releaseTablesNoTextReads() {
    for (EntitySeriesTable* table :
         {&g_providerSoldPower, &g_providerSettlementPrice, &g_providerUnsoldCompensation,
          &g_providerUnsoldValue, &g_consumerSettlementPrice}) {
        EntitySeriesTable().swap(*table);
    }
    for (BatterySeriesTable* table :
         {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
          &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
          &g_batteryDischargedEnergy}) {
        BatterySeriesTable().swap(*table);
    }
    std::vector<double>().swap(g_procurementFundingBalance);
    returnFreedMemory();
}

// The lines the layout draws as ruled rows (two or more "|").
std::size_t ruledRows(const std::string& text) {
    std::size_t rows = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        rows += std::count(text.begin() + static_cast<std::ptrdiff_t>(start),
                           text.begin() + static_cast<std::ptrdiff_t>(end), '|') >= 2
                    ? 1
                    : 0;
        start = end + 1;
    }
    return rows;
}

// The eight texts one after another, as a batch of reports builds them; each text is dropped
// before the next one is built. tables_MB is the resident memory of the texts' inputs before,
// peak_MB the highest resident memory while the texts are built.
void BM_AllEightTexts(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    releaseTablesNoTextReads();
    g_plainEntityLabels = true;
    const double tablesKilobytes = bench_support::residentKilobytes("VmRSS");
    double textBytes = 0.0;
    double largestText = 0.0;
    bench_support::resetPeakResident();
    for (auto _ : state) {
        textBytes = 0.0;
        for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
            const std::string text = powerReportText(static_cast<PowerReportKind>(kind));
            benchmark::DoNotOptimize(text.data());
            textBytes += static_cast<double>(text.size());
            largestText = std::max(largestText, static_cast<double>(text.size()));
            returnFreedMemory(); // as the batch does after each report
        }
    }
    const double peakKilobytes = bench_support::residentKilobytes("VmHWM");
    g_plainEntityLabels = false;
    state.counters["text_MB"] = textBytes / 1e6;
    state.counters["largest_text_MB"] = largestText / 1e6;
    state.counters["tables_MB"] = tablesKilobytes * 1024.0 / 1e6;
    state.counters["peak_MB"] = peakKilobytes * 1024.0 / 1e6;
    state.counters["peak_added_MB"] = (peakKilobytes - tablesKilobytes) * 1024.0 / 1e6;
}

// One text per run, for the cost of each builder.
void BM_OneText(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    g_plainEntityLabels = true;
    const auto kind = static_cast<PowerReportKind>(state.range(2));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = powerReportText(kind);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    g_plainEntityLabels = false;
    state.SetLabel(powerReportFileName(kind));
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}

// Text pages of all eight texts; finished pages are counted and dropped, as a writer that
// passes them on would do.
void BM_LayoutAllEightTexts(benchmark::State& state) {
    useRun(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    g_plainEntityLabels = true;
    std::vector<std::string> texts;
    std::size_t rows = 0;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        texts.push_back(powerReportText(static_cast<PowerReportKind>(kind)));
        rows += ruledRows(texts.back());
    }
    g_plainEntityLabels = false;
    double pages = 0.0;
    double pageBytes = 0.0;
    for (auto _ : state) {
        pages = 0.0;
        pageBytes = 0.0;
        for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
            PowerReportLayout layout;
            layout.kind = static_cast<PowerReportKind>(kind);
            layout.pageSink = [&](PdfPage&& page) {
                pages += 1.0;
                pageBytes += static_cast<double>(page.size());
            };
            startPowerReportPage(layout);
            layoutPowerReportText(layout, texts[kind]);
            filePowerReportPage(layout, std::move(layout.textPage));
        }
    }
    state.counters["table_rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] = benchmark::Counter(
        static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["pages"] = pages;
    state.counters["page_MB"] = pageBytes / 1e6;
}

// {HUBs, intervals}, grouped by shape so that each is filled once; the large shape first, so
// that its memory figures are not those of a heap that held another run before.
BENCHMARK(BM_AllEightTexts)
    ->Args({32, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_OneText)
    ->ArgsProduct({{32}, {100000}, {0, 1, 2, 3, 4, 5, 6, 7}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LayoutAllEightTexts)->Args({32, 10000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllEightTexts)->Args({32, 10000})->Unit(benchmark::kMillisecond);

} // namespace
