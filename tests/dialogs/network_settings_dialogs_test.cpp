/*
 * Checks the hub count and external provider dialogs, including their input limits, questions,
 * refusals and effect on the engine state. DialogScript steps answer the modal windows in the
 * order they appear, and a parent dialog takes a further step when it returns from a message box.
 * The hub count tests use a real Window and read its first metric label, which changes only when
 * the window is refreshed. The external provider tests run without a parent and compare the stored
 * record before and after.
 */
#include "dialogs/external_provider_dialog.h"
#include "dialogs/hub_count_dialog.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class NetworkSettingsDialogsTest : public GuiFixture {};

// Builds a step that checks the number prompt, reports its limits on request and accepts the given
// value. The pointers are copied into the step and written during run(), so the variables behind
// them must live until then; a null pointer skips that report.
DialogScript::Step answerInt(int value, int* minimum = nullptr, int* maximum = nullptr,
                             int* initial = nullptr) {
    return [=](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        // On failure this leaves only the step, not the test, and the prompt is then not answered
        // here.
        ASSERT_NE(input, nullptr);
        if (minimum) {
            *minimum = input->intMinimum();
        }
        if (maximum) {
            *maximum = input->intMaximum();
        }
        // Has to be read before setIntValue below, or it would report the answer instead of the
        // value offered by the dialog.
        if (initial) {
            *initial = input->intValue();
        }
        // The same step serves both number prompts, and the window title decides which label is
        // expected.
        EXPECT_EQ(input->labelText(), dialog->windowTitle() == "HUB configuration"
                                          ? "Number of HUBs (1–32):"
                                          : "HUB number");
        input->setIntValue(value);
        input->accept();
    };
}

// Going from 2 to 5 hubs loses nothing, so the prompt is the only window. The fifth hub, index 4,
// must come with a default external provider record, and the window must show the new count.
TEST_F(NetworkSettingsDialogsTest, HubCountRaisesWithoutAskingAndRefreshes) {
    Window window;
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    DialogScript script;
    script.then(answerInt(5, &minimum, &maximum, &initial));
    script.run([&] { hubCountDialog(&window); });
    EXPECT_EQ(script.titles(), QStringList({"HUB configuration"}));
    EXPECT_EQ(std::make_tuple(minimum, maximum, initial), std::make_tuple(1, 32, 2));
    EXPECT_EQ(ezuHubCount(), 5);
    EXPECT_EQ(window.metricValueLabels()[0]->text(), "5");
    EXPECT_EQ(ezuExternalProvider(4), ExternalProviderRecord{});
}

// The label is used as a refresh detector. The engine holds 3 hubs while the window still shows 2,
// so a refresh after either session would turn the label into "3".
TEST_F(NetworkSettingsDialogsTest, HubCountSameOrCancelledChangesAndRefreshesNothing) {
    Window window;
    g_hubs.resize(3); // behind the window's back: only a refresh would show it
    // Resized together with the hubs to keep one external provider record for each of them.
    g_externalProviders.resize(3);
    DialogScript same;
    same.then(answerInt(3));
    same.run([&] { hubCountDialog(&window); });
    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([&] { hubCountDialog(&window); });
    EXPECT_EQ(window.metricValueLabels()[0]->text(), "2");
    EXPECT_EQ(ezuHubCount(), 3);
}

// Lowering the count destroys data, so a second window asks first, with No as the default button
// so that a plain Enter does not remove anything. Declining keeps both hubs.
TEST_F(NetworkSettingsDialogsTest, HubCountReductionAsksWithNoAsDefault) {
    Window window;
    QPushButton* defaultButton = nullptr;
    DialogScript declined;
    declined.then(answerInt(1)).then([&](QWidget* box) {
        defaultButton = qobject_cast<QMessageBox*>(box)->defaultButton();
        EXPECT_EQ(defaultButton, qobject_cast<QMessageBox*>(box)->button(QMessageBox::No));
        // pressButton returns a step, which is called directly here because the box had to be
        // inspected before being answered.
        pressButton(QMessageBox::No)(box);
    });
    declined.run([&] { hubCountDialog(&window); });
    EXPECT_EQ(declined.titles(), QStringList({"HUB configuration", "Confirm HUB removal"}));
    EXPECT_EQ(declined.texts()[1],
              "Removing HUBs also removes their resources, links and events. Continue?");
    EXPECT_EQ(ezuHubCount(), 2);

    DialogScript confirmed;
    confirmed.then(answerInt(1)).then(pressButton(QMessageBox::Yes));
    confirmed.run([&] { hubCountDialog(&window); });
    EXPECT_EQ(ezuHubCount(), 1);
    // With a single hub left, no link between hubs can remain.
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(window.metricValueLabels()[0]->text(), "1");
}

