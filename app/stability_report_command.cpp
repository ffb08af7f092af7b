/*
 * Writes the stability report of the last completed run and shows its text. Without results or an
 * output folder it stops with a warning. Otherwise a worker produces the report while the progress
 * dialog gets its message and fraction from a watch that both sides share.
 */
#include "app/stability_report_command.h"

#include "engine/run_status.h"
#include "engine/work_watch.h"
#include "widgets/read_only_text_dialog.h"
#include "widgets/work_progress.h"

#include <QDir>
#include <QMessageBox>

#include <string>

namespace {

WorkStatus stabilityReportStatus(const WorkWatch& watch) {
    const long long total = watch.total();
    // No factor count is known yet, so -1.0 stands in for the fraction and the division below is
    // avoided. Later, 3 of 12 gives 0.25.
    if (total == 0) {
        return {QStringLiteral("Writing the stability report: computing the factors"), -1.0};
    }
    return {QStringLiteral("Writing the stability report, factor %1 of %2")
                .arg(watch.done())
                .arg(total),
            static_cast<double>(watch.done()) / static_cast<double>(total)};
}

} // namespace

void showStabilityReport(QWidget* parent) {
    const QString title = QStringLiteral("Stability report");
    if (!ezuResultsAvailable()) {
        QMessageBox::warning(parent, title, QStringLiteral("Run a completed simulation first."));
        return;
    }
    const QString folder = QDir::current().absoluteFilePath(QStringLiteral("Results/Stability"));
    if (!QDir().mkpath(folder)) {
        QMessageBox::warning(parent, title, QStringLiteral("Cannot create folder: ") + folder);
        return;
    }
    std::string report;
    {
        // The factors of a large run take a while: the report is written on a thread of its
        // own under the progress dialog, which it tells how many factors it has summarised.
        WorkProgress progress(parent, title, QString());
        // Both lambdas use the watch and the report text by reference, so these must outlive the
        // worker's run.
        WorkWatch watch;
        progress.runOnWorker(
            [&] {
                const WatchedWork watched(watch);
                report = ezuStabilityReport();
            },
            [&] { return stabilityReportStatus(watch); });
    }
    QString text = QString::fromLocal8Bit(report);
    // Leaves one kind of line end, matching the line appended below.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    showReadOnlyTextDialog(parent, {title, QSize(850, 600), QString(), true},
                           text + QStringLiteral("\nOutput folder: ") + folder);
}
