/*
 * Edits one connection between two HUBs in a form and writes it back only when the whole form
 * passes. editLineDialog fills the fields from the record, keeps the B → A side in step with A → B
 * while the symmetric box is checked, and runs the dialog. OK leads to acceptLineDialog, which
 * parses and checks into a copy, then assigns the caller's record and closes; on bad input it
 * warns and the form stays open.
 */
#include "dialogs/line_dialog.h"

#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Pointers to the form's input widgets, filled by position in editLineDialog: the initializer
// there must follow this member order.
struct LineFields {
    QSpinBox* hubA;
    QSpinBox* hubB;
    QLineEdit* capacityAB;
    QLineEdit* efficiencyAB;
    QLineEdit* capacityBA;
    QLineEdit* efficiencyBA;
    QLineEdit* length;
    QCheckBox* symmetric;
    QComboBox* policy;
};

QSpinBox* makeHubSpinBox(int hub, bool editable) {
    auto* box = new QSpinBox;
    // The box shows HUB numbers from 1 while records count from 0. Values outside the range are
    // clamped: with a single HUB, both ends of a new line show 1 and OK then refuses them as
    // equal.
    box->setRange(1, ezuHubCount());
    box->setValue(hub + 1);
    box->setEnabled(editable);
    return box;
}

// While the box is checked the B -> A fields mirror the A -> B texts as typed.
void syncSymmetricLineFields(const LineFields& fields) {
    const bool symmetric = fields.symmetric->isChecked();
    if (symmetric) {
        fields.capacityBA->setText(fields.capacityAB->text());
        fields.efficiencyBA->setText(fields.efficiencyAB->text());
    }
    // The mirrored fields are locked but keep their text, which acceptLineDialog still reads.
    // Typing 5 as the A → B capacity therefore stores 5 for B → A as well.
    fields.capacityBA->setEnabled(!symmetric);
    fields.efficiencyBA->setEnabled(!symmetric);
}

// Also used for the length. The finite test matters because infinity would pass the comparison
// with zero.
bool isCapacity(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// Zero is excluded and 1, a lossless line, is allowed.
bool isEfficiency(double value) {
    return std::isfinite(value) && value > 0.0 && value <= 1.0;
}

void acceptLineDialog(QDialog* dialog, LineRecord& line, const LineFields& fields) {
    // The parsed numbers land in this copy one by one. If the third field is malformed, the first
    // two are already written here, but `line` still holds its old values.
    LineRecord edited = line;
    edited.hubA = fields.hubA->value() - 1;
    edited.hubB = fields.hubB->value() - 1;
    const std::pair<QLineEdit*, double*> numbers[] = {
        {fields.capacityAB, &edited.capacityAB}, {fields.efficiencyAB, &edited.efficiencyAB},
        {fields.capacityBA, &edited.capacityBA}, {fields.efficiencyBA, &edited.efficiencyBA},
        {fields.length, &edited.length},
    };
    for (const auto& [field, value] : numbers) {
        const ParsedNumber parsed = parseNumber(field->text());
        if (!parsed.ok) {
            QMessageBox::warning(dialog, QStringLiteral("Invalid connection"),
                                 QStringLiteral("Enter valid numeric parameters."));
            return;
        }
        *value = parsed.value;
    }
    // Index 0 must stay the single-direction entry; editLineDialog adds the items in that order
    // and selects by the same rule.
    edited.singleDirection = fields.policy->currentIndex() == 0;
    if (edited.hubA == edited.hubB || !isCapacity(edited.capacityAB) ||
        !isCapacity(edited.capacityBA) || !isEfficiency(edited.efficiencyAB) ||
        !isEfficiency(edited.efficiencyBA) || !isCapacity(edited.length)) {
        QMessageBox::warning(dialog, QStringLiteral("Invalid connection"),
                             QStringLiteral("Select distinct HUBs, nonnegative finite capacities "
                                            "and length, and efficiencies in (0,1]."));
        return;
    }
    line = edited;
    dialog->accept();
}

} // namespace

LineRecord defaultNewLine() {
    // Values are positional and HUBs 0-based; swapping two of the neighbouring doubles would still
    // compile, so check the order against LineRecord.
    return {0, 1, 1.0, 1.0, 0.0, 1.0, 1.0, true};
}

bool editLineDialog(QWidget* parent, LineRecord& line, bool hubsEditable) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Inter-HUB connection"));
    dialog.resize(560, 420);
    auto* layout = makeDialogColumn(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    const LineFields fields = {
        makeHubSpinBox(line.hubA, hubsEditable),
        makeHubSpinBox(line.hubB, hubsEditable),
        makeNumberField(line.capacityAB),
        makeNumberField(line.efficiencyAB),
        makeNumberField(line.capacityBA),
        makeNumberField(line.efficiencyBA),
        makeNumberField(line.length),
        new QCheckBox(QStringLiteral("Keep directional parameters symmetric")),
        new QComboBox,
    };
    form->addRow(QStringLiteral("From HUB (A)"), fields.hubA);
    form->addRow(QStringLiteral("To HUB (B)"), fields.hubB);
    form->addRow(QStringLiteral("A → B capacity [kW]"), fields.capacityAB);
    form->addRow(QStringLiteral("A → B efficiency (0 < η ≤ 1)"), fields.efficiencyAB);
    form->addRow(QStringLiteral("B → A capacity [kW]"), fields.capacityBA);
    form->addRow(QStringLiteral("B → A efficiency (0 < η ≤ 1)"), fields.efficiencyBA);
    form->addRow(QStringLiteral("Length [km]"), fields.length);
    form->addRow(fields.symmetric);

    // Exact comparison: a NaN on either side leaves the box unchecked.
    fields.symmetric->setChecked(line.capacityAB == line.capacityBA &&
                                 line.efficiencyAB == line.efficiencyBA);
    // Only the A → B texts and the box are connected, so writing the B → A texts does not call
    // this again. The captured fields live until the modal dialog has returned.
    auto sync = [&fields] { syncSymmetricLineFields(fields); };
    QObject::connect(fields.symmetric, &QCheckBox::toggled, &dialog, sync);
    QObject::connect(fields.capacityAB, &QLineEdit::textChanged, &dialog, sync);
    QObject::connect(fields.efficiencyAB, &QLineEdit::textChanged, &dialog, sync);
    // The box was set before its signal was connected, so the initial locking needs this direct
    // call.
    sync();

    fields.policy->addItems({QStringLiteral("Single direction per interval"),
                             QStringLiteral("Legacy compatibility (opposing transfers allowed)")});
    fields.policy->setCurrentIndex(line.singleDirection ? 0 : 1);
    form->addRow(QStringLiteral("Flow policy"), fields.policy);

    auto* note =
        new QLabel(QStringLiteral("Zero capacity disables that direction. Existing "
                                  "legacy policy is preserved unless explicitly changed."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = makeOkCancelButtons(&dialog, [&] { acceptLineDialog(&dialog, line, fields); });
    layout->addWidget(buttons);
    return dialog.exec() == QDialog::Accepted;
}