// Covers the connection from the main window to the dialog: the button is found by its visible
// text, and answerInt then checks that the prompt it opens is the hub count.
TEST_F(NetworkSettingsDialogsTest, ConfigureHubsButtonOpensTheHubCount) {
    Window window;
    QPushButton* button = nullptr;
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == "Configure HUBs") {
            button = candidate;
        }
    }
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    DialogScript script;
    script.then(answerInt(4));
    script.run([&] { button->click(); });
    EXPECT_EQ(ezuHubCount(), 4);
}

// One session changes the fields and commits them together. The Pmax of 300 above the line
// capacity of 250 is accepted, so the dialog does not tie these two values to each other.
TEST_F(NetworkSettingsDialogsTest, ExternalProviderRowsAndCommit) {
    g_externalProviders[0].description = "Grid";
    g_externalProviders[0].pmax = 0.25;
    QStringList rows;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        rows = formRows(formOf(dialog));
        EXPECT_EQ(lineEdit(dialog, "Pmax [kW]")->text(), "0.25");
        EXPECT_EQ(lineEdit(dialog, "Description")->text(), "Grid");
        EXPECT_EQ(dialog->size(), QSize(580, 430));
        // A click toggles the box, so the expected result relies on the record starting out
        // disabled.
        clickButton(dialog, "Enabled");
        setFieldText(dialog, "Pmax [kW]", "300");
        setFieldText(dialog, "Tariff [EUR/kWh]", "0.3");
        setFieldText(dialog, "Line capacity [kW]", "250");
        // Exponent notation is valid input: "1e1" is stored as 10.
        setFieldText(dialog, "Length [km]", "1e1");
        setFieldText(dialog, "Description", "Grid é");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([] { externalProviderDialog(nullptr, 0); });
    EXPECT_EQ(script.titles(), QStringList({"External Provider — HUB 1"}));
    EXPECT_EQ(rows,
              QStringList({"Operating settings", "Enabled", "Fixed Power at Pmax", "Description",
                           "Power and tariff", "Pmax [kW]", "Tariff [EUR/kWh]", "Transmission link",
                           "Line capacity [kW]", "Length [km]", "[widget]"}));
    const ExternalProviderRecord record = ezuExternalProvider(0);
    EXPECT_TRUE(record.enabled);
    EXPECT_FALSE(record.fixedAtPmax);
    EXPECT_EQ(record.description, "Grid é");
    EXPECT_EQ(record.pmax, 300.0);
    EXPECT_EQ(record.lineLength, 10.0);
    EXPECT_TRUE(ezuHasUnsavedChanges());
}

