/*
 * Checks the market settlement, simulation settings and tariff dialogs by scripting their widgets
 * and, for the two that edit settings, reading the engine's values back. The steps are queued in a
 * DialogScript before the blocking call, and the entries travel from the fields to the engine
 * state when OK is accepted. Refusals are tested by comparing that state with a copy taken
 * beforehand. The simulation tests also pass a Window, whose status label has to follow the
 * engine's mode once the dialog has closed.
 */
#include "dialogs/market_settlement_dialog.h"
#include "dialogs/simulation_settings_dialog.h"
#include "dialogs/tariffs_viewer.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"
#include "reports/configuration_summary.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

class SettingsDialogsTest : public GuiFixture {};

TEST_F(SettingsDialogsTest, MarketSettlementRowsAndRanges) {
    QStringList rows;
    DialogScript first;
    first.then([&](QWidget* dialog) {
        rows = formRows(formOf(dialog));
        EXPECT_EQ(lineEdit(dialog, "Compensation [%]")->text(), "20");
        rejectDialog()(dialog);
    });
    first.run([] { marketSettlementDialog(nullptr); });
    EXPECT_EQ(first.titles(), QStringList({"Market Settlement Settings"}));
    EXPECT_EQ(rows, QStringList({"Consumer settlement", "Settle at highest accepted offer",
                                 "Provider compensation", "Compensate unsold offered energy",
                                 "Compensation [%]", "Transmission costs",
                                 "Transmission tariff [EUR/(kWh km)]", "[widget]"}));

    // Compensation runs from 0 to 100 with both ends allowed, so 100.0001 and -1 fail. The tariff
    // may be 0 but not negative, and both fields need finite numbers.
    const struct {
        QString percent;
        QString tariff;
        bool accepted;
    } cases[] = {
        {"0", "0", true},   {"100", "0.002", true}, {"100.0001", "0", false},
        {"-1", "0", false}, {"50", "-0.1", false},  {"x", "0", false},
        {"50", "", false},  {"nan", "0", false},    {"50", "inf", false},
    };
    for (const auto& c : cases) {
        // Accepted values stay stored for the cases that follow, so the copy is taken anew in each
        // pass: after the second case a refused entry must leave 100 and 0.002 in place.
        const MarketSettlement before = ezuMarketSettlement();
        DialogScript script;
        script
            .then([&](QWidget* dialog) {
                clickButton(dialog, "Compensate unsold offered energy");
                setFieldText(dialog, "Compensation [%]", c.percent);
                setFieldText(dialog, "Transmission tariff [EUR/(kWh km)]", c.tariff);
                clickStandardButton(dialog, QDialogButtonBox::Ok);
            })
            .then(pressButton(QMessageBox::Ok))
            .then(rejectDialog());
        script.run([] { marketSettlementDialog(nullptr); });
        if (c.accepted) {
            // One title means that OK closed the dialog at once. A refusal gives three: the
            // dialog, the warning, and the dialog again for the cancel.
            EXPECT_EQ(script.titles().size(), 1) << c.percent.toStdString();
            EXPECT_EQ(ezuMarketSettlement().compensationPercent, c.percent.toDouble());
            EXPECT_EQ(ezuMarketSettlement().transmissionTariff, c.tariff.toDouble());
        } else {
            ASSERT_EQ(script.titles().size(), 3) << c.percent.toStdString();
            EXPECT_EQ(script.titles()[1], "Invalid settings");
            EXPECT_EQ(script.texts()[1], "Check percentage and tariff.");
            EXPECT_EQ(ezuMarketSettlement(), before);
        }
    }
}

// Filled as an aggregate, so the order of the fields is the order of the values in the case table.
// The numbers are kept as text because unreadable and empty entries have to be tried as well.
struct SimulationAttempt {
    QString duration = "24";
    QString step = "0.25";
    int mode = 1;
    QString horizon = "0.25";
};

