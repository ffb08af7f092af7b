#pragma once

// Reading and operating the widgets of a configuration dialog the way a user would.

#include "gui_support/gui_test_support.h"

#include <QDialogButtonBox>
#include <QString>
#include <QStringList>

class QFormLayout;
class QLineEdit;
class QTableWidget;
class QWidget;

// The index-th form layout inside `root`, in creation order.
QFormLayout* formOf(QWidget* root, int index = 0);

// One text per row of the form: the label of a labelled row, the text of a spanning label or
// button, "[widget]" for any other spanning widget.
QStringList formRows(QFormLayout* form);

// The field of the first form row labelled `label`, anywhere inside `root`.
QWidget* formField(QWidget* root, const QString& label);
QLineEdit* lineEdit(QWidget* root, const QString& label);
void setFieldText(QWidget* root, const QString& label, const QString& text);

// Clicks the button showing `text` (push buttons and check boxes).
void clickButton(QWidget* root, const QString& text);
void clickStandardButton(QWidget* root, QDialogButtonBox::StandardButton button);

// The cells of a two-column table, "time=value" per row.
QStringList tableRows(const QTableWidget* table);
// Replaces the rows of a two-column table by "time=value" texts.
void setTableRows(QTableWidget* table, const QStringList& rows);

// Answers a question with Yes, or a warning (which has no Yes) with OK.
DialogScript::Step pressYesOrOk();
