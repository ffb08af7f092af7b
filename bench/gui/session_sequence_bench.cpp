// A whole session at the largest run through the real windows, offscreen, one after another in
// one process: the run through ezuRun, every graph group of both families with Select All, the
// power and economic flow views, the observatory, both auditors with their graphs and audit
// PDFs, the network health centre, the event timeline, all eight power reports and the
// stability report. Prints the seconds and the process's peak resident memory after each step,
// beside the run's memory estimate; run it inside a memory group with
// scripts/memory_group_run.sh.

#include "bench/bench_workspace.h"
#include "bench/generated_network.h"
#include "bench/gui/gui_bench_support.h"
#include "bench/session_hooks.h"
#include "engine/available_memory.h"
#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/network_settings.h"
#include "engine/run_memory_estimate.h"
#include "engine/run_status.h"
#include "engine/simulation_run.h"
#include "engine/stability_report_hook.h"
#include "reports/power_report_kind.h"
#include "reports/power_report_writer.h"
#include "reports/simulation_event_log_pdf.h"
#include "reports/stability_report.h"
#include "results/result_store.h"
#include "views/audit_pdf.h"
#include "views/economic_balance_auditor.h"
#include "views/energy_balance_auditor.h"
#include "views/event_timeline_dialog.h"
#include "views/flow_view.h"
#include "views/network_health_dialog.h"
#include "views/network_observatory.h"
#include "views/results_graphs_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <sstream>
#include <string>

namespace {

using bench_support::peakResidentBytes;
using gui_bench::settle;

using gui_bench::button;
using gui_bench::insideDialog;

// Paints at once instead of leaving the work queued: repaint() draws before it returns, so the
// cost of drawing falls inside the step that is being timed. Hidden children, such as those on a
// page that is not showing, are passed over.
void paint(QWidget* dialog) {
    dialog->repaint();
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if (child->isVisible()) {
            child->repaint();
        }
    }
    settle();
}

// Runs one part of the session and prints its line. The clock stops before the memory figures are
// read. The peak is a high-water mark of the process, so a step that needs less than an earlier
// one shows the earlier peak, while the store figure is what the results hold once the step is
// over.
template <typename Step> void step(const std::string& name, const Step& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // stderr is not fully buffered, so the lines of finished steps are already out if the process
    // is killed for its memory during a later one.
    std::fprintf(stderr, "%-34s %8.1f s  peak %6.2f GB  store %6.2f GB\n", name.c_str(), seconds,
                 peakResidentBytes() / 1e9, static_cast<double>(resultStore().heldBytes()) / 1e9);
}

// The audit PDF of what the auditor's table shows, as "PDF report..." writes it: the listed
// columns of every row (for a grouped table, the rows of its first group).
void writeAuditPdf(QDialog* auditor, const QString& title, int first, int last,
                   const std::vector<int>& rows, bool grouped, const QString& group) {
    AuditPdfContent content;
    content.title = title;
    // The subtitle is the text of the first label found in the auditor, which must therefore have
    // at least one.
    content.subtitle = auditor->findChildren<QLabel*>()[0]->text();
    // The content points at the auditor's own model, so the auditor has to stay open until the PDF
    // is saved.
    content.table = auditor->findChild<QTableView*>()->model();
    content.firstColumn = first;
    content.lastColumn = last;
    content.rows = rows;
    content.grouped = grouped;
    content.groupText = group;
    // The chart is built from the table and rows set above, so this assignment has to follow them.
    content.chart = auditChartOf(*content.table, content.rows, last, group, -1.0);
    saveAuditPdf("Audit.pdf", content, [](long long, long long) { return true; });
    // Both audits write the same file name; removing it lets the next one start without the
    // previous file.
    std::filesystem::remove("Audit.pdf");
}

// Opens a second dialog from inside the auditor: click() runs the button's handler before it
// returns, so it serves as the opening call and the graphs are painted while their window is up.
// The button is found by its text, so a new caption in the auditor needs the same change here.
void openAuditGraphs(QDialog* auditor) {
    insideDialog([auditor] { button(auditor, "Graphs and PDF...")->click(); },
                 [](QDialog* graphs) { paint(graphs); }, auditor);
}

