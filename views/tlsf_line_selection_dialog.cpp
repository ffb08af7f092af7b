/*
 * Derives a direction key from a series name and lets the user choose among such keys in a
 * filterable checklist. The item texts are the keys themselves, so the ticked texts can be stored
 * directly as the new selection. The caller's set is written only after OK.
 */
#include "views/tlsf_line_selection_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Covers hidden items as well, so both buttons act on the whole list and not just on the filtered
// part.
void setEveryItem(QListWidget* list, Qt::CheckState check) {
    for (int i = 0; i < list->count(); ++i) {
        list->item(i)->setCheckState(check);
    }
}

} // namespace

// "TLSF A-B [x]" and "Actual transfer A-B [kW]" both give "A-B", so one ticked direction covers
// both kinds of series. The numbers 5 and 16 are the prefix lengths including the trailing space.
// Other names give an empty string, which callers read as not directional.
QString tlsfDirectionKey(const QString& name) {
    QString rest;
    if (name.startsWith(QStringLiteral("TLSF "))) {
        rest = name.mid(5);
    } else if (name.startsWith(QStringLiteral("Actual transfer "))) {
        rest = name.mid(16);
    } else {
        return QString();
    }
    const qsizetype unit = rest.indexOf(QStringLiteral(" ["));
    // Without a unit part, everything after the prefix is the key.
    return unit >= 0 ? rest.left(unit) : rest;
}

bool tlsfLineSelectionDialog(QWidget* parent, const QStringList& directions,
                             QSet<QString>& selected) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("TLSF \u2014 Transmission Line Selection"));
    dialog.resize(570, 540);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Select directional transmission lines to display.")));
    auto* filter = new QLineEdit;
    filter->setPlaceholderText(QStringLiteral("Filter by HUB or direction"));
    layout->addWidget(filter);
    auto* list = new QListWidget;
    for (const QString& direction : directions) {
        auto* item = new QListWidgetItem(direction, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(selected.contains(direction) ? Qt::Checked : Qt::Unchecked);
    }
    layout->addWidget(list);
    auto* row = new QHBoxLayout;
    auto* selectAll = new QPushButton(QStringLiteral("Select All"));
    auto* deselectAll = new QPushButton(QStringLiteral("Deselect All"));
    row->addWidget(selectAll);
    row->addWidget(deselectAll);
    layout->addLayout(row);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    layout->addWidget(box);

    QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            // Hiding leaves the check state alone, and an empty filter text matches every item.
            item->setHidden(!item->text().contains(text, Qt::CaseInsensitive));
        }
    });
    QObject::connect(selectAll, &QPushButton::clicked, list,
                     [list] { setEveryItem(list, Qt::Checked); });
    QObject::connect(deselectAll, &QPushButton::clicked, list,
                     [list] { setEveryItem(list, Qt::Unchecked); });
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // Returning here leaves the caller's selection untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    QSet<QString> checked;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked) {
            checked.insert(list->item(i)->text());
        }
    }
    // Replaces the set instead of adding to it, so unticked directions drop out. Ticked items
    // hidden by the filter are included, and the result may be empty.
    selected = checked;
    return true;
}
