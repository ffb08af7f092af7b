/*
 * Shows the tariff summary in a read-only dialog, with its CRLF line ends turned into plain
 * newlines first.
 */
#include "app/dialogs/tariffs_viewer.h"

#include "app/common/read_only_text_dialog.h"
#include "reports/configuration_summary.h"

void tariffsViewer(QWidget* parent) {
    showReadOnlyTextDialog(
        parent,
        {QStringLiteral("Tariffs"), QSize(850, 600), QStringLiteral("Configured tariffs"), false},
        QString::fromStdString(tariffSummaryText())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
