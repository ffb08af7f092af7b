/*
 * Tests the dialog that edits performance schedules, one entity at a time, selected in a combo
 * box. Scripted steps switch entities, fill the table and press buttons, and the results are read
 * from the table or, after OK, from g_performanceEvents. Leaving an entity validates its table and
 * keeps it pending, so a single OK commits all the entities visited. The schedule flag controls
 * whether the table and the graphical editor can be used. Both OK and Cancel refresh the main
 * window, which is why the sessions are given a real Window.
 */
#include "dialogs/performance_events_dialog.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

class PerformanceEventsDialogTest : public GuiFixture {};

// Takes the first table in the dialog, with time in column 0 and percent in column 1. The tests
// write its rows as "time=percent".
QTableWidget* scheduleTable(QWidget* dialog) {
    return dialog->findChild<QTableWidget*>();
}

// Looked up by its form label. The cast gives null if that field is not a combo box.
QComboBox* entityCombo(QWidget* dialog) {
    return qobject_cast<QComboBox*>(formField(dialog, "Entity"));
}

QCheckBox* enableBox(QWidget* dialog) {
    return dialog->findChild<QCheckBox*>();
}

// Returns the button itself, so that a test can read or force its enabled state instead of only
// clicking it. Null means that no button has this text.
QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* candidate : dialog->findChildren<QPushButton*>()) {
        if (candidate->text() == text) {
            return candidate;
        }
    }
    return nullptr;
}

// Each hub contributes its provider, its storage and then its external provider, whose description
// is added in brackets when there is one. Consumers are not offered.
TEST_F(PerformanceEventsDialogTest, ListsTheEntitiesAndFollowsTheFlag) {
    Window window;
    g_externalProviders[1].description = "Grid";
    // Kind 2 is storage, so this event belongs to HUB2_Bat1, entry 4 of the combo box. Entry 0 has
    // no event and must therefore open with table and editor disabled.
    g_performanceEvents = {{1, 2, 0, {{0, 50}, {6, 0}}, true}};
    QStringList labels;
    QStringList secondRows;
    // These flags start with the opposite of the expected values, so a step that never runs cannot
    // pass for a correct result.
    bool tableEnabledAtFirst = true;
    bool editorEnabledAtFirst = true;
    bool editorEnabledOnSecond = false;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        for (int i = 0; i < entityCombo(dialog)->count(); ++i) {
            labels << entityCombo(dialog)->itemText(i);
        }
        tableEnabledAtFirst = scheduleTable(dialog)->isEnabled();
        editorEnabledAtFirst = button(dialog, "Graphical editor...")->isEnabled();
        entityCombo(dialog)->setCurrentIndex(4);
        secondRows = tableRows(scheduleTable(dialog));
        editorEnabledOnSecond = button(dialog, "Graphical editor...")->isEnabled();
        EXPECT_TRUE(enableBox(dialog)->isChecked());
        EXPECT_EQ(dialog->size(), QSize(820, 650));
        rejectDialog()(dialog);
    });
    script.run([&] { editPerformanceEventsDialog(&window); });
    EXPECT_EQ(script.titles(), QStringList({"Entity Performance Events"}));
    EXPECT_EQ(labels, QStringList({"HUB1 / HUB1_Prov1", "HUB1 / HUB1_Bat1",
                                   "HUB1 / External Provider", "HUB2 / HUB2_Prov1",
                                   "HUB2 / HUB2_Bat1", "HUB2 / External Provider (Grid)"}));
    EXPECT_FALSE(tableEnabledAtFirst);
    EXPECT_FALSE(editorEnabledAtFirst);
    EXPECT_EQ(secondRows, QStringList({"0=50", "6=0"}));
    EXPECT_TRUE(editorEnabledOnSecond);
}

