/*
 * Shows the External Provider settings of one HUB in a modal form and writes them back to the
 * engine when the user confirms. The form is filled from the engine's record; on OK the texts are
 * parsed, checked for finite values and put into a fresh copy of that record, which the engine may
 * still refuse. A refusal at either stage leaves the dialog open with the user's entries in place,
 * and Cancel changes nothing in the engine.
 */
#include "dialogs/external_provider_dialog.h"

#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"
#include "widgets/kept_text.h"
#include "widgets/number_text.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <cmath>

namespace {

// Plain pointers that own nothing: once added to the form, the widgets belong to the dialog and
// are deleted with it.
struct ExternalProviderFields {
    QCheckBox* enabled;
    QCheckBox* fixedAtPmax;
    QLineEdit* description;
    QLineEdit* pmax;
    QLineEdit* tariff;
    QLineEdit* lineCapacity;
    QLineEdit* lineLength;
};

void acceptExternalProvider(QDialog* dialog, int hub, const ExternalProviderFields& fields) {
    const QString numbersMessage = QStringLiteral("Check numeric values.");
    const ParsedNumber pmax = parseNumber(fields.pmax->text());
    const ParsedNumber tariff = parseNumber(fields.tariff->text());
    const ParsedNumber capacity = parseNumber(fields.lineCapacity->text());
    const ParsedNumber length = parseNumber(fields.lineLength->text());
    // "nan" and "inf" read as numbers, and the rule check passes over a disabled provider:
    // a value that is not finite counts as no number at all.
    const auto finite = [](const ParsedNumber& n) { return n.ok && std::isfinite(n.value); };
    if (!finite(pmax) || !finite(tariff) || !finite(capacity) || !finite(length)) {
        QMessageBox::warning(dialog, QStringLiteral("Invalid settings"), numbersMessage);
        return;
    }
    // Starts from the engine's present record, so any field the form does not show keeps its
    // value.
    ExternalProviderRecord record = ezuExternalProvider(hub);
    record.enabled = fields.enabled->isChecked();
    record.fixedAtPmax = fields.fixedAtPmax->isChecked();
    record.description = keptOrEditedText(fields.description->text(), record.description);
    record.pmax = pmax.value;
    record.tariff = tariff.value;
    record.lineCapacity = capacity.value;
    record.lineLength = length.value;
    // The dialog closes only when the engine has taken the record.
    if (commitOrWarn(
            dialog, QStringLiteral("Invalid settings"), numbersMessage,
            [&](std::string& message) { return ezuSetExternalProvider(hub, record, message); })) {
        dialog->accept();
    }
}

} // namespace

void externalProviderDialog(QWidget* parent, int hub) {
    // A negative index means that no HUB was chosen yet, so the user is asked. People count from 1
    // and the engine from 0: entering 3 edits index 2.
    if (hub < 0) {
        bool accepted = false;
        const int number =
            QInputDialog::getInt(parent, QStringLiteral("Select HUB"), QStringLiteral("HUB number"),
                                 1, 1, ezuHubCount(), 1, &accepted);
        if (!accepted) {
            return;
        }
        hub = number - 1;
    }
    const ExternalProviderRecord record = ezuExternalProvider(hub);

    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("External Provider — HUB %1").arg(hub + 1));
    dialog.resize(580, 430);
    auto* form = new QFormLayout(&dialog);
    applyFormLayoutStyle(form);
    const ExternalProviderFields fields = {
        new QCheckBox(QStringLiteral("Enabled")),
        new QCheckBox(QStringLiteral("Fixed Power at Pmax")),
        new QLineEdit(QString::fromStdString(record.description)),
        makeNumberField(record.pmax),
        makeNumberField(record.tariff),
        makeNumberField(record.lineCapacity),
        makeNumberField(record.lineLength),
    };
    fields.enabled->setChecked(record.enabled);
    fields.fixedAtPmax->setChecked(record.fixedAtPmax);
    form->addRow(makeSectionTitle(QStringLiteral("Operating settings")));
    form->addRow(fields.enabled);
    form->addRow(fields.fixedAtPmax);
    form->addRow(QStringLiteral("Description"), fields.description);
    form->addRow(makeSectionTitle(QStringLiteral("Power and tariff")));
    form->addRow(QStringLiteral("Pmax [kW]"), fields.pmax);
    form->addRow(QStringLiteral("Tariff [EUR/kWh]"), fields.tariff);
    form->addRow(makeSectionTitle(QStringLiteral("Transmission link")));
    form->addRow(QStringLiteral("Line capacity [kW]"), fields.lineCapacity);
    form->addRow(QStringLiteral("Length [km]"), fields.lineLength);
    // The handler refers to the local dialog and fields. That holds because exec() below does not
    // return until the dialog is closed; a non-blocking show would leave both references dangling.
    auto* buttons = makeOkCancelButtons(
        &dialog, [&dialog, hub, &fields] { acceptExternalProvider(&dialog, hub, fields); });
    form->addRow(buttons);
    dialog.exec();
}
