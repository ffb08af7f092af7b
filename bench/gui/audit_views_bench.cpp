// The balance auditors, their graphs and the audit PDF on the synthetic run: opening each
// auditor (its audit built beforehand, as the auditor's own call), a tolerance edit, a chart
// redraw, and the audit PDF of the largest listing, with the memory each adds.

#include "bench/gui/event_loop_stall.h"
#include "bench/gui/gui_bench_support.h"
#include "engine/network_settings.h"
#include "results/economic_audit_rows.h"
#include "results/economic_balance_audit.h"
#include "results/energy_audit_rows.h"
#include "results/energy_balance_audit.h"
#include "views/audit_chart.h"
#include "views/audit_graphs_dialog.h"
#include "views/audit_pdf.h"
#include "views/economic_balance_auditor.h"
#include "views/energy_balance_auditor.h"
#include "widgets/work_progress.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <numeric>

namespace {

using bench_support::peakResidentBytes;
using bench_support::resetPeakResident;
using bench_support::residentBytes;
using gui_bench::insideModalDialog;
using gui_bench::paintNow;
using gui_bench::seconds;
using gui_bench::shapeOf;

// Mean seconds of `step` over `count` runs, each followed by the repaint it causes.
double meanSeconds(int count, QWidget* dialog, const std::function<void(int)>& step) {
    // One timer spans all the runs, so the mean covers both the step and its repaint. The step
    // receives its index so that callers can alternate between values; count must be above zero,
    // being the divisor.
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        step(i);
        paintNow(dialog);
    }
    return seconds(timer) / count;
}

// Counts reserved capacity, not just used elements, and adds the residuals each row keeps in its
// own heap block, which sizeof does not see.
std::size_t energyRowBytes(const std::vector<EnergyAuditRow>& rows) {
    std::size_t bytes = rows.capacity() * sizeof(EnergyAuditRow);
    for (const EnergyAuditRow& row : rows) {
        bytes += row.batteryResiduals.capacity() * sizeof(double);
    }
    return bytes;
}

// A row's size already includes the string object, so only a separate heap block is added: a
// capacity of 30 adds 31 bytes with the terminator, a capacity of 15 adds none. The 15 is the
// inline capacity of libstdc++ strings.
std::size_t economicRowBytes(const std::vector<EconomicAuditRow>& rows) {
    std::size_t bytes = rows.capacity() * sizeof(EconomicAuditRow);
    for (const EconomicAuditRow& row : rows) {
        // Names longer than the string's own buffer live on the heap.
        bytes += row.account.capacity() > 15 ? row.account.capacity() + 1 : 0;
    }
    return bytes;
}

void BM_BuildEnergyBalanceAudit(benchmark::State& state) {
    // The run is prepared before the loop, so the measured time holds the audit build alone.
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildEnergyBalanceAudit());
    }
}

void BM_BuildEconomicBalanceAudit(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(buildEconomicBalanceAudit());
    }
}

// Finds buttons by their exact caption, so a changed caption in the dialog means nothing is
// clicked. click() runs the connected slots before it returns; when a slot runs a modal dialog,
// this call comes back only after that dialog has closed.
void clickButton(QWidget* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
        }
    }
}

// "Graphs and PDF...": the seconds until the graphs dialog runs, and inside it the mean
// redraw after a change of `box` (0 the column box, 1 the group box).
void measureGraphs(benchmark::State& state, QDialog* auditor, int box) {
    // Started before the click, so the opening time includes building the graphs dialog and its
    // first paint.
    QElapsedTimer timer;
    timer.start();
    // The click does not return while the graphs dialog runs, so the measuring has to happen in
    // the second callback, which is given that dialog.
    insideModalDialog([&] { clickButton(auditor, "Graphs and PDF..."); },
                      [&](QDialog* graphs) {
                          paintNow(graphs);
                          state.counters["graphs_open_ms"] = 1e3 * seconds(timer);
                          // The box is picked by its position among the dialog's combo boxes, so
                          // adding or reordering boxes there changes what is measured.
                          QComboBox* choice = graphs->findChildren<QComboBox*>()[box];
                          state.counters["chart_redraw_ms"] =
                              1e3 * meanSeconds(10, graphs, [&](int i) {
                                  // Starts at entry 1 because selecting the entry already shown
                                  // signals no change and would redraw nothing. With three entries
                                  // the steps select 1, 2, 0, 1 and so on; with a single entry no
                                  // step changes anything.
                                  choice->setCurrentIndex((i + 1) % choice->count());
                              });
                      });
}

