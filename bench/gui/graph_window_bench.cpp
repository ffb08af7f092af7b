#include "bench/synthetic_results.h"
#include "results/provider_economics.h"
#include "results/series_registry.h"
#include "views/provider_economics_selector.h"
#include "views/results_graph_window.h"

#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// The Provider economics of the synthetic run: 32 HUBs x 5 Providers x 8 series of 100000
// values, derived once.
void useProviderEconomics() {
    static bool ready = false;
    if (!ready) {
        fillSyntheticRun({32, 5, 100000});
        showProviderEconomicsGraphs(true);
        ready = true;
    }
}

ResultsGraphWindow* openWindowOverAll() {
    openProviderEconomicsSelector(nullptr);
    ProviderEconomicsSelector* selector = providerEconomicsSelector();
    selector->seriesList()->selectAll();
    selector->showButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return resultsGraphWindows().isEmpty() ? nullptr : resultsGraphWindows().first();
}

// "Show selected graphs" over all 1280 series until the window has painted once: the copy of
// the chosen series, the window and its first picture.
void BM_OpenGraphWindowOverAllSeries(benchmark::State& state) {
    useProviderEconomics();
    for (auto _ : state) {
        state.PauseTiming();
        openProviderEconomicsSelector(nullptr);
        ProviderEconomicsSelector* selector = providerEconomicsSelector();
        selector->seriesList()->selectAll();
        state.ResumeTiming();
        selector->showButton()->click();
        ResultsGraphWindow* window = resultsGraphWindows().first();
        benchmark::DoNotOptimize(window->viewport()->grab());
        state.PauseTiming();
        closeResultsGraphWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["series"] = static_cast<double>(g_providerEconomicsSeries.size());
}

// One picture of the visible panels, at the top and scrolled to the middle.
void BM_RepaintGraphWindow(benchmark::State& state) {
    useProviderEconomics();
    ResultsGraphWindow* window = openWindowOverAll();
    if (window == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    window->verticalScrollBar()->setValue(static_cast<int>(state.range(0)) *
                                          window->verticalScrollBar()->maximum() / 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->viewport()->grab());
    }
    state.counters["series"] = static_cast<double>(window->state().series.size());
    closeResultsGraphWindows();
}

} // namespace

BENCHMARK(BM_OpenGraphWindowOverAllSeries)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RepaintGraphWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
