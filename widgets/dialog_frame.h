#pragma once

// The frame the configuration dialogs share: their column layout and their OK and Cancel row.

#include <functional>

class QDialog;
class QDialogButtonBox;
class QVBoxLayout;

// A vertical layout on `dialog` with margins 18 and spacing 12.
QVBoxLayout* makeDialogColumn(QDialog* dialog);

// OK runs `onOk`, which accepts the dialog when the entries pass; Cancel rejects it.
QDialogButtonBox* makeOkCancelButtons(QDialog* dialog, const std::function<void()>& onOk);