// One auditor opened per iteration from a fresh audit (not timed): the time to its first
// paint, then, inside it, tolerance edits, a scope change and the graphs.
void BM_EnergyAuditor(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        // Built anew in each iteration because the auditor call below takes the rows by move.
        // Their count and size must therefore be recorded before the dialog opens.
        std::vector<EnergyAuditRow> rows = buildEnergyBalanceAudit();
        state.counters["rows"] = static_cast<double>(rows.size());
        state.counters["rows_MB"] = static_cast<double>(energyRowBytes(rows)) / 1e6;
        // Read while the rows already exist, so the memory reported for opening is what comes on
        // top of them. The peak is reset after this for the same reason: the build's own peak must
        // not count.
        const double before = residentBytes();
        resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        insideModalDialog(
            [&] { showEnergyBalanceAuditor(nullptr, std::move(rows), ezuHubCount()); },
            [&](QDialog* dialog) {
                paintNow(dialog);
                // The iteration time is fixed at the first paint; the edits, the scope changes and
                // the graphs that follow go only into their own counters. With two iterations,
                // each counter keeps the value of the last one.
                state.SetIterationTime(seconds(timer));
                // Read before the edits below, which could raise the peak further.
                state.counters["open_added_MB"] = (peakResidentBytes() - before) / 1e6;
                state.counters["table_rows"] =
                    dialog->findChild<QTableView*>()->model()->rowCount();
                auto* tolerance = dialog->findChild<QDoubleSpinBox*>();
                state.counters["tolerance_edit_ms"] = 1e3 * meanSeconds(20, dialog, [&](int i) {
                                                          // Even steps set 2e-3 and odd ones 1e-6, so no two
                                                          // steps in a row ask for the same value; a spin box
                                                          // signals only a real change. Step 19 is the last,
                                                          // which leaves 1e-6 for the graphs.
                                                          tolerance->setValue(i % 2 ? 1e-6 : 2e-3);
                                                      });
                auto* scope = dialog->findChild<QComboBox*>();
                state.counters["scope_change_ms"] = 1e3 * meanSeconds(4, dialog, [&](int i) {
                                                        // The four steps select 3, 0, 3, 0, so the graphs
                                                        // measured next open with the scope at its first
                                                        // entry.
                                                        scope->setCurrentIndex(i % 2 ? 0 : 3);
                                                    });
                measureGraphs(state, dialog, 0);
            });
    }
}

void BM_EconomicAuditor(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        // As in the energy benchmark, the rows are counted here because the dialog takes them over
        // below.
        std::vector<EconomicAuditRow> rows = buildEconomicBalanceAudit();
        state.counters["rows"] = static_cast<double>(rows.size());
        state.counters["rows_MB"] = static_cast<double>(economicRowBytes(rows)) / 1e6;
        const double before = residentBytes();
        resetPeakResident();
        QElapsedTimer timer;
        timer.start();
        insideModalDialog([&] { showEconomicBalanceAuditor(nullptr, std::move(rows)); },
                          [&](QDialog* dialog) {
                              paintNow(dialog);
                              state.SetIterationTime(seconds(timer));
                              // This is the resident memory still held after the first paint,
                              // whereas the energy benchmark reports the peak.
                              const double added = residentBytes() - before;
                              state.counters["open_added_MB"] = added / 1e6;
                              // Memory added per megabyte of audit rows: 50 MB added over 100 MB
                              // of rows gives 0.5. It relies on rows_MB having been set above in
                              // the same iteration.
                              state.counters["open_added_per_row_MB"] =
                                  added / 1e6 / state.counters["rows_MB"];
                              auto* tolerance = dialog->findChild<QDoubleSpinBox*>();
                              state.counters["tolerance_edit_ms"] =
                                  1e3 * meanSeconds(10, dialog, [&](int i) {
                                      // Alternates between two values as in the energy benchmark;
                                      // the tenth step leaves 1e-6.
                                      tolerance->setValue(i % 2 ? 1e-6 : 2e-3);
                                  });
                              measureGraphs(state, dialog, 1);
                          });
    }
}

