#include "app/simulate_command.h"

#include "app/workspace.h"
#include "engine/engine_interface.h"
#include "engine/simulation_run.h"
#include "widgets/read_only_text_dialog.h"
#include "widgets/status_refresh.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>

#include <string>

namespace {

// The progress dialog of the running simulation, its bar and label, the time since the run
// started and when the dialog last showed progress (-1: not yet).
QPointer<QProgressDialog> g_progressDialog;
QPointer<QProgressBar> g_progressBar;
QPointer<QLabel> g_progressLabel;
QElapsedTimer g_runClock;
qint64 g_lastProgressShown = -1;

// The dialog shows progress at most this often (ms): drawing it costs more than a short
// interval, and a user reads no faster. Events are handled as often, so the stop button
// answers within this time.
constexpr qint64 kProgressPeriod = 50;

void openProgressDialog(QProgressDialog* dialog) {
    // The callback drives bar and label itself: the dialog's setValue would let events run a
    // second time per interval, and its setLabelText measures the whole dialog each time, which
    // costs more than the interval itself on long runs.
    g_progressBar = new QProgressBar(dialog);
    dialog->setBar(g_progressBar);
    g_progressLabel = new QLabel(dialog);
    g_progressLabel->setAlignment(Qt::AlignCenter);
    dialog->setLabel(g_progressLabel);
    dialog->setLabelText(QStringLiteral("Simulation running..."));
    dialog->setCancelButtonText(QStringLiteral("Stop Simulation"));
    dialog->setRange(0, 0);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumWidth(460);
    dialog->show();
}

void setProgressLabel(QProgressDialog* dialog, QLabel* label, const QString& text) {
    const bool moreLines = text.count('\n') > label->text().count('\n');
    label->setText(text);
    if (moreLines) {
        dialog->resize(dialog->size().expandedTo(dialog->sizeHint()));
    }
}

} // namespace

std::string runSimulationWithProgress(QWidget* parent) {
    // Closing the dialog counts as a stop request, so it must outlive the run.
    QProgressDialog dialog(parent);
    openProgressDialog(&dialog);
    g_progressDialog = &dialog;
    g_lastProgressShown = -1;
    g_runClock.start();
    std::string log = ezuRun(simulationProgress);
    g_progressDialog = nullptr;
    g_progressBar = nullptr;
    g_progressLabel = nullptr;
    dialog.close();
    return log;
}

bool ruleCheckAllowsRun(QWidget* parent) {
    std::string message;
    if (ezuValidate(message)) {
        return true;
    }
    QMessageBox::warning(parent, QStringLiteral("CRC failed"), QString::fromUtf8(message));
    return false;
}

void showExecutionLog(QWidget* parent, std::string log) {
    log += "\nResults root: " + resultsRootPath().toLocal8Bit().toStdString();
    showReadOnlyTextDialog(
        parent, {QStringLiteral("Simulation execution log"), QSize(900, 600), QString(), true},
        QString::fromLocal8Bit(log));
}

bool simulationProgress() {
    QProgressDialog* dialog = g_progressDialog;
    QProgressBar* bar = g_progressBar;
    QLabel* label = g_progressLabel;
    if (!dialog || !bar || !label) {
        return false;
    }
    // The first call shows 0 of N at once; later ones only when the period has passed, while
    // the answer is given on every call.
    const qint64 now = g_runClock.elapsed();
    if (g_lastProgressShown >= 0 && now - g_lastProgressShown < kProgressPeriod) {
        return dialog->wasCanceled();
    }
    g_lastProgressShown = now;
    const RunProgress progress = ezuRunProgress();
    bar->setRange(0, progress.stepCount);
    setProgressLabel(
        dialog, label,
        QStringLiteral(
            "Simulation running\nTime: %1 / %2 h\nCompleted steps: %3 / %4\nElapsed: %5 s")
            .arg(QString::number(progress.time, 'g', 6), QString::number(progress.duration, 'g', 6),
                 QString::number(progress.completedSteps), QString::number(progress.stepCount),
                 QString::number(now / 1000.0, 'f', 1)));
    bar->setValue(progress.completedSteps);
    QCoreApplication::processEvents();
    return dialog->wasCanceled();
}

void runRuleCheckAction(QWidget* window) {
    std::string message;
    const bool passed = ezuValidate(message);
    refreshStatusOf(window);
    const QString text = QString::fromLocal8Bit(message);
    if (passed) {
        QMessageBox::information(window, QStringLiteral("CRC passed"), text);
    } else {
        QMessageBox::warning(window, QStringLiteral("CRC failed"), text);
    }
}