// The lone byte E9 is not valid UTF-8, so decoding it for the field and encoding it again would
// yield different bytes. The stored description must therefore stay as it is unless the user edits
// that field, even when another field is committed.
TEST_F(NetworkSettingsDialogsTest, ExternalProviderKeepsTheBytesOfAnUntouchedDescription) {
    g_externalProviders[0].description = "Grid \xe9"; // Latin-1, not UTF-8
    DialogScript script;
    script.then([](QWidget* dialog) {
        setFieldText(dialog, "Tariff [EUR/kWh]", "0.3");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([] { externalProviderDialog(nullptr, 0); });
    EXPECT_EQ(ezuExternalProvider(0).tariff, 0.3);
    EXPECT_EQ(ezuExternalProvider(0).description, "Grid \xe9");
}

// Two different checks refuse here. An empty field is no number and is stopped by the dialog
// itself, while -5 is a number and gets as far as the rule check, whose message names the hub.
// Both times the form returns for another try.
TEST_F(NetworkSettingsDialogsTest, ExternalProviderRefusalsKeepRecordAndEntries) {
    const ExternalProviderRecord before = ezuExternalProvider(1);
    QString kept;
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            setFieldText(dialog, "Pmax [kW]", "");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok))
        .then([](QWidget* dialog) {
            // Needed for the second refusal, because a disabled provider is passed over by the
            // rule check and -5 would not be reported by it.
            clickButton(dialog, "Enabled");
            setFieldText(dialog, "Pmax [kW]", "-5");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok))
        .then([&](QWidget* dialog) {
            // Read after the refusal to show that the form keeps what was typed instead of
            // reloading the stored value.
            kept = lineEdit(dialog, "Pmax [kW]")->text();
            rejectDialog()(dialog);
        });
    script.run([] { externalProviderDialog(nullptr, 1); });
    EXPECT_EQ(script.titles(), QStringList({"External Provider — HUB 2", "Invalid settings",
                                            "External Provider — HUB 2", "Invalid settings",
                                            "External Provider — HUB 2"}));
    EXPECT_EQ(script.texts()[1], "Check numeric values.");
    EXPECT_EQ(script.texts()[3], "Invalid external provider for HUB2");
    EXPECT_EQ(kept, "-5");
    EXPECT_EQ(ezuExternalProvider(1), before);
}

// The rule check passes over a disabled External Provider, so the field itself must refuse
// a value that is not finite.
TEST_F(NetworkSettingsDialogsTest, ExternalProviderRefusesNonFiniteNumbersWhenDisabled) {
    ASSERT_FALSE(ezuExternalProvider(0).enabled);
    const ExternalProviderRecord before = ezuExternalProvider(0);
    for (const char* field :
         {"Pmax [kW]", "Tariff [EUR/kWh]", "Line capacity [kW]", "Length [km]"}) {
        // "1e999" looks like an ordinary number but exceeds the range of a double, and the last
        // entry adds surrounding blanks and mixed case. With four fields this makes twenty
        // sessions, and the trace below names the failing pair.
        for (const char* text : {"nan", "inf", "-inf", "1e999", " -NaN "}) {
            SCOPED_TRACE(std::string(field) + " = " + text);
            DialogScript script;
            script
                .then([&](QWidget* dialog) {
                    setFieldText(dialog, field, text);
                    clickStandardButton(dialog, QDialogButtonBox::Ok);
                })
                .then(pressButton(QMessageBox::Ok))
                .then(rejectDialog());
            script.run([] { externalProviderDialog(nullptr, 0); });
            // Form, message, form again. Stops the test here if a value was accepted, since the
            // next line indexes the second text.
            ASSERT_EQ(script.texts().size(), 3);
            EXPECT_EQ(script.texts()[1], "Check numeric values.");
            EXPECT_EQ(ezuExternalProvider(0), before);
        }
    }
    EXPECT_FALSE(ezuHasUnsavedChanges());
}

// A hub index of -1 means that no hub is chosen yet, so a prompt comes first. It counts from one:
// the answer 2 opens the record at index 1. Cancelling the prompt ends the call without opening
// the form.
TEST_F(NetworkSettingsDialogsTest, ExternalProviderMenuAsksForTheHubFirst) {
    int minimum = 0;
    int maximum = 0;
    int initial = 0;
    DialogScript script;
    script.then(answerInt(2, &minimum, &maximum, &initial)).then(rejectDialog());
    script.run([] { externalProviderDialog(nullptr, -1); });
    EXPECT_EQ(script.titles(), QStringList({"Select HUB", "External Provider — HUB 2"}));
    // The upper limit is the current number of hubs, not the 32 allowed by the hub count dialog.
    EXPECT_EQ(std::make_tuple(minimum, maximum, initial), std::make_tuple(1, 2, 1));

    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([] { externalProviderDialog(nullptr, -1); });
    EXPECT_EQ(cancelled.titles(), QStringList({"Select HUB"}));
    EXPECT_EQ(cancelled.unexpectedDialogs(), 0);
}

} // namespace