// The menu command from a cleared result store, as a user opens the auditor after a run: the
// seconds until the window first paints, until its summary is filled, and the bytes the audit
// keeps to give its rows (for the economic one also the peak the window added).
void BM_EnergyAuditorFromClearedStore(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        // Without this, a second opening could find the kept audit and measure only the window.
        clearDerivedResults();
        gui_bench::openToFirstPaint(
            state, [] { energyBalanceAuditor(nullptr); },
            [&](QDialog* dialog, const QElapsedTimer&) {
                state.counters["table_rows"] =
                    dialog->findChild<QTableView*>()->model()->rowCount();
            });
        // Asked for after the window has been measured, so that fetching the rows is not part of
        // the opening time.
        const std::shared_ptr<const EnergyAuditRows> rows = recordedEnergyAudit();
        state.counters["rows_held_MB"] = static_cast<double>(rows->heldBytes()) / 1e6;
    }
}

void BM_EconomicAuditorFromClearedStore(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    for (auto _ : state) {
        clearDerivedResults();
        // Both the reset and the baseline come after the store is cleared, so results kept from an
        // earlier step are not counted as memory the window added.
        resetPeakResident();
        const double before = residentBytes();
        gui_bench::openToFirstPaint(
            state, [] { economicBalanceAuditor(nullptr); },
            [&](QDialog* dialog, const QElapsedTimer& timer) {
                // The label is recognised by its text, either the placeholder or the start of a
                // finished summary, so it is found whether the audit ends before or after this
                // search. If nothing matches, the pointer stays null and the wait is skipped.
                QLabel* summary = nullptr;
                for (QLabel* label : dialog->findChildren<QLabel*>()) {
                    if (label->text() == kAuditBeingComputedText ||
                        label->text().startsWith("Reconciliation") ||
                        label->text().startsWith("No complete")) {
                        summary = label;
                    }
                }
                // This loop occupies the GUI thread, so it has to process events itself; otherwise
                // the window could never replace the placeholder and the wait would not end.
                while (summary && summary->text() == kAuditBeingComputedText) {
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
                }
                // Uses the timer handed in by openToFirstPaint, so the figure counts from the
                // opening and not from the start of the wait.
                state.counters["summary_ms"] = 1e3 * seconds(timer);
                state.counters["table_rows"] =
                    dialog->findChild<QTableView*>()->model()->rowCount();
            });
        // The peak over the whole window's life: the audit's inputs, its pass and the table.
        state.counters["open_peak_added_MB"] = (peakResidentBytes() - before) / 1e6;
        // Fetched after the peak has been read, so that this request cannot raise it.
        const std::shared_ptr<const EconomicAuditRows> rows = recordedEconomicAudit();
        state.counters["rows"] = static_cast<double>(rows->size());
        state.counters["rows_held_MB"] = static_cast<double>(rows->heldBytes()) / 1e6;
    }
}