// Visits three entities before a single OK. An event is stored when the flag is on without steps,
// and also when steps exist with the flag off, so neither half of the entry is lost.
TEST_F(PerformanceEventsDialogTest, OkCommitsEveryVisitedEntity) {
    Window window;
    DialogScript script;
    script.then([](QWidget* dialog) {
        clickButton(dialog, "Enable performance schedule");
        // The first click adds hour 0 at 100 percent and the second adds hour 1. Setting the
        // second percent to 0 gives the expected points {0, 100} and {1, 0}.
        clickButton(dialog, "Add event");
        clickButton(dialog, "Add event");
        scheduleTable(dialog)->item(1, 1)->setText("0");
        entityCombo(dialog)->setCurrentIndex(1);
        clickButton(dialog, "Enable performance schedule"); // enabled, no steps
        entityCombo(dialog)->setCurrentIndex(2);
        clickButton(dialog, "Enable performance schedule");
        setTableRows(scheduleTable(dialog), {"0=100", "3=25"});
        clickButton(dialog, "Enable performance schedule"); // steps kept, flag off
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    script.run([&] { editPerformanceEventsDialog(&window); });
    EXPECT_EQ(script.titles().size(), 1);
    ASSERT_EQ(g_performanceEvents.size(), 3u);
    EXPECT_EQ(g_performanceEvents[0], (PerformanceEvent{0, 0, 0, {{0, 100}, {1, 0}}, true}));
    EXPECT_EQ(g_performanceEvents[1], (PerformanceEvent{0, 2, 0, {}, true}));
    // Kind 4 stands for the external provider, one past the four resource lists of a hub.
    EXPECT_EQ(g_performanceEvents[2], (PerformanceEvent{0, 4, 0, {{0, 100}, {3, 25}}, false}));
    // The asterisk marks unsaved changes, and its appearance shows that the window was refreshed
    // after the commit.
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "Untitled scenario *");
}

// A bad table blocks both ways out: switching to another entity and pressing OK. Each attempt
// shows the same message, and nothing is stored.
TEST_F(PerformanceEventsDialogTest, InvalidScheduleCannotBeLeft) {
    Window window;
    // The four cases are a repeated time, a percent above 100, one below 0 and an empty value.
    for (const QStringList& rows : {QStringList{"2=50", "2=60"}, QStringList{"0=100.5"},
                                    QStringList{"0=-1"}, QStringList{"0="}}) {
        int comboAfter = -1;
        DialogScript script;
        script
            .then([&](QWidget* dialog) {
                clickButton(dialog, "Enable performance schedule");
                setTableRows(scheduleTable(dialog), rows);
                entityCombo(dialog)->setCurrentIndex(3);
            })
            .then(pressButton(QMessageBox::Ok))
            .then([&](QWidget* dialog) {
                // The switch to entry 3 has to be undone. Otherwise the combo box would name one
                // entity while the table still held the rows of another.
                comboAfter = entityCombo(dialog)->currentIndex();
                clickStandardButton(dialog, QDialogButtonBox::Ok);
            })
            .then(pressButton(QMessageBox::Ok))
            .then(rejectDialog());
        script.run([&] { editPerformanceEventsDialog(&window); });
        EXPECT_EQ(comboAfter, 0) << rows.join(' ').toStdString();
        EXPECT_EQ(script.titles()[1], "Invalid schedule");
        EXPECT_EQ(script.texts()[1], "Check time ordering and performance range.");
        EXPECT_EQ(script.titles()[3], "Invalid schedule");
        EXPECT_EQ(script.texts()[3], "Check time ordering and performance range.");
        EXPECT_TRUE(g_performanceEvents.empty());
    }

    // Both ends of the range pass.
    DialogScript edges;
    edges.then([](QWidget* dialog) {
        clickButton(dialog, "Enable performance schedule");
        setTableRows(scheduleTable(dialog), {"0=0", "1=100"});
        clickStandardButton(dialog, QDialogButtonBox::Ok);
    });
    edges.run([&] { editPerformanceEventsDialog(&window); });
    ASSERT_EQ(g_performanceEvents.size(), 1u);
    EXPECT_EQ(g_performanceEvents[0].points.size(), 2u);
}

// The rule check covers the whole configuration, so a broken link refuses even an empty schedule
// that has nothing to do with it. The box keeps the title "Invalid schedule" but shows the text of
// the engine.
TEST_F(PerformanceEventsDialogTest, EngineRefusalShowsItsTextAndCancelRefreshes) {
    Window window;
    g_lines[0].efficiencyAB = 0.0; // the rule check refuses any change now
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            clickButton(dialog, "Enable performance schedule");
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        })
        .then(pressButton(QMessageBox::Ok))
        .then(rejectDialog());
    script.run([&] { editPerformanceEventsDialog(&window); });
    EXPECT_EQ(script.titles()[1], "Invalid schedule");
    EXPECT_EQ(script.texts()[1], "Invalid inter-HUB link #1");
    EXPECT_TRUE(g_performanceEvents.empty());

    // Makes the configuration valid again before the second session, which tests only the refresh.
    g_lines[0].efficiencyAB = 0.98;
    g_hubs.resize(3); // behind the window's back: the refresh after Cancel shows it
    g_externalProviders.resize(3);
    DialogScript cancelled;
    cancelled.then(rejectDialog());
    cancelled.run([&] { editPerformanceEventsDialog(&window); });
    EXPECT_EQ(window.metricValueLabels()[0]->text(), "3");
}

