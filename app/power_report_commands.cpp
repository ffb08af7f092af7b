#include "app/power_report_commands.h"

#include "engine/run_status.h"
#include "reports/power_report_writer.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QUrl>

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

// A report that throws has failed like one that returns false; the batch goes on.
bool runReport(unsigned int kind, bool quiet) {
    try {
        return reportRunner() ? reportRunner()(kind, quiet) : runPowerReport(kind, quiet);
    } catch (...) {
        return false;
    }
}

struct ReportTally {
    int generated = 0;
    int skipped = 0;
    int failed = 0;
    QString lines;
};

ReportTally writeReports(int requested) {
    ReportTally tally;
    const bool all = requested < 0;
    for (unsigned int kind = 0; kind < kPowerReportKindCount; ++kind) {
        const QString name = QString::fromLatin1(kKindNames[kind]);
        if (!all && static_cast<int>(kind) != requested) {
            continue;
        }
        if (all && !powerReportKindHasEntities(kind)) {
            ++tally.skipped;
            tally.lines +=
                QStringLiteral("[SKIPPED] ") + name + QStringLiteral(" (not configured)\n");
        } else if (runReport(kind, all)) {
            ++tally.generated;
            tally.lines += QStringLiteral("[OK] ") + name + QLatin1Char('\n');
        } else {
            ++tally.failed;
            tally.lines += QStringLiteral("[FAILED] ") + name + QLatin1Char('\n');
        }
    }
    return tally;
}

void showSummary(QWidget* parent, const ReportTally& tally, const QString& folder) {
    QMessageBox box(parent);
    box.setIcon(tally.failed > 0 ? QMessageBox::Warning : QMessageBox::Information);
    box.setWindowTitle(QStringLiteral("PDF reports"));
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
    showSummary(parent, writeReports(kind), folder);
}

void setReportFolderOpener(ReportFolderOpener opener) {
    folderOpener() = std::move(opener);
}

void setPowerReportRunner(PowerReportRunner runner) {
    reportRunner() = std::move(runner);
}