// Presses OK with the entries and answers a warning; returns its title, empty when none.
QStringList trySimulationSettings(Window& window, const SimulationAttempt& attempt) {
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            setFieldText(dialog, "Duration [h]", attempt.duration);
            setFieldText(dialog, "Time step [h]", attempt.step);
            qobject_cast<QComboBox*>(formField(dialog, "Mode"))->setCurrentIndex(attempt.mode);
            setFieldText(dialog, "Scheduling Horizon [h]", attempt.horizon);
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok))
        .then(rejectDialog());
    script.run([&] { simulationSettingsDialog(&window); });
    // Entry 0 is the settings dialog. mid(1, 1) yields the warning's title, and below its text, or
    // an empty list when OK was accepted, so callers treat an empty result as success.
    QStringList warning = script.titles().mid(1, 1);
    warning += script.texts().mid(1, 1);
    return warning;
}

TEST_F(SettingsDialogsTest, SimulationSettingsDurationStepAndHorizonRules) {
    Window window;
    const QStringList intervals = {
        "Invalid settings",
        "Positive finite duration and step required; maximum 100000 intervals."};
    const QStringList horizon = {
        "Invalid horizon", "Horizon must be a multiple of the step and at most half the duration."};
    // Duration / step may reach 100000 intervals, so 100001 / 1 fails. With a step of 0.25,
    // horizon 0.3 is 1.2 steps and fails, 12 is exactly half of 24 and passes, and 12.25 is a
    // whole 49 steps but over half. Mode 0 accepts an empty horizon.
    const struct {
        SimulationAttempt attempt;
        QStringList warning;
    } cases[] = {
        {{"100000", "1", 0, ""}, {}},          {{"100001", "1", 0, ""}, intervals},
        {{"0", "1", 0, ""}, intervals},        {{"24", "0", 0, ""}, intervals},
        {{"24", "inf", 0, ""}, intervals},     {{"", "1", 0, ""}, intervals},
        {{"24", "0.25", 1, "0.25"}, {}},       {{"24", "0.25", 1, "12"}, {}},
        {{"24", "0.25", 1, "0.3"}, horizon},   {{"24", "0.25", 1, "0.2"}, horizon},
        {{"24", "0.25", 1, "12.25"}, horizon}, {{"24", "0.25", 1, "x"}, horizon},
    };
    for (const auto& c : cases) {
        const SimulationTimeBase before = ezuSimulationSettings();
        EXPECT_EQ(trySimulationSettings(window, c.attempt), c.warning)
            << c.attempt.duration.toStdString() << " " << c.attempt.horizon.toStdString();
        if (c.warning.isEmpty()) {
            EXPECT_EQ(ezuSimulationSettings().duration, c.attempt.duration.toDouble());
            EXPECT_EQ(ezuSimulationSettings().mode, c.attempt.mode);
        } else {
            EXPECT_EQ(ezuSimulationSettings(), before);
        }
    }
    // The last accepted case chose index 1, and the refused ones after it must not change the
    // label.
    EXPECT_EQ(window.modeStatusLabel()->text(), "Mode B");
}

TEST_F(SettingsDialogsTest, SimulationSettingsRuleCheckRefusalUsesItsText) {
    Window window;
    g_lines[0].efficiencyAB = 0.0; // a fault elsewhere makes the rule check refuse
    const SimulationTimeBase before = ezuSimulationSettings();
    // 48 h in steps of 1 h is valid by itself, so the warning's text comes from the rule check,
    // and the old time base must still be in place afterwards.
    EXPECT_EQ(trySimulationSettings(window, {"48", "1", 0, ""}),
              QStringList({"Invalid settings", "Invalid inter-HUB link #1"}));
    EXPECT_EQ(ezuSimulationSettings(), before);
}

