// The event timeline and the network health centre on the synthetic run: the timeline opened
// over an event log of 100000 diagnostics and its severity filter changed; the health centre's
// Analyze, beside the results calls it makes (with the run's kept results warm, as from the
// second Analyze on).

#include "bench/gui/event_loop_stall.h"
#include "bench/gui/gui_bench_support.h"
#include "engine/recorded_results.h"
#include "results/key_metrics.h"
#include "results/result_access.h"
#include "results/stability_factors.h"
#include "views/event_timeline_dialog.h"
#include "views/network_health_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using gui_bench::insideModalDialog;
using gui_bench::paintNow;
using gui_bench::seconds;
using gui_bench::shapeOf;

// `count` diagnostics spread over the run: one in ten a warning, one in a hundred critical.
void fillEventLog(int count, double duration) {
    // Indexed by the level computed below: 0, 1 or 2.
    const char* const severities[] = {"INFO", "WARNING", "CRITICAL"};
    g_eventLog.clear();
    g_eventLog.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The test for 100 comes first because multiples of 100 are multiples of 10 too. For
        // 100000 entries this gives 1000 critical, 9000 warnings and 90000 for information.
        const int level = i % 100 == 0 ? 2 : i % 10 == 0 ? 1 : 0;
        char time[32];
        // Times rise evenly from 0 and stay below the duration: four entries over 100 hours fall
        // at 0, 25, 50 and 75.
        std::snprintf(time, sizeof time, "%.3f", duration * i / count);
        // With a duration of 1000 and 100000 entries, entry 100 reads "t=1.000 h | CRITICAL | HUB5
        // dispatch note 100", since 100 % 32 + 1 is 5.
        g_eventLog.push_back(std::string("t=") + time + " h | " + severities[level] + " | HUB" +
                             std::to_string(i % 32 + 1) + " dispatch note " + std::to_string(i));
    }
}

// Times from before the window is created until it has painted. The time is set inside the
// callback, while the window is still open, so closing it is not counted. The run is installed
// before the log is filled because the log's times are scaled to the run's duration.
void BM_EventTimelineOpen(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    fillEventLog(static_cast<int>(state.range(2)), g_configuration.duration);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        insideModalDialog([] { eventTimelineDialog(nullptr); },
                          [&](QDialog* dialog) {
                              paintNow(dialog);
                              state.SetIterationTime(seconds(timer));
                              state.counters["table_rows"] =
                                  dialog->findChild<QTableView*>()->model()->rowCount();
                          });
    }
}

// Each iteration one change of the filter, round the three choices.
void BM_EventTimelineFilter(benchmark::State& state) {
    // The measuring loop runs inside a single open window, so opening and closing it stay out of
    // the figures.
    gui_bench::useRun(shapeOf(state));
    fillEventLog(static_cast<int>(state.range(2)), g_configuration.duration);
    insideModalDialog([] { eventTimelineDialog(nullptr); },
                      [&](QDialog* dialog) {
                          auto* filter = dialog->findChild<QComboBox*>();
                          int next = 0;
                          for (auto _ : state) {
                              // Gives 1, 2, 0, 1 and so on. Successive values differ, which
                              // matters because setCurrentIndex() signals no change when the index
                              // is the one already set.
                              next = (next + 1) % 3;
                              QElapsedTimer timer;
                              timer.start();
                              filter->setCurrentIndex(next);
                              paintNow(dialog);
                              state.SetIterationTime(seconds(timer));
                          }
                      });
}

// The calls to the results that one Analyze makes.
void healthResultsCalls() {
    // DoNotOptimize keeps the compiler from dropping calls whose results nobody reads. The two
    // masks at the end share no bit, so the series are asked for in two separate selections.
    benchmark::DoNotOptimize(getIntervalSnapshots());
    benchmark::DoNotOptimize(getFlowTraces());
    benchmark::DoNotOptimize(collectKeyMetrics());
    benchmark::DoNotOptimize(selectStabilitySeries(0b0111));
    benchmark::DoNotOptimize(selectStabilitySeries(0b1000));
}

void BM_HealthResultsCalls(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    // An unmeasured first pass fills the store, so the loop below measures the calls with their
    // results already kept.
    healthResultsCalls();
    for (auto _ : state) {
        healthResultsCalls();
    }
}

