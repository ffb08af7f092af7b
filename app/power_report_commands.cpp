/*
 * Runs a batch of PDF reports on worker threads behind a progress dialog, then sums up the
 * outcome. generatePowerReports checks for results and the folder, lets batchKinds choose the
 * work, and hands the batch to the worker with batchStatus as the source of the progress text.
 * Once the run is over, tallyReports reads the same report states again for the summary. The
 * folder opener and the report runner are process-wide and replaceable through the two setters.
 */
#include "app/power_report_commands.h"

#include "engine/message_routing.h"
#include "engine/parallel_parts.h"
#include "engine/run_status.h"
#include "reports/power_report_batch.h"
#include "reports/power_report_writer.h"
#include "widgets/work_progress.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace {

// In the order of processing; the numbers are the report kinds.
constexpr const char* kKindNames[kPowerReportKindCount] = {
    "Hubs",     "Providers", "Consumers", "B_Storage", "External Providers", "Transmission Lines",
    "Topology", "Sinkers"};

ReportFolderOpener& folderOpener() {
    static ReportFolderOpener opener;
    return opener;
}

PowerReportRunner& reportRunner() {
    static PowerReportRunner runner;
    return runner;
}

void openFolder(const QString& folder) {
    if (folderOpener()) {
        folderOpener()(folder);
    } else {
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
}

// The kind indexes the table directly, so it must be below kPowerReportKindCount.
QString kindName(unsigned int kind) {
    return QString::fromLatin1(kKindNames[kind]);
}

// One line per report of the batch, and the share of all their pages written.
WorkStatus batchStatus(const PowerReportBatch& batch, bool stopping) {
    WorkStatus status;
    QStringList lines;
    double done = 0.0;
    for (const auto& report : batch.reports()) {
        const QString name = kindName(report->kind);
        const long long total = report->watch.total();
        switch (report->state.load()) {
        case PowerReportState::Waiting:
            lines << name + QStringLiteral(" report: waiting");
            break;
        case PowerReportState::Writing:
            // Until a page total is known the report counts as being prepared; the test also keeps
            // the division below away from zero.
            if (total > 0) {
                lines << QStringLiteral("Writing %1 report, page %2 of %3")
                             .arg(name)
                             .arg(report->watch.done())
                             .arg(total);
                done += static_cast<double>(report->watch.done()) / static_cast<double>(total);
            } else {
                lines << QStringLiteral("Preparing %1 report").arg(name);
            }
            break;
        case PowerReportState::Written:
            lines << name + QStringLiteral(" report written");
            done += 1.0;
            break;
        // Failed and stopped reports count as a whole one, so the bar can reach its end although
        // not every report was written.
        case PowerReportState::Failed:
            lines << name + QStringLiteral(" report failed");
            done += 1.0;
            break;
        case PowerReportState::Stopped:
            lines << name + QStringLiteral(" report stopped");
            done += 1.0;
            break;
        }
    }
    if (stopping) {
        lines << QStringLiteral("Stopping: the reports being written are left out.");
    }
    status.text = lines.join(QLatin1Char('\n'));
    // Each report weighs the same whatever its page count: one written, one at page 5 of 10 and
    // one waiting give (1 + 0.5 + 0) / 3 = 0.5. An empty batch would divide by zero.
    status.fraction = batch.reports().empty() ? 0.0 : done / batch.reports().size();
    return status;
}

struct ReportTally {
    int generated = 0;
    int skipped = 0;
    int failed = 0;
    QString lines;
};

// The summary in kind order: what was left out for want of entities, then what each report of
// the batch came to.
ReportTally tallyReports(int requested, const PowerReportBatch& batch) {
    ReportTally tally;
    std::size_t next = 0;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        const QString name = kindName(kind);
        // The index next walks the batch alongside the kinds, which relies on the batch being in
        // ascending kind order. With reports for kinds 0 and 2, kind 1 meets the report of kind 2,
        // does not match and leaves next alone; kind 2 then matches it.
        const bool inBatch = next < batch.reports().size() && batch.reports()[next]->kind == kind;
        if (!inBatch) {
            // When a single kind was requested, the other kinds are absent by choice and are not
            // listed.
            if (requested < 0) {
                ++tally.skipped;
                tally.lines +=
                    QStringLiteral("[SKIPPED] ") + name + QStringLiteral(" (not configured)\n");
            }
            continue;
        }
        switch (batch.reports()[next++]->state.load()) {
        case PowerReportState::Written:
            ++tally.generated;
            tally.lines += QStringLiteral("[OK] ") + name + QLatin1Char('\n');
            break;
        case PowerReportState::Stopped:
            ++tally.skipped;
            tally.lines += QStringLiteral("[SKIPPED] ") + name + QStringLiteral(" (stopped)\n");
            break;
        // Reached by Failed, and by a report still waiting or being written when the batch ended.
        default:
            ++tally.failed;
            tally.lines += QStringLiteral("[FAILED] ") + name + QLatin1Char('\n');
            break;
        }
    }
    return tally;
}

