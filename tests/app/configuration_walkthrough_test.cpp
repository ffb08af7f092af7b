// A user builds a third HUB through the dialogs, saves, reloads and runs it.

#include "app/main_window.h"
#include "app/workspace.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ConfigurationWalkthroughTest : public WorkspaceGuiFixture {
protected:
    // Runs a menu entry with the script's answers; every dialog must be expected.
    void runEntry(Window& window, const QString& menu, const QString& entry, DialogScript script) {
        // The entry is looked up by its visible texts, so renaming a menu or an entry breaks the
        // walkthrough here.
        QAction* action = findActionByText(findMenuByTitle(&window, menu), entry);
        // A failed ASSERT returns from this helper only, so the test body carries on with its next
        // step.
        ASSERT_NE(action, nullptr) << entry.toStdString();
        // Triggering happens inside the script's run, because the dialogs opened by the action
        // have to be answered before trigger returns.
        script.run([action] { action->trigger(); });
        EXPECT_EQ(script.unexpectedDialogs(), 0) << entry.toStdString();
        EXPECT_TRUE(script.allStepsDone()) << entry.toStdString();
        // Titles pile up over all entries run in the test, so the checks at its end can look for a
        // dialog from any earlier step.
        titles << script.titles();
    }

    // Opens a kind's list, switches to HUB 3, adds one resource with the given fields.
    void addAtHub3(Window& window, const QString& entry,
                   const std::vector<std::pair<QString, QString>>& fields) {
        DialogScript script;
        script
            .then([](QWidget* list) {
                // The combo box counts from 0, so index 2 is HUB 3. The switch must come before
                // Add, or the resource would go to the HUB shown at first.
                list->findChild<QComboBox*>()->setCurrentIndex(2);
                clickButton(list, "Add");
            })
            .then([fields](QWidget* form) {
                for (const auto& [label, text] : fields) {
                    setFieldText(form, label, text);
                }
                clickStandardButton(form, QDialogButtonBox::Ok);
            })
            .then([](QWidget* list) { clickStandardButton(list, QDialogButtonBox::Ok); });
        runEntry(window, "Network Settings", entry, std::move(script));
    }

    QStringList titles;
};

