/*
 * Keeps time and value samples as plain text cells, with the table itself as the only store.
 * Numbers become text on the way in and go through parseNumber on the way out, so a cell may hold
 * unreadable text while it is being edited. readSamples is the gate that accepts or refuses the
 * table as a whole.
 */
#include "widgets/sample_table.h"

#include "widgets/number_text.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <cmath>

QTableWidget* makeSampleTable(const QString& valueHeader, int minimumHeight) {
    auto* table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Time [h]"), valueHeader});
    table->setAlternatingRowColors(true);
    table->verticalHeader()->setDefaultSectionSize(30);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setMinimumHeight(minimumHeight);
    return table;
}

QString sampleCellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

void setSampleCellText(QTableWidget* table, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = table->item(row, column)) {
        item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
}

void appendTimeRow(QTableWidget* table, double time, const QString& valueText) {
    const int row = table->rowCount();
    // The row must exist before setItem can fill it. rowsInserted is emitted here, so its
    // listeners still find both cells without items.
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(shortestNumberText(time)));
    table->setItem(row, 1, new QTableWidgetItem(valueText));
}

void appendTimeValueRow(QTableWidget* table, double time, double value) {
    appendTimeRow(table, time, shortestNumberText(value));
}

void addSampleRow(QTableWidget* table, const QString& valueText, int rowLimit) {
    const int rows = table->rowCount();
    if (rowLimit > 0 && rows >= rowLimit) {
        return;
    }
    double time = 0.0;
    if (rows > 0) {
        const ParsedNumber last = parseNumber(sampleCellText(table, rows - 1, 0));
        // After a last time of 5 the new row gets 6; an unreadable last time restarts at 0.
        time = last.ok ? last.value + 1.0 : 0.0;
    }
    appendTimeRow(table, time, valueText);
}

void removeCurrentSampleRow(QTableWidget* table) {
    const int row = table->currentRow();
    // Without a current cell currentRow() is -1.
    if (row >= 0) {
        table->removeRow(row);
    }
}

void updateSampleCount(QLabel* label, const QTableWidget* table) {
    label->setText(QStringLiteral("%1 samples").arg(table->rowCount()));
}

QLabel* makeSampleCountLabel(QTableWidget* table) {
    auto* label = new QLabel;
    auto update = [label, table] { updateSampleCount(label, table); };
    // The label is the context object, so both connections end when it is destroyed. The signals
    // do not report rows that already exist, hence the direct call below.
    QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, label, update);
    QObject::connect(table->model(), &QAbstractItemModel::rowsRemoved, label, update);
    update();
    return label;
}

std::optional<std::vector<Sample>> readSamples(const QTableWidget* table, double limit) {
    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const ParsedNumber time = parseNumber(sampleCellText(table, row, 0));
        const ParsedNumber value = parseNumber(sampleCellText(table, row, 1));
        // The finite checks must stay beside the range checks: NaN compares false with both bounds
        // and would pass them. Times 0, 1, 1 fail at the third row, since 1 <= 1. An empty table
        // gives an empty vector, not nullopt.
        if (!time.ok || !value.ok || !std::isfinite(time.value) || !std::isfinite(value.value) ||
            time.value < 0.0 || value.value < 0.0 || value.value > limit ||
            (!samples.empty() && time.value <= samples.back().time)) {
            return std::nullopt;
        }
        samples.push_back({time.value, value.value});
    }
    return samples;
}
