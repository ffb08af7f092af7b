#include "app/stability_report_command.h"

#include "engine/run_status.h"
#include "widgets/read_only_text_dialog.h"

#include <QDir>
#include <QMessageBox>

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
    QString text = QString::fromLocal8Bit(ezuStabilityReport());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    showReadOnlyTextDialog(parent, {title, QSize(850, 600), QString(), true},
                           text + QStringLiteral("\nOutput folder: ") + folder);
}
