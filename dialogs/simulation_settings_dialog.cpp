/*
 * Lets the user edit the simulation's time base and passes it to the engine on OK. The settings
 * are read once on opening; that snapshot fills the fields and later supplies the horizon when
 * Mode A is chosen. OK parses the texts, checks duration and step first and the horizon against
 * them next, and closes the dialog only if the engine commit succeeds.
 */
#include "dialogs/simulation_settings_dialog.h"

#include "engine/engine_interface.h"
#include "widgets/dialog_frame.h"
#include "widgets/engine_commit.h"
#include "widgets/number_text.h"
#include "widgets/status_refresh.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <cmath>

namespace {

// Bundles the input widgets for the OK handler. The combo index is the mode number: 0 for Mode A,
// 1 for Mode B.
struct TimeBaseFields {
    QLineEdit* duration;
    QLineEdit* step;
    QComboBox* mode;
    QLineEdit* horizon;
};

// The tests run from left to right, so the division is reached with a positive step. 24 h in steps
// of 0.25 h makes 96 intervals.
bool validDurationAndStep(const ParsedNumber& duration, const ParsedNumber& step) {
    return duration.ok && step.ok && std::isfinite(duration.value) && std::isfinite(step.value) &&
           duration.value > 0.0 && step.value > 0.0 && duration.value / step.value <= kMaxIntervals;
}

// At least one step, at most half the duration, and a whole number of steps.
bool validHorizon(const ParsedNumber& horizon, double duration, double step) {
    if (!horizon.ok || !std::isfinite(horizon.value)) {
        return false;
    }
    // Needs a step above 0, so validDurationAndStep has to pass first. The tolerances absorb
    // rounding: 0.3 / 0.1 gives slightly less than 3 and still counts as whole. With duration 24
    // and step 0.25, a horizon of 12 is 48 steps and passes, 12.1 is 48.4 steps and fails, and
    // 12.25 exceeds half the duration.
    const double steps = horizon.value / step;
    return horizon.value >= step - 1e-9 && horizon.value <= 0.5 * duration + 1e-9 &&
           std::abs(steps - std::round(steps)) <= 1e-7;
}

void acceptSimulationSettings(QDialog* dialog, const SimulationTimeBase& opened,
                              const TimeBaseFields& fields) {
    const ParsedNumber duration = parseNumber(fields.duration->text());
    const ParsedNumber step = parseNumber(fields.step->text());
    const int mode = fields.mode->currentIndex();
    // Mode A keeps the stored horizon, whatever the hidden field holds.
    const ParsedNumber horizon =
        mode == 1 ? parseNumber(fields.horizon->text()) : ParsedNumber{true, opened.horizon};
    if (!validDurationAndStep(duration, step)) {
        QMessageBox::warning(
            dialog, QStringLiteral("Invalid settings"),
            QStringLiteral(
                "Positive finite duration and step required; maximum 100000 intervals."));
        return;
    }
    if (mode == 1 && !validHorizon(horizon, duration.value, step.value)) {
        QMessageBox::warning(
            dialog, QStringLiteral("Invalid horizon"),
            QStringLiteral(
                "Horizon must be a multiple of the step and at most half the duration."));
        return;
    }
    const SimulationTimeBase timeBase = {duration.value, step.value, horizon.value, mode};
    // A refused commit leaves the dialog open, so the entries can be corrected.
    if (commitOrWarn(
            dialog, QStringLiteral("Invalid settings"), QStringLiteral("Enter valid numbers."),
            [&](std::string& message) { return ezuSetSimulationSettings(timeBase, message); })) {
        dialog->accept();
    }
}

} // namespace

void simulationSettingsDialog(QWidget* window) {
    const SimulationTimeBase timeBase = ezuSimulationSettings();
    QDialog dialog(window);
    dialog.setWindowTitle(QStringLiteral("Simulation Settings"));
    dialog.resize(620, 390);
    auto* form = new QFormLayout(&dialog);
    applyFormLayoutStyle(form);

    // Without a positive stored horizon the field starts at one step, the smallest horizon that
    // validHorizon accepts.
    const TimeBaseFields fields = {
        makeNumberField(timeBase.duration),
        makeNumberField(timeBase.step),
        new QComboBox,
        makeNumberField(timeBase.horizon > 0.0 ? timeBase.horizon : timeBase.step),
    };
    fields.mode->addItems(
        {QStringLiteral("Mode A - Opt per Step"), QStringLiteral("Mode B - Opt per Horizon")});
    fields.mode->setCurrentIndex(timeBase.mode);
    auto* note = new QLabel(QStringLiteral("Mode B: horizon must be an integer multiple of the "
                                           "time step and no more than half the duration."));
    note->setObjectName(QStringLiteral("settingsNote"));
    note->setWordWrap(true);

    form->addRow(makeSectionTitle(QStringLiteral("Simulation time base")));
    form->addRow(QStringLiteral("Duration [h]"), fields.duration);
    form->addRow(QStringLiteral("Time step [h]"), fields.step);
    form->addRow(makeSectionTitle(QStringLiteral("Optimization mode")));
    form->addRow(QStringLiteral("Mode"), fields.mode);
    form->addRow(QStringLiteral("Scheduling Horizon [h]"), fields.horizon);
    form->addRow(note);
    auto* buttons =
        makeOkCancelButtons(&dialog, [&] { acceptSimulationSettings(&dialog, timeBase, fields); });
    form->addRow(buttons);

    // Hides the row's label together with the field, which hiding the field alone would not do.
    // The rows must already be in the form when this runs.
    auto showHorizon = [form, &fields, note](int mode) {
        form->setRowVisible(fields.horizon, mode == 1);
        note->setVisible(mode == 1);
    };
    QObject::connect(fields.mode, &QComboBox::currentIndexChanged, fields.horizon,
                     [&fields](int mode) { fields.horizon->setEnabled(mode == 1); });
    QObject::connect(fields.mode, &QComboBox::currentIndexChanged, &dialog, showHorizon);
    // The index was set before the signals were connected, so the first state has to be applied by
    // hand.
    fields.horizon->setEnabled(timeBase.mode == 1);
    showHorizon(timeBase.mode);

    dialog.exec();
    refreshStatusOf(window);
}
