/*
 * Shows the engine's current settlement rules in a form and hands the edited set back as one unit
 * on OK. Cancel changes nothing, and rejected entries stay on screen for correction.
 */
#include "dialogs/market_settlement_dialog.h"

#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/number_text.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

void marketSettlementDialog(QWidget* parent) {
    const MarketSettlement settings = ezuMarketSettlement();
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Market Settlement Settings"));
    dialog.resize(650, 380);
    auto* form = new QFormLayout(&dialog);
    applyFormLayoutStyle(form);

    auto* highest = new QCheckBox(QStringLiteral("Settle at highest accepted offer"));
    highest->setChecked(settings.settleAtHighestTariff);
    auto* compensate = new QCheckBox(QStringLiteral("Compensate unsold offered energy"));
    compensate->setChecked(settings.compensateUnsold);
    QLineEdit* compensation = makeNumberField(settings.compensationPercent);
    QLineEdit* tariff = makeNumberField(settings.transmissionTariff);
    form->addRow(makeSectionTitle(QStringLiteral("Consumer settlement")));
    form->addRow(highest);
    form->addRow(makeSectionTitle(QStringLiteral("Provider compensation")));
    form->addRow(compensate);
    form->addRow(QStringLiteral("Compensation [%]"), compensation);
    form->addRow(makeSectionTitle(QStringLiteral("Transmission costs")));
    form->addRow(QStringLiteral("Transmission tariff [EUR/(kWh km)]"), tariff);
    auto* buttons = makeOkCancelButtons(&dialog, [&] {
        // Both numbers must parse even when compensation is switched off, because the percentage
        // is stored along with its switch.
        const ParsedNumber percent = parseNumber(compensation->text());
        const ParsedNumber perKm = parseNumber(tariff->text());
        // The setter checks the ranges itself and runs no rule check.
        if (percent.ok && perKm.ok &&
            ezuSetMarketSettlement(
                {highest->isChecked(), compensate->isChecked(), percent.value, perKm.value})) {
            dialog.accept();
            return;
        }
        // Reached both by text that is not a number and by values the engine refuses, hence the
        // general wording.
        QMessageBox::warning(&dialog, QStringLiteral("Invalid settings"),
                             QStringLiteral("Check percentage and tariff."));
    });
    form->addRow(buttons);

    dialog.exec();
}