// The audit PDF of the energy auditor's network table: 12 columns of every interval.
void BM_EnergyAuditPdf(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    const QString path = QDir::temp().filePath("ezu_audit_bench.pdf");
    for (auto _ : state) {
        // The auditor is opened only to supply its table model and label texts. Its audit and its
        // opening stay out of the result, since the timer starts inside the callback.
        insideModalDialog(
            [&] { showEnergyBalanceAuditor(nullptr, buildEnergyBalanceAudit(), ezuHubCount()); },
            [&](QDialog* dialog) {
                const QAbstractItemModel* table = dialog->findChild<QTableView*>()->model();
                AuditPdfContent content;
                content.title = "Energy audit [kWh]";
                // The labels are taken by position, the first and the second in the dialog, so a
                // label inserted before them would change the subtitle.
                content.subtitle =
                    dialog->findChildren<QLabel*>()[0]->text() + "\nEntire network | " +
                    dialog->findChildren<QLabel*>()[1]->text() + " | Tolerance: 1e-06";
                // A borrowed pointer to the dialog's model, which is why the whole export has to
                // run before this callback returns.
                content.table = table;
                content.rows.resize(static_cast<std::size_t>(table->rowCount()));
                // Lists every row in table order: a table of three rows gives 0, 1, 2.
                std::iota(content.rows.begin(), content.rows.end(), 0);
                // Both ends are included, so columns 1 to 12 make the twelve values per row that
                // listing_lines multiplies by; column 0 is left out. Change the range and that
                // factor together.
                content.firstColumn = 1;
                content.lastColumn = 12;
                const double before = residentBytes();
                resetPeakResident();
                QElapsedTimer timer;
                timer.start();
                // Building the chart counts towards the iteration time, but it comes before the
                // stall meter starts, so it does not show in stall_ms. The tolerance matches the
                // one named in the subtitle.
                content.chart = auditChartOf(*table, content.rows, 12, "", 1e-6);
                // Under the progress dialog, as the graphs window's export runs it.
                gui_bench::EventLoopStall stall;
                AuditPdfOutcome outcome;
                {
                    // The enclosing block destroys the progress dialog before the time is read, so
                    // closing it is part of the measured export.
                    WorkProgress progress(dialog, content.title, "Cancel");
                    outcome = saveAuditPdf(
                        path, content,
                        [&](long long written, long long total) {
                            return !progress.update([&] {
                                return WorkStatus{
                                    QString("Writing the audit PDF, listing line %1 of %2")
                                        .arg(written)
                                        .arg(total),
                                    static_cast<double>(written) / static_cast<double>(total)};
                            });
                        },
                        [&progress](const QString& what, const std::function<void()>& step) {
                            // The text is captured by reference, so the step must be over before
                            // this call returns. The status carries -1.0 where the line callback
                            // gives a fraction between 0 and 1.
                            progress.runStepOnWorker(step, [&what] {
                                return WorkStatus{what, -1.0};
                            });
                        });
                }
                state.SetIterationTime(seconds(timer));
                state.counters["stall_ms"] = stall.longestGapMs();
                state.counters["peak_added_MB"] = (peakResidentBytes() - before) / 1e6;
                // Recorded as 1 or 0; the time and file size describe a complete export only when
                // it is 1.
                state.counters["saved"] = outcome.save.saved();
                state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
                // One line per listed value: 10000 rows give 120000 lines.
                state.counters["listing_lines"] = static_cast<double>(content.rows.size() * 12);
            });
    }
    // Setting the variable to anything, even an empty value, keeps the file so that it can be
    // opened afterwards.
    if (!qEnvironmentVariableIsSet("EZU_KEEP_AUDIT_PDF")) {
        QFile::remove(path);
    }
}

} // namespace

// The benchmarks that call SetIterationTime need UseManualTime; otherwise the reported time would
// also cover building the rows and the edits made inside the dialog. Iteration counts are fixed,
// so the library does not repeat these long steps to reach its minimum time. The last line has no
// semicolon because each use supplies it.
#define EZU_AUDIT_BENCHMARKS(hubs, intervals)                                                      \
    BENCHMARK(BM_BuildEnergyBalanceAudit)                                                          \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_BuildEconomicBalanceAudit)                                                        \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_EnergyAuditor)                                                                    \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(2);                                                                           \
    BENCHMARK(BM_EconomicAuditor)                                                                  \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_EnergyAuditorFromClearedStore)                                                    \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_EconomicAuditorFromClearedStore)                                                  \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(1);                                                                           \
    BENCHMARK(BM_EnergyAuditPdf)                                                                   \
        ->Args({hubs, intervals})                                                                  \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseManualTime()                                                                          \
        ->Iterations(1)

EZU_AUDIT_BENCHMARKS(8, 10000);
// Differs from the first shape only in having ten times the intervals, and the next differs from
// this one only in having four times the HUBs, so growth along each can be read separately.
EZU_AUDIT_BENCHMARKS(8, 100000);
EZU_AUDIT_BENCHMARKS(32, 100000);
