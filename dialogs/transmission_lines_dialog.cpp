/*
 * Edits the list of lines between hubs in a table with Add, Edit and Remove. The changes go to a
 * local vector, and the table is rebuilt from it after each change, so a table row number is also
 * the index into the vector. OK hands the complete vector to the engine in one commit; Cancel
 * drops it.
 */
#include "dialogs/transmission_lines_dialog.h"

#include "dialogs/line_dialog.h"
#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"
#include "widgets/number_text.h"
#include "widgets/theme.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// Rebuilds all rows in vector order, which Edit and Remove rely on when they use the current row
// as an index. Sorting the table would break that link. The rebuild also clears the selection.
void fillLineTable(QTableWidget* table, const std::vector<LineRecord>& lines) {
    table->setRowCount(0);
    for (const LineRecord& line : lines) {
        const int row = table->rowCount();
        table->insertRow(row);
        // The cells follow the column order of the header labels set in transmissionLinesDialog,
        // so both lists have to change together, as does the count of 8. Hubs are stored from 0
        // and shown from 1: index 0 appears as "1".
        const QString cells[] = {
            QString::number(line.hubA + 1),
            QString::number(line.hubB + 1),
            shortestNumberText(line.capacityAB),
            shortestNumberText(line.efficiencyAB),
            shortestNumberText(line.capacityBA),
            shortestNumberText(line.efficiencyBA),
            shortestNumberText(line.length),
            line.singleDirection ? QStringLiteral("Single direction")
                                 : QStringLiteral("Legacy compatibility"),
        };
        for (int column = 0; column < 8; ++column) {
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
}

void transmissionLinesDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Inter-HUB Transmission Lines"));
    dialog.resize(1150, 560);
    auto* layout = makeDialogColumn(&dialog);
    layout->addWidget(makeSectionTitle(QStringLiteral("Directional transmission connections")));

    auto* table = new QTableWidget(0, 8);
    table->setHorizontalHeaderLabels(
        {QStringLiteral("HUB A"), QStringLiteral("HUB B"), QStringLiteral("A → B [kW]"),
         QStringLiteral("A → B efficiency"), QStringLiteral("B → A [kW]"),
         QStringLiteral("B → A efficiency"), QStringLiteral("Length [km]"),
         QStringLiteral("Flow policy")});
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be typed into, so the table cannot drift from the vector, and a double click is
    // free to open the line form.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table, 1);

    std::vector<LineRecord> working = ezuLines();
    fillLineTable(table, working);

    auto* row = new QHBoxLayout;
    auto* addButton = new QPushButton(QStringLiteral("Add line"));
    auto* editButton = new QPushButton(QStringLiteral("Edit selected line"));
    auto* removeButton = new QPushButton(QStringLiteral("Remove selected line"));
    row->addWidget(addButton);
    row->addWidget(editButton);
    row->addWidget(removeButton);
    row->addStretch();
    layout->addLayout(row);
    auto* buttons = makeOkCancelButtons(&dialog, [&] {
        // The dialog closes after a successful commit. On a refusal it stays open and the vector
        // keeps the edits made so far.
        if (commitOrWarn(&dialog, QStringLiteral("CRC"), QString(),
                         [&](std::string& message) { return ezuSetLines(working, message); })) {
            dialog.accept();
        }
    });
    layout->addWidget(buttons);

    QObject::connect(addButton, &QPushButton::clicked, &dialog, [&] {
        // A line joins two hubs, so with fewer than two the button does nothing.
        if (ezuHubCount() < 2) {
            return;
        }
        // The new line stays outside the vector until its form is confirmed, so a cancelled Add
        // leaves no trace.
        LineRecord line = defaultNewLine();
        if (editLineDialog(&dialog, line, true)) {
            working.push_back(line);
            fillLineTable(table, working);
        }
    });
    QObject::connect(editButton, &QPushButton::clicked, &dialog, [&] {
        // The current row is -1 when none is chosen, which must not be used as an index.
        const int current = table->currentRow();
        if (current >= 0 &&
            editLineDialog(&dialog, working[static_cast<std::size_t>(current)], true)) {
            fillLineTable(table, working);
        }
    });
    // Goes through the button, so a double click and "Edit selected line" share one handler.
    QObject::connect(table, &QTableWidget::cellDoubleClicked, editButton, &QPushButton::click);
    QObject::connect(removeButton, &QPushButton::clicked, &dialog, [&] {
        const int current = table->currentRow();
        if (current >= 0) {
            // Later lines move up by one, and the rebuild below gives the rows their new numbers.
            working.erase(working.begin() + current);
            fillLineTable(table, working);
        }
    });
    dialog.exec();
}