TEST_F(SettingsDialogsTest, SimulationSettingsModeAHidesTheHorizonAndKeepsIt) {
    Window window;
    g_mode = 1;
    // With a stored horizon of 0 the field opens showing the time step, 0.5. That value is not
    // written back in mode 0, so the engine's horizon is still 0 at the end.
    g_horizon = 0.0;
    g_timeStep = 0.5;
    QString opened;
    bool visibleB = false;
    bool visibleA = true;
    bool enabledA = true;
    bool noteVisibleA = true;
    QStringList rows;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        rows = formRows(formOf(dialog));
        QLineEdit* field = lineEdit(dialog, "Scheduling Horizon [h]");
        auto* form = formOf(dialog);
        opened = field->text();
        visibleB = form->isRowVisible(field);
        qobject_cast<QComboBox*>(formField(dialog, "Mode"))->setCurrentIndex(0);
        visibleA = form->isRowVisible(field);
        enabledA = field->isEnabled();
        noteVisibleA = dialog->findChild<QLabel*>("settingsNote")->isVisible();
        // The hidden field is not read: in mode 1 this text would bring up the horizon warning,
        // but here OK closes the dialog with a single title.
        field->setText("garbage");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([&] { simulationSettingsDialog(&window); });
    EXPECT_EQ(script.titles(), QStringList({"Simulation Settings"}));
    EXPECT_EQ(rows, QStringList({"Simulation time base", "Duration [h]", "Time step [h]",
                                 "Optimization mode", "Mode", "Scheduling Horizon [h]",
                                 "Mode B: horizon must be an integer multiple of the time step "
                                 "and no more than half the duration.",
                                 "[widget]"}));
    EXPECT_EQ(opened, "0.5");
    EXPECT_TRUE(visibleB);
    EXPECT_FALSE(visibleA);
    EXPECT_FALSE(enabledA);
    EXPECT_FALSE(noteVisibleA);
    EXPECT_EQ(ezuSimulationSettings().mode, 0);
    EXPECT_EQ(ezuSimulationSettings().horizon, 0.0);
}

TEST_F(SettingsDialogsTest, SimulationSettingsRefreshesAlsoAfterCancel) {
    Window window;
    g_mode = 1; // behind the window's back
    DialogScript script;
    // Cancelling stores nothing, so the label reading Mode B shows that the window rereads the
    // engine whatever the dialog's result.
    script.then(rejectDialog());
    script.run([&] { simulationSettingsDialog(&window); });
    EXPECT_EQ(window.modeStatusLabel()->text(), "Mode B");
}

TEST_F(SettingsDialogsTest, TariffsViewerShowsTheSummaryReadOnlyWithoutWrap) {
    QString section;
    bool readOnly = false;
    // Starts at a value other than the expected NoWrap, as readOnly starts at false, so the checks
    // fail if the step does not run.
    QPlainTextEdit::LineWrapMode wrap = QPlainTextEdit::WidgetWidth;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        section = dialog->findChild<QLabel*>("sectionTitle")->text();
        auto* view = dialog->findChild<QPlainTextEdit*>();
        readOnly = view->isReadOnly();
        wrap = view->lineWrapMode();
        EXPECT_EQ(dialog->size(), QSize(850, 600));
        clickStandardButton(dialog, QDialogButtonBox::Close);
    });
    script.run([] { tariffsViewer(nullptr); });
    EXPECT_EQ(script.titles(), QStringList({"Tariffs"}));
    // QPlainTextEdit returns its text with plain line feeds, so CRLF pairs in the summary are
    // converted before the comparison.
    EXPECT_EQ(script.texts(),
              QStringList({QString::fromStdString(tariffSummaryText()).replace("\r\n", "\n")}));
    EXPECT_TRUE(script.texts()[0].contains("HUB2_Cons1 | Consumer buying price: 0.250 EUR/kWh"));
    EXPECT_EQ(section, "Configured tariffs");
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(wrap, QPlainTextEdit::NoWrap);
}

} // namespace
