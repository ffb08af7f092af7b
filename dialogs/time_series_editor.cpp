/*
 * Lets the user edit a sample table through a chart and a table that share one working copy.
 * Dragging in the chart and typing in the table both change that copy, and each changed cell
 * triggers a repaint. OK checks the copy against the limit, and after the dialog has closed its
 * texts are written back to the source.
 */
#include "dialogs/time_series_editor.h"

#include "dialogs/series_preview.h"
#include "widgets/dialog_frame.h"
#include "widgets/sample_table.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Every cell gets an item, even for an empty text. The table has no parent yet; adding it to the
// dialog's layout hands over ownership.
QTableWidget* makeWorkingCopy(const QTableWidget* source) {
    const QTableWidgetItem* header = source->horizontalHeaderItem(1);
    auto* table = new QTableWidget(source->rowCount(), 2);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Time [h]"), header ? header->text() : QStringLiteral("Value")});
    for (int row = 0; row < source->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            table->setItem(row, column, new QTableWidgetItem(sampleCellText(source, row, column)));
        }
    }
    table->setAlternatingRowColors(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return table;
}

// OK: every row must hold increasing times and values within the limit.
void acceptTimeSeriesSamples(QDialog* dialog, const QTableWidget* table, double limit) {
    // The samples read here serve as a check and are dropped, because the caller copies the cell
    // texts and not the numbers.
    if (!readSamples(table, limit)) {
        QMessageBox::warning(
            dialog, QStringLiteral("Invalid sample"),
            QStringLiteral("Times must increase and values must be within the configured limit."));
        return;
    }
    dialog->accept();
}

} // namespace

void timeSeriesEditorDialog(QWidget* parent, QTableWidget* source, double limit) {
    // A negative limit would also break the chart, which clamps dragged values between 0 and the
    // limit.
    if (!std::isfinite(limit) || limit < 0.0) {
        return;
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Graphical time-series editor"));
    dialog.resize(850, 650);
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(
        QStringLiteral("Drag sample points vertically to edit values. Lines connect samples for "
                       "display only. Red points exceed the configured limit."));
    hint->setWordWrap(true);
    layout->addWidget(hint);

    QTableWidget* table = makeWorkingCopy(source);
    auto* preview = new SeriesPreview(table, limit);
    preview->setMinimumHeight(250);
    layout->addWidget(preview, 2);
    layout->addWidget(table, 1);
    // The chart re-reads changed rows by itself but does not repaint for them, so typing in the
    // table needs this connection.
    QObject::connect(table, &QTableWidget::cellChanged, preview, [preview] { preview->update(); });

    auto* buttons = makeOkCancelButtons(
        &dialog, [&dialog, table, limit] { acceptTimeSeriesSamples(&dialog, table, limit); });
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The row numbers still match, since the dialog is modal and offers no way to add or remove
    // rows.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            setSampleCellText(source, row, column, sampleCellText(table, row, column));
        }
    }
}
