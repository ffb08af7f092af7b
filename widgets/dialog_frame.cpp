/*
 * Builds the column layout and the button row separately, leaving the caller to add the row to the
 * column last.
 */
#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

QVBoxLayout* makeDialogColumn(QDialog* dialog) {
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    return layout;
}

QDialogButtonBox* makeOkCancelButtons(QDialog* dialog, const std::function<void()>& onOk) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Pressing OK closes nothing by itself; the dialog stays open unless onOk accepts it.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, onOk);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