void BM_WholeSessionThroughTheWindows(benchmark::State& state) {
    const int hubs = static_cast<int>(state.range(0));
    const int intervals = static_cast<int>(state.range(1));
    // Set up ahead of the loop and kept until the function ends, because the steps below write and
    // remove files by relative paths such as Audit.pdf and Results/Power.
    const BenchWorkspace workspace;
    installSessionHooks();
    for (auto _ : state) {
        generated_network::installNetwork(hubs, intervals,
                                          generated_network::Topology::RingWithChords, 5);
        // Taken before the run, so the available memory printed below does not yet reflect the
        // results that the run will allocate.
        const RunMemoryEstimate estimate = estimateRunMemory(g_configuration, intervals);
        std::fprintf(stderr, "estimate %.2f GB, with reserve %.2f GB, available %.2f GB\n",
                     static_cast<double>(estimate.total()) / 1e9,
                     static_cast<double>(estimate.total() + kProgramMemoryReserve) / 1e9,
                     static_cast<double>(availableMemoryBytes()) / 1e9);
        std::string text;
        step("run", [&] { text = ezuRun({}); });
        // The windows and reports below show the run's results, so a failed run ends the session
        // here with the start of its text as the error. SkipWithError does not leave a range-based
        // loop by itself, hence the break.
        if (!ezuResultsAvailable()) {
            state.SkipWithError(text.substr(0, 300).c_str());
            break;
        }
        for (bool economics : {false, true}) {
            // Nine groups in each of the two families make 18 steps, each opening a window of its
            // own.
            for (int group = 0; group <= 8; ++group) {
                step(std::string("graphs ") + (economics ? "economics " : "power ") +
                         std::to_string(group) + ", Select All",
                     [&] {
                         insideDialog([&] { resultsGraphsDialog(nullptr, group, economics); },
                                      [](QDialog* dialog) {
                                          // A group whose window has no such button is painted as
                                          // it opened. Where there is one, the click comes before
                                          // the paint so that the selected curves are drawn within
                                          // the step.
                                          if (QPushButton* all = button(dialog, "Select All")) {
                                              all->click();
                                          }
                                          paint(dialog);
                                      });
                     });
            }
        }
        for (bool economic : {false, true}) {
            step(economic ? "economic flow view" : "power flow view",
                 [&] { insideDialog([&] { ezuFlowView(nullptr, economic); }, paint); });
        }
        step("observatory", [] { insideDialog([] { ezuObservatory(nullptr, 0); }, paint); });
        step("energy auditor, graphs, PDF", [] {
            insideDialog([] { energyBalanceAuditor(nullptr); },
                         [](QDialog* auditor) {
                             paint(auditor);
                             openAuditGraphs(auditor);
                             // Lists every row of the table: with three rows, iota fills in 0, 1,
                             // 2. The table is not grouped, so the group text stays empty.
                             std::vector<int> rows(static_cast<std::size_t>(
                                 auditor->findChild<QTableView*>()->model()->rowCount()));
                             std::iota(rows.begin(), rows.end(), 0);
                             writeAuditPdf(auditor, "Energy audit [kWh]", 1, kEnergyAuditColumns,
                                           rows, false, "");
                         });
        });
        step("economic auditor, graphs, PDF", [] {
            insideDialog([] { economicBalanceAuditor(nullptr); },
                         [](QDialog* auditor) {
                             // Looks the labels up afresh at each call, so it sees a label whose
                             // text has changed or that has been replaced since the last pass.
                             const auto computing = [auditor] {
                                 for (const QLabel* label : auditor->findChildren<QLabel*>()) {
                                     if (label->text() == kAuditBeingComputedText) {
                                         return true;
                                     }
                                 }
                                 return false;
                             };
                             // The window can replace its label only if events run, so they are
                             // processed here. Painting and reading the table wait until no label
                             // shows that text.
                             while (computing()) {
                                 QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
                             }
                             paint(auditor);
                             openAuditGraphs(auditor);
                             const auto* model = auditor->findChild<QTableView*>()->model();
                             // The account is read from row 0, the same row the list below starts
                             // with, so the group text matches the rows written.
                             const QString account = model->data(model->index(0, 1)).toString();
                             std::vector<int> rows;
                             // Takes rows 0, 167, 334 and so on. The step has to equal the number
                             // of rows the table has for one interval, or rows of other accounts
                             // would be mixed in.
                             for (int r = 0; r < model->rowCount(); r += 167) {
                                 rows.push_back(r); // the first account: one row an interval
                             }
                             // Column 1, which holds the account, is left out of the listed
                             // columns and passed as the group text instead.
                             writeAuditPdf(auditor, "Economic audit [EUR]", 2, 4, rows, true,
                                           account);
                         });
        });
        step("health centre", [] { insideDialog([] { networkHealthDialog(nullptr); }, paint); });
        step("event timeline", [] { insideDialog([] { eventTimelineDialog(nullptr); }, paint); });
        for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
            step(std::string("report ") + powerReportFileName(static_cast<PowerReportKind>(kind)),
                 [kind] {
                     runPowerReport(kind, true);
                     std::error_code ec;
                     // Each report is deleted before the next is written, so the disk need not
                     // hold them all together. The deletion is part of the step's seconds, and the
                     // error code keeps a failed removal from throwing.
                     std::filesystem::remove_all("Results/Power", ec);
                 });
        }
        step("stability report", [] { benchmark::DoNotOptimize(ezuStabilityReport()); });
        state.counters["estimate_GB"] = static_cast<double>(estimate.total()) / 1e9;
        state.counters["peak_GB"] = peakResidentBytes() / 1e9;
        // Above 1 the estimate with its reserve covered the real peak: 12 GB against a peak of 10
        // GB gives 1.2. Below 1 the run and its windows took more than was foreseen.
        state.counters["estimate_over_peak"] =
            static_cast<double>(estimate.total() + kProgramMemoryReserve) / peakResidentBytes();
    }
    // Also reached after a failed run, since the break above leaves just the loop.
    installNotifierHook(nullptr);
}

// EZU_SESSION_INTERVALS="50000,30000" runs the 32-HUB session at those lengths instead.
void sessionArgs(benchmark::internal::Benchmark* b) {
    // Apply calls this while the benchmark is being registered, before main, so the variable must
    // be set when the program starts.
    const char* lengths = std::getenv("EZU_SESSION_INTERVALS");
    std::stringstream list(lengths != nullptr ? lengths : "100000");
    std::string length;
    // "50000,30000" adds {32, 50000} and {32, 30000}. Each piece must begin with a number, as
    // std::stoll throws otherwise; a variable that is set but empty adds nothing here and leaves
    // the small session below.
    while (std::getline(list, length, ',')) {
        b->Args({32, std::stoll(length)});
    }
    b->Args({4, 2000});
}

} // namespace

// One iteration is a whole session, so the count is fixed instead of being left to the library to
// choose.
BENCHMARK(BM_WholeSessionThroughTheWindows)
    ->Apply(sessionArgs)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