// The kinds the batch writes, in kind order: the one requested, or every kind with something
// to report.
std::vector<unsigned int> batchKinds(int requested) {
    std::vector<unsigned int> kinds;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        // A single requested kind is taken without asking whether it has entities, so its report
        // is attempted either way.
        if (requested < 0 ? powerReportKindHasEntities(kind)
                          : static_cast<int>(kind) == requested) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

void showSummary(QWidget* parent, const ReportTally& tally, const QString& folder) {
    QMessageBox box(parent);
    box.setIcon(tally.failed > 0 ? QMessageBox::Warning : QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("PDF reports"));
    // The last arg call fills %4 and %5 in one pass, so a folder name containing %5 is not itself
    // replaced by the list.
    box.setText(QStringLiteral("Generated: %1\nSkipped: %2\nFailed: %3\nFolder: %4\n\n%5")
                    .arg(tally.generated)
                    .arg(tally.skipped)
                    .arg(tally.failed)
                    .arg(folder, tally.lines));
    box.setStandardButtons(QMessageBox::Close);
    QPushButton* open = box.addButton(QStringLiteral("Open folder"), QMessageBox::ActionRole);
    box.exec();
    if (box.clickedButton() == open) {
        openFolder(folder);
    }
}

} // namespace

void generatePowerReports(QWidget* parent, int kind) {
    if (!ezuResultsAvailable()) {
        QMessageBox::warning(parent, QStringLiteral("Results"),
                             QStringLiteral("Run a completed simulation first."));
        return;
    }
    const QString folder =
        QDir::current().absoluteFilePath(QStringLiteral("Results/Power/Reports"));
    if (!QDir().mkpath(folder)) {
        QMessageBox::warning(parent, QStringLiteral("PDF reports"),
                             QStringLiteral("Cannot create folder: ") + folder);
        return;
    }
    const bool all = kind < 0;
    ReportTally tally;
    std::vector<std::string> messages;
    {
        // The batch is given the dialog's stop flag, so it is declared second and destroyed first.
        // Both are gone at the end of this block, before the notices and the summary box open; the
        // tally and the messages are taken out for that reason.
        WorkProgress progress(parent, QStringLiteral("PDF reports"), QStringLiteral("Stop"));
        PowerReportBatch batch(batchKinds(kind), progress.stopFlag());
        progress.runOnWorker([&] { batch.run(all, reportRunner(), workerThreadCount()); },
                             [&] { return batchStatus(batch, progress.stopRequested()); });
        tally = tallyReports(kind, batch);
        messages = batch.messages();
    }
    // A single report runs with messages on: they are told now, on this thread.
    for (const std::string& message : messages) {
        notifyUser(message);
    }
    showSummary(parent, tally, folder);
}

void setReportFolderOpener(ReportFolderOpener opener) {
    folderOpener() = std::move(opener);
}

void setPowerReportRunner(PowerReportRunner runner) {
    reportRunner() = std::move(runner);
}
