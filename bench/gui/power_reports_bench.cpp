// Results > "Generate All" > "Power" at the largest run, as the program runs it (offscreen): all
// eight reports side by side under the progress dialog, with the longest stall of the event
// loop, the bytes written and the peak memory; and the same batch stopped after a while, with
// the time from Stop to the summary and a check that every file left behind is complete.
//
// Tools > Stability > "Reports..." likewise: the stability report written under the progress
// dialog, to the window that shows what it said, with the longest stall.
//
// The reports go into a scratch workspace in the temporary folder ($TMPDIR), removed
// afterwards; at 32 HUBs x 100000 intervals they take about 5.3 GB.

#include "app/power_report_commands.h"
#include "app/stability_report_command.h"
#include "bench/bench_support.h"
#include "bench/bench_workspace.h"
#include "bench/gui/event_loop_stall.h"
#include "bench/gui/gui_bench_support.h"
#include "bench/session_hooks.h"
#include "engine/configuration_state.h"
#include "results/result_store.h"

#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using gui_bench::measureCommand;
using gui_bench::shapeOf;

const fs::path kReports = fs::path("Results") / "Power" / "Reports";

struct Folder {
    double bytes = 0.0;
    int files = 0;
    int incomplete = 0; // files that do not end like a whole PDF, temporaries among them
};

bool endsLikeAWholePdf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size < 6) {
        return false;
    }
    std::string tail(6, '\0');
    in.seekg(size - 6);
    in.read(tail.data(), 6);
    return tail == "%%EOF\n";
}

Folder reportsFolder() {
    Folder folder;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kReports, ec)) {
        folder.bytes += static_cast<double>(entry.file_size());
        ++folder.files;
        folder.incomplete += endsLikeAWholePdf(entry.path()) ? 0 : 1;
    }
    return folder;
}

void useLargestRun(benchmark::State& state) {
    gui_bench::useRun(shapeOf(state));
    g_reportOptions.power = 15;
}

QString summaryOf(QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    return box != nullptr ? box->text() : QString();
}

void BM_GenerateAllPower(benchmark::State& state) {
    useLargestRun(state);
    for (auto _ : state) {
        const BenchWorkspace workspace;
        bench_support::resetPeakResident();
        const double before = bench_support::residentBytes();
        QString summary;
        measureCommand(
            state, [] { generatePowerReports(nullptr, -1); },
            [&](QWidget* dialog) { summary = summaryOf(dialog); });
        if (!summary.startsWith("Generated: 8\n")) {
            state.SkipWithError(summary.toStdString().c_str());
        }
        const Folder folder = reportsFolder();
        state.counters["written_GB"] = folder.bytes / 1e9;
        state.counters["files"] = folder.files;
        state.counters["peak_added_MB"] = (bench_support::peakResidentBytes() - before) / 1e6;
    }
}

// Range 2: ms from the start of the batch to the press of Stop.
void BM_GenerateAllPowerStopped(benchmark::State& state) {
    useLargestRun(state);
    for (auto _ : state) {
        const BenchWorkspace workspace;
        QElapsedTimer sinceStop;
        QTimer::singleShot(static_cast<int>(state.range(2)), [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "Stop") {
                    sinceStop.start();
                    button->click();
                }
            }
        });
        QString summary;
        double stopMs = -1.0;
        measureCommand(
            state, [] { generatePowerReports(nullptr, -1); },
            [&](QWidget* dialog) {
                stopMs = sinceStop.isValid() ? sinceStop.nsecsElapsed() / 1e6 : -1.0;
                summary = summaryOf(dialog);
            });
        const Folder folder = reportsFolder();
        state.counters["stop_ms"] = stopMs;
        state.counters["files"] = folder.files;
        state.counters["incomplete_files"] = folder.incomplete;
        state.counters["stopped_reports"] = summary.count("(stopped)");
    }
}

void BM_StabilityReportCommand(benchmark::State& state) {
    useLargestRun(state);
    installSessionHooks();
    for (auto _ : state) {
        const BenchWorkspace workspace;
        clearDerivedResults();
        QString said;
        measureCommand(
            state, [] { showStabilityReport(nullptr); },
            [&](QWidget* dialog) {
                said += summaryOf(dialog);
                for (const QPlainTextEdit* text : dialog->findChildren<QPlainTextEdit*>()) {
                    said += text->toPlainText();
                }
            });
        if (!said.contains("Stability PDF saved to ")) {
            state.SkipWithError(said.toStdString().c_str());
        }
    }
}

} // namespace

BENCHMARK(BM_StabilityReportCommand)
    ->Args({32, 100000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_GenerateAllPower)
    ->Args({8, 10000})
    ->Args({32, 100000})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK(BM_GenerateAllPowerStopped)
    ->Args({32, 100000, 3000})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);
