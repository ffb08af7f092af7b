/*
 * Finds widgets inside a dialog by the text a user sees and reads or operates them. Lookups start
 * from a root widget and search all its descendants, and the field helpers build on one another
 * from formField up to setFieldText. Form lookups answer a miss with null or an empty list, while
 * lineEdit and the click helpers record a test failure, so a renamed caption is reported by name.
 */
#include "gui_support/dialog_test_helpers.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

// An index past the last form gives null, which formRows accepts and turns into an empty list.
QFormLayout* formOf(QWidget* root, int index) {
    const QList<QFormLayout*> forms = root->findChildren<QFormLayout*>();
    return index < forms.size() ? forms[index] : nullptr;
}

namespace {

QString widgetText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return QStringLiteral("[widget]");
}

// A row may have no item in a role, and an item may hold a layout instead of a widget; both give
// null.
QWidget* itemWidget(QFormLayout* form, int row, QFormLayout::ItemRole role) {
    QLayoutItem* item = form->itemAt(row, role);
    return item ? item->widget() : nullptr;
}

} // namespace

QStringList formRows(QFormLayout* form) {
    QStringList rows;
    if (!form) {
        return rows;
    }
    for (int row = 0; row < form->rowCount(); ++row) {
        // The spanning role has to be tried first, because Qt also returns a spanning item when
        // asked for the field role. A row without a widget in any role adds nothing, so list
        // positions can fall behind form rows.
        if (QWidget* span = itemWidget(form, row, QFormLayout::SpanningRole)) {
            rows << widgetText(span);
        } else if (QWidget* label = itemWidget(form, row, QFormLayout::LabelRole)) {
            rows << widgetText(label);
        } else if (QWidget* field = itemWidget(form, row, QFormLayout::FieldRole)) {
            rows << widgetText(field);
        }
    }
    return rows;
}

QWidget* formField(QWidget* root, const QString& label) {
    for (QFormLayout* form : root->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // qobject_cast passes null through, so rows without a label are skipped here. The
            // caption must match in full, including any colon or ampersand.
            auto* caption = qobject_cast<QLabel*>(itemWidget(form, row, QFormLayout::LabelRole));
            if (caption && caption->text() == label) {
                return itemWidget(form, row, QFormLayout::FieldRole);
            }
        }
    }
    return nullptr;
}

// Fails the test both when the label is missing and when its field is another kind of widget.
QLineEdit* lineEdit(QWidget* root, const QString& label) {
    auto* field = qobject_cast<QLineEdit*>(formField(root, label));
    EXPECT_NE(field, nullptr) << label.toStdString();
    return field;
}

void setFieldText(QWidget* root, const QString& label, const QString& text) {
    if (QLineEdit* field = lineEdit(root, label)) {
        field->setText(text);
    }
}

void clickButton(QWidget* root, const QString& text) {
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
            // Returns at once, since a click can run a nested dialog or delete widgets that the
            // list still points to.
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

void clickStandardButton(QWidget* root, QDialogButtonBox::StandardButton standard) {
    for (QDialogButtonBox* box : root->findChildren<QDialogButtonBox*>()) {
        // A box without this button returns null, and the search moves on to the next box.
        if (QAbstractButton* button = box->button(standard)) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no standard button " << standard;
}

QStringList tableRows(const QTableWidget* table) {
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* time = table->item(row, 0);
        const QTableWidgetItem* value = table->item(row, 1);
        // A cell without an item reads as empty text, so a row with just a time of 2 gives "2=".
        rows << (time ? time->text() : QString()) + "=" + (value ? value->text() : QString());
    }
    return rows;
}

void setTableRows(QTableWidget* table, const QStringList& rows) {
    // Drops the old rows and their items but keeps the columns and headers.
    table->setRowCount(0);
    for (const QString& row : rows) {
        const QStringList cells = row.split('=');
        const int index = table->rowCount();
        table->insertRow(index);
        // value() yields an empty string for a missing part, so "2" fills the first cell and
        // leaves the second blank. The table takes ownership of the items.
        table->setItem(index, 0, new QTableWidgetItem(cells.value(0)));
        table->setItem(index, 1, new QTableWidgetItem(cells.value(1)));
    }
}

DialogScript::Step pressYesOrOk() {
    return [](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr) << dialog->windowTitle().toStdString();
        // Builds the matching pressButton step and runs it immediately on the same box.
        pressButton(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok)(box);
    };
}
