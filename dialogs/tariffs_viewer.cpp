/*
 * Shows the configured tariff summary in a read-only text window, with CRLF line ends turned into
 * plain LF for display.
 */
#include "dialogs/tariffs_viewer.h"

#include "reports/configuration_summary.h"
#include "widgets/read_only_text_dialog.h"

void tariffsViewer(QWidget* parent) {
    showReadOnlyTextDialog(
        parent,
        {QStringLiteral("Tariffs"), QSize(850, 600), QStringLiteral("Configured tariffs"), false},
        QString::fromStdString(tariffSummaryText())
            .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