TEST_F(ConfigurationWalkthroughTest, ThirdHubBuiltSavedReloadedAndRun) {
    Window window;
    window.show();
    // An empty script means that no dialog may appear: on a fresh window, a new configuration is
    // made without a question.
    runEntry(window, "File", "New Configuration", DialogScript());
    ASSERT_EQ(ezuHubCount(), 2);

    DialogScript hubs;
    hubs.then([](QWidget* input) {
        qobject_cast<QInputDialog*>(input)->setIntValue(3);
        qobject_cast<QInputDialog*>(input)->accept();
    });
    runEntry(window, "Network Settings", "HUBs...", std::move(hubs));
    ASSERT_EQ(ezuHubCount(), 3);

    addAtHub3(window, "Providers...",
              {{"ID", "HUB3_Solar"},
               {"Pmax [kW]", "60"},
               {"Tariff [EUR/kWh]", "0.1"},
               {"Local line capacity [kW]", "60"}});
    addAtHub3(window, "Consumers...",
              {{"ID", "HUB3_Load"},
               {"Maximum demand [kW]", "40"},
               {"Tariff [EUR/kWh]", "0.3"},
               {"Local line capacity [kW]", "40"}});
    addAtHub3(window, "B_Storage...",
              {{"ID", "HUB3_Bat"},
               {"Power [kW]", "10"},
               {"Energy capacity [kWh]", "50"},
               {"Local line capacity [kW]", "10"}});

    DialogScript lines;
    lines.then([](QWidget* table) { clickButton(table, "Add line"); })
        .then([](QWidget* editor) {
            // The spin boxes count HUBs from 1, while the engine counts from 0: 3 and 1 come back
            // as 2 and 0 in the LineRecord checked after loading.
            qobject_cast<QSpinBox*>(formField(editor, "From HUB (A)"))->setValue(3);
            qobject_cast<QSpinBox*>(formField(editor, "To HUB (B)"))->setValue(1);
            setFieldText(editor, "A → B capacity [kW]", "30");
            setFieldText(editor, "A → B efficiency (0 < η ≤ 1)", "0.95");
            setFieldText(editor, "Length [km]", "4");
            clickStandardButton(editor, QDialogButtonBox::Ok);
        })
        .then([](QWidget* table) { clickStandardButton(table, QDialogButtonBox::Ok); });
    runEntry(window, "Network Settings", "Inter-HUB Transmission Lines...", std::move(lines));
    EXPECT_EQ(window.metricValueLabels()[1]->text(), "3");
    EXPECT_EQ(window.metricValueLabels()[6]->text(), "2");
    // The asterisk stands for unsaved changes; after saving, the label shows the bare file name.
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "Untitled scenario *");

    // The default network starves HUB 2 after two and a half hours.
    DialogScript settings;
    settings.then([](QWidget* dialog) {
        setFieldText(dialog, "Duration [h]", "2");
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    runEntry(window, "Simulation", "Simulation Settings...", std::move(settings));

    const QString path = workspace.filePath("three.orx");
    DialogScript save;
    save.then(acceptFileDialog(path))
        .then(acceptTextInput("Third HUB"))
        .then(pressButton(QMessageBox::Ok));
    runEntry(window, "File", "Save Configuration As...", std::move(save));
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "three.orx");

    // Going back to the two default HUBs first makes sure that the third one found after loading
    // comes from the file and not from memory.
    runEntry(window, "File", "New Configuration", DialogScript());
    ASSERT_EQ(ezuHubCount(), 2);
    DialogScript load;
    // A new configuration counts as unsaved.
    load.then(pressButton(QMessageBox::Yes))
        .then(acceptFileDialog(path))
        .then(pressButton(QMessageBox::Ok));
    runEntry(window, "File", "Load Configuration...", std::move(load));
    ASSERT_EQ(ezuHubCount(), 3);
    // The first argument is the HUB counted from 0 and the second the kind: 0, 1 and 2 return the
    // provider, the consumer and the battery added above. The sizes are asserted before elements
    // are read where a missing one would index past the end.
    ASSERT_EQ(ezuResources(2, 0).size(), 1u);
    EXPECT_EQ(ezuResources(2, 0)[0].id, "HUB3_Solar");
    EXPECT_EQ(ezuResources(2, 1)[0].power, 40.0);
    EXPECT_EQ(ezuResources(2, 2)[0].capacity, 50.0);
    ASSERT_EQ(ezuLines().size(), 2u);
    // The new line follows the one already in the default network. Only the A → B capacity and
    // efficiency were typed, yet 30 and 0.95 appear twice: the reverse direction has the same
    // values.
    EXPECT_EQ(ezuLines()[1], (LineRecord{2, 0, 30, 0.95, 4, 30, 0.95, true}));
    EXPECT_EQ(ezuSimulationSettings().duration, 2.0);

    QString log;
    DialogScript run;
    // This step only checks the type of the dialog and presses nothing, so the progress dialog has
    // to go away by itself when the run ends.
    run.then(
           [](QWidget* progress) { EXPECT_NE(qobject_cast<QProgressDialog*>(progress), nullptr); })
        .then([&](QWidget* logDialog) {
            // The text is copied while the dialog is still open. Only then is it dismissed, by
            // calling at once the step that rejectDialog returns.
            log = dialogText(logDialog);
            rejectDialog()(logDialog);
        });
    runEntry(window, "Simulation", "Start Simulation", std::move(run));
    EXPECT_TRUE(log.startsWith("NATIVE C++ MULTI-HUB SIMULATION COMPLETED")) << log.toStdString();
    EXPECT_TRUE(ezuResultsAvailable());
    EXPECT_EQ(window.stateStatusLabel()->text(), "Results available");
    // This title was collected much earlier, when the battery was added after the list had been
    // switched to HUB 3.
    EXPECT_TRUE(titles.contains("HUB 3 — B_Storage"));
    EXPECT_TRUE(titles.contains("Simulation execution log"));
}

} // namespace