// Fills the grid; `question` is the title of the box that answers the button.
QStringList fillSchedule(const QStringList& rows, const QString& end, const QString& step,
                         const QString& question = "Fill") {
    // Each call opens its own session and ends it with Cancel, so no schedule is stored and the
    // next call starts from an empty table.
    Window window;
    QStringList result;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            clickButton(dialog, "Enable performance schedule");
            setTableRows(scheduleTable(dialog), rows);
            setFieldText(dialog, "Time End [h]", end);
            setFieldText(dialog, "Time Step [h]", step);
            clickButton(dialog, "Fill Time Series");
        })
        .then(pressYesOrOk())
        .then([&](QWidget* dialog) {
            result = tableRows(scheduleTable(dialog));
            rejectDialog()(dialog);
        });
    script.run([&] { editPerformanceEventsDialog(&window); });
    // The title tells which path was taken. After a refusal, the returned rows are the ones that
    // were entered.
    EXPECT_EQ(script.titles()[1], question);
    EXPECT_EQ(script.texts()[1],
              question == "Fill"
                  ? "Replace time grid? Matching values are retained."
                  : "Enter nonnegative end and positive step; maximum 10000 samples.");
    return result;
}

// Existing values survive where their time falls on the new grid, and new times get 100 percent.
// The first case also guards the last sample: in doubles, 3 × 0.1 comes out slightly above 0.3,
// yet the grid has to end with exactly one row at 0.3.
TEST_F(PerformanceEventsDialogTest, TimeGridIsClampedToEndWithFullPerformance) {
    EXPECT_EQ(fillSchedule({"0=40"}, "0.3", "0.1"),
              QStringList({"0=40", "0.1=100", "0.2=100", "0.3=100"}));
    QStringList day = fillSchedule({"0=50", "5=20"}, "23", "1");
    // Both ends count, so 0 to 23 in steps of 1 gives 24 samples.
    ASSERT_EQ(day.size(), 24);
    EXPECT_EQ(day[0], "0=50");
    EXPECT_EQ(day[5], "5=20");
    EXPECT_EQ(day[23], "23=100");
    EXPECT_EQ(fillSchedule({"0=50"}, "5", "-1", "Schedule"), QStringList({"0=50"}));
    // An end of 10000 with step 1 would need 10001 samples, just one over the limit, so the table
    // stays unchanged.
    EXPECT_EQ(fillSchedule({"0=50"}, "1e4", "1", "Schedule"), QStringList({"0=50"}));
}

// The windows appear in the order dialog, editor, dialog, question, dialog, which puts the
// question at index 3.
TEST_F(PerformanceEventsDialogTest, ClearAndGraphicalEditorFollowTheFlag) {
    Window window;
    int editorsOpened = 0;
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            // Disabled: the editor does not open.
            button(dialog, "Graphical editor...")->setEnabled(true);
            // The button was enabled by force so that the click reaches its handler, which has to
            // check the schedule flag itself. If an editor opened here, the count would not end at
            // one.
            clickButton(dialog, "Graphical editor...");
            clickButton(dialog, "Enable performance schedule");
            setTableRows(scheduleTable(dialog), {"0=90"});
            clickButton(dialog, "Graphical editor...");
        })
        .then([&](QWidget* editor) {
            ++editorsOpened;
            EXPECT_EQ(editor->windowTitle(), "Graphical time-series editor");
            rejectDialog()(editor);
        })
        .then([](QWidget* dialog) { clickButton(dialog, "Clear schedule"); })
        .then(pressButton(QMessageBox::Yes))
        .then([](QWidget* dialog) {
            // Confirming empties the table at once. The Cancel that follows closes the session
            // without a commit.
            EXPECT_EQ(scheduleTable(dialog)->rowCount(), 0);
            rejectDialog()(dialog);
        });
    script.run([&] { editPerformanceEventsDialog(&window); });
    EXPECT_EQ(editorsOpened, 1);
    EXPECT_EQ(script.titles()[3], "Clear schedule");
    EXPECT_EQ(script.texts()[3], "Remove all samples for this entity?");
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

} // namespace