// The table's findings once screened: lets events run while it shows the screening as under
// way.
QTableWidget* screenedTable(QDialog* dialog) {
    // Returns the dialog's own table, so the pointer is good just as long as the dialog is open.
    auto* table = dialog->findChild<QTableWidget*>();
    // Screening shows as a single row holding the placeholder text. The row count alone would not
    // do, since a finished screening may also leave one finding; the null check covers a cell that
    // has no item yet.
    auto screening = [table] {
        return table->rowCount() == 1 && table->item(0, 0) &&
               table->item(0, 0)->text() == kHealthBeingScreenedText;
    };
    // The findings reach the table through the event loop, so waiting without processing events
    // would not end.
    while (screening()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return table;
}

// Range 2: 1 with the results the analysis reads already kept, 0 from a cleared store (the
// first Analyze after a run). The time runs until the findings are in the table.
void BM_HealthAnalyze(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    const bool kept = state.range(2) != 0;
    if (kept) {
        // Done before the window opens, so that its first screening finds the results kept as
        // well.
        healthResultsCalls();
    }
    insideModalDialog([] { networkHealthDialog(nullptr); },
                      [&](QDialog* dialog) {
                          QPushButton* analyze = gui_bench::button(dialog, "Analyze");
                          // Waits out any screening begun by the opening itself, which would
                          // otherwise run into the first measured Analyze.
                          screenedTable(dialog);
                          double stallMs = 0.0;
                          for (auto _ : state) {
                              // Cleared before every click, not just once, because the first
                              // Analyze fills the store again and later iterations would find it
                              // warm.
                              if (!kept) {
                                  state.PauseTiming();
                                  clearDerivedResults();
                                  state.ResumeTiming();
                              }
                              // Created just before the click, so that it watches this Analyze and
                              // not the clearing or the wait before it.
                              gui_bench::EventLoopStall stall;
                              QElapsedTimer timer;
                              timer.start();
                              analyze->click();
                              // The click may return while the screening is still under way, so
                              // the time runs on until the findings have arrived and been painted.
                              screenedTable(dialog);
                              paintNow(dialog);
                              state.SetIterationTime(seconds(timer));
                              // Keeps the worst gap of all iterations: 40, 55 and 30 ms are
                              // reported as 55.
                              stallMs = std::max(stallMs, stall.longestGapMs());
                          }
                          state.counters["stall_ms"] = stallMs;
                          state.counters["findings"] =
                              dialog->findChild<QTableWidget*>()->rowCount();
                      });
}

// The first opening after a run, from a cleared store: the time until the window has painted;
// findings_ms until the screened findings are in its table.
void BM_HealthOpens(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        // Each opening fills the store, so it is emptied again to make every iteration a first
        // one.
        clearDerivedResults();
        gui_bench::openToFirstPaint(
            state, [] { networkHealthDialog(nullptr); },
            [&](QDialog* dialog, const QElapsedTimer& timer) {
                // The timer handed over by openToFirstPaint is still running here, so findings_ms
                // counts from the opening and includes the first paint. The counters hold the
                // values of the last iteration.
                QTableWidget* table = screenedTable(dialog);
                state.counters["findings_ms"] = 1e3 * seconds(timer);
                state.counters["findings"] = table->rowCount();
            });
    }
}

} // namespace

// Registers the five benchmarks for one size of run. Those that call SetIterationTime need
// UseManualTime; BM_HealthResultsCalls does not call it and is timed by the library. The third
// argument is the number of log entries for the timeline, and for BM_HealthAnalyze the choice of
// kept (1) or cleared (0) results. Six iterations of the filter make two full rounds of its three
// choices. The last line has no semicolon, so each use supplies it.
#define EZU_TIMELINE_HEALTH_BENCHMARKS(hubs, intervals)                                            \
    BENCHMARK(BM_EventTimelineOpen)                                                                \
        ->Args({hubs, intervals, 100000})                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(3);                                                                           \
    BENCHMARK(BM_EventTimelineFilter)                                                              \
        ->Args({hubs, intervals, 100000})                                                          \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(6);                                                                           \
    BENCHMARK(BM_HealthResultsCalls)                                                               \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(3);                                                                           \
    BENCHMARK(BM_HealthAnalyze)                                                                    \
        ->Args({hubs, intervals, 1})                                                               \
        ->Args({hubs, intervals, 0})                                                               \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(3);                                                                           \
    BENCHMARK(BM_HealthOpens)                                                                      \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(3)

// A small and a large run, to show how the times grow with the hubs and intervals; the log has
// 100000 entries in both.
EZU_TIMELINE_HEALTH_BENCHMARKS(8, 10000);
EZU_TIMELINE_HEALTH_BENCHMARKS(32, 100000);
