/*
 * Runs hubResourcesDialog through scripted modal sessions and checks what it lists, commits,
 * refuses and discards. A test prepares the global state, queues steps in a DialogScript, and
 * run() opens the dialog and plays them in order. The list dialog takes a new step each time it
 * comes back from a form or message box, so the steps must follow the exact sequence of windows.
 * Values captured by reference in the steps are compared after run(), together with the engine
 * state. Added, edited and removed entries stay pending in the dialog until its OK button commits
 * them.
 */
#include "dialogs/hub_resources_dialog.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/results_state.h"
#include "gui_support/dialog_test_helpers.h"
#include "gui_support/gui_test_support.h"
#include "support/network_builder.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// The tests count on the network that GuiFixture leaves behind: two hubs, HUB2_Prov1 with 55 kW,
// HUB2_Cons1 with 110 kW and no sinker at HUB 1. A change to that network breaks the literal
// strings below.
class HubResourcesDialogTest : public GuiFixture {};

// Reads the rows as displayed, so the tests also pin the text format. Call it only from a step
// that receives the list dialog, because the list pointer is used without a null test.
QStringList listItems(QWidget* dialog) {
    QStringList items;
    auto* list = dialog->findChild<QListWidget*>();
    for (int row = 0; row < list->count(); ++row) {
        items << list->item(row)->text();
    }
    return items;
}

// Takes the first combo box in the list dialog, which is the hub selector. Its enabled state tells
// the tests whether the dialog already holds an edit.
QComboBox* hubCombo(QWidget* dialog) {
    return dialog->findChild<QComboBox*>();
}

// Edit and Remove act on the current row, so a step selects one before clicking either button.
void selectRow(QWidget* dialog, int row) {
    dialog->findChild<QListWidget*>()->setCurrentRow(row);
}

// Accepts the resource parameter dialog as it opened.
DialogScript::Step acceptResource() {
    return [](QWidget* form) { clickStandardButton(form, QDialogButtonBox::Ok); };
}

// The dialog takes the kind first and the hub second, both counted from zero, while titles count
// hubs from one: (0, 1) opens "HUB 2 — Providers".
TEST_F(HubResourcesDialogTest, ShowsTheListOfTheKindAtTheHub) {
    // Seven decimals show the rounding to six significant digits: 0.1234567 appears as 0.123457.
    g_hubs[1].providers[0].tariff = 0.1234567;
    QStringList items;
    QStringList hubs;
    QString section;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        items = listItems(dialog);
        for (int i = 0; i < hubCombo(dialog)->count(); ++i) {
            hubs << hubCombo(dialog)->itemText(i);
        }
        section = dialog->findChild<QLabel*>("sectionTitle")->text();
        EXPECT_EQ(dialog->size(), QSize(820, 540));
        rejectDialog()(dialog);
    });
    script.run([] { hubResourcesDialog(nullptr, 0, 1); });
    EXPECT_EQ(script.titles(), QStringList({"HUB 2 — Providers"}));
    EXPECT_EQ(items, QStringList({"HUB2_Prov1 | 55 kW | 0.123457 EUR/kWh | link 55 kW"}));
    EXPECT_EQ(hubs, QStringList({"HUB 1", "HUB 2"}));
    EXPECT_EQ(section, "Providers");

    const QString titles[] = {"HUB 1 — Providers", "HUB 1 — Consumers", "HUB 1 — B_Storage",
                              "HUB 1 — Sinkers"};
    const QString sections[] = {"Providers", "Consumers", "Battery storage", "Sinkers"};
    // Kinds 0 to 3 follow the order of both arrays. After the loop, items still holds the rows of
    // kind 3, the sinkers of HUB 1, and the final check for an empty list relies on that.
    for (int kind = 0; kind < 4; ++kind) {
        DialogScript each;
        each.then([&](QWidget* dialog) {
            section = dialog->findChild<QLabel*>("sectionTitle")->text();
            items = listItems(dialog);
            rejectDialog()(dialog);
        });
        each.run([kind] { hubResourcesDialog(nullptr, kind, 0); });
        EXPECT_EQ(each.titles(), QStringList({titles[kind]}));
        EXPECT_EQ(section, sections[kind]);
    }
    // B_Storage shows its power, not its capacity; an empty kind an empty list.
    EXPECT_TRUE(items.isEmpty());
}

// A proposed ID is built from the hub number, the kind and a running number, here
// HUB2_Resource0_1. The second Add must propose _2 because the first entry is already in the
// pending list, although nothing has been committed yet.
TEST_F(HubResourcesDialogTest, AddProposesNumberedIdsAndOkCommits) {
    installEmptyHubs(2);
    // Cleared up front so that the flag checked at the end can only come from this dialog session.
    g_unsavedChanges = false;
    // Starts with the opposite of the expected value, so the check after run() also fails if the
    // last step is never reached.
    bool comboEnabled = true;
    DialogScript script;
    script.then([](QWidget* dialog) { clickButton(dialog, "Add"); })
        .then(acceptResource())
        .then([](QWidget* dialog) { clickButton(dialog, "Add"); })
        .then(acceptResource())
        .then([](QWidget* dialog) { clickButton(dialog, "Add"); })
        .then([](QWidget* form) {
            setFieldText(form, "ID", "Solar");
            setFieldText(form, "Pmax [kW]", "40");
            // The three rows become the three profile points counted after the commit.
            setTableRows(form->findChild<QTableWidget*>(), {"0=0", "12=40", "24=0"});
            clickStandardButton(form, QDialogButtonBox::Ok);
        })
        .then([&](QWidget* dialog) {
            comboEnabled = hubCombo(dialog)->isEnabled();
            EXPECT_EQ(listItems(dialog),
                      QStringList({"HUB2_Resource0_1 | 0 kW | 0 EUR/kWh | link 0 kW",
                                   "HUB2_Resource0_2 | 0 kW | 0 EUR/kWh | link 0 kW",
                                   "Solar | 40 kW | 0 EUR/kWh | link 0 kW"}));
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    script.run([] { hubResourcesDialog(nullptr, 0, 1); });
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_FALSE(comboEnabled);
    // The argument order is reversed here: ezuResources takes the hub first and then the kind, so
    // (1, 0) reads back what the dialog edited as (0, 1).
    const std::vector<ResourceView> providers = ezuResources(1, 0);
    ASSERT_EQ(providers.size(), 3u);
    EXPECT_EQ(providers[0].id, "HUB2_Resource0_1");
    EXPECT_EQ(providers[2].id, "Solar");
    EXPECT_EQ(providers[2].power, 40.0);
    EXPECT_EQ(providers[2].profile.size(), 3u);
    EXPECT_EQ(providers[0].chargingMode, 2);
    EXPECT_EQ(providers[0].initialSoc, 95.0);
    EXPECT_TRUE(ezuHasUnsavedChanges());
}

// The combo box may change the hub only while nothing is pending. The first accepted edit locks
// it, so one session commits the entries of a single hub.
TEST_F(HubResourcesDialogTest, SwitchingHubReloadsUntilTheFirstEdit) {
    QStringList firstItems;
    QString titleAfterSwitch;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            // Title and list are read right after the index change, within the same step, so the
            // reload has to happen synchronously.
            hubCombo(dialog)->setCurrentIndex(1);
            titleAfterSwitch = dialog->windowTitle();
            firstItems = listItems(dialog);
            selectRow(dialog, 0);
            clickButton(dialog, "Edit");
        })
        .then([](QWidget* form) {
            setFieldText(form, "ID", "HUB2_Edited");
            clickStandardButton(form, QDialogButtonBox::Ok);
        })
        .then([](QWidget* dialog) {
            EXPECT_FALSE(hubCombo(dialog)->isEnabled());
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    script.run([] { hubResourcesDialog(nullptr, 1, 0); });
    EXPECT_EQ(titleAfterSwitch, "HUB 2 — Consumers");
    EXPECT_EQ(firstItems, QStringList({"HUB2_Cons1 | 110 kW | 0.25 EUR/kWh | link 110 kW"}));
    // The session opened on HUB 1 but was switched, so OK must write to HUB 2 and leave the
    // consumer of HUB 1 as it was.
    EXPECT_EQ(g_hubs[1].consumers[0].id, "HUB2_Edited");
    EXPECT_EQ(g_hubs[0].consumers[0].id, "HUB1_Cons1");
}

TEST_F(HubResourcesDialogTest, RemoveAsksAndDropsTheScheduleOfTheResource) {
    g_hubs[0].providers.push_back(resource("HUB1_Prov2", 30.0));
    g_hubs[0].providers.back().capacity = 30.0;
    // Each event names hub, kind and resource index, followed by its points and the enabled flag.
    // The two schedules belong to providers 0 and 1 and differ in percent, 50 against 20, so the
    // survivor can be recognised.
    g_performanceEvents = {{0, 0, 0, {{0, 50}}, true}, {0, 0, 1, {{0, 20}}, true}};
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            selectRow(dialog, 0);
            clickButton(dialog, "Remove");
        })
        .then(pressButton(QMessageBox::No))
        .then([](QWidget* dialog) {
            EXPECT_EQ(listItems(dialog).size(), 2);
            EXPECT_TRUE(hubCombo(dialog)->isEnabled());
            // No row is selected again: row 0 must still be current after the declined question,
            // otherwise this click would not remove HUB1_Prov1.
            clickButton(dialog, "Remove");
        })
        .then(pressButton(QMessageBox::Yes))
        .then([](QWidget* dialog) {
            EXPECT_EQ(listItems(dialog).size(), 1);
            EXPECT_FALSE(hubCombo(dialog)->isEnabled());
            clickStandardButton(dialog, QDialogButtonBox::Ok);
        });
    script.run([] { hubResourcesDialog(nullptr, 0, 0); });
    EXPECT_EQ(script.titles()[1], "Remove");
    EXPECT_EQ(script.texts()[1], "Remove resource and its associated events?");
    ASSERT_EQ(g_hubs[0].providers.size(), 1u);
    EXPECT_EQ(g_hubs[0].providers[0].id, "HUB1_Prov2");
    // The schedule of the remaining Provider moved with it.
    ASSERT_EQ(g_performanceEvents.size(), 1u);
    // Events refer to resources by position. With provider 0 gone, HUB1_Prov2 moves from index 1
    // to 0, and its 20 percent schedule has to follow or it would point past the end of the list.
    EXPECT_EQ(g_performanceEvents[0].index, 0);
    EXPECT_EQ(g_performanceEvents[0].points[0].percent, 20.0);
}

// The form accepts an ID that another hub already uses; the duplicate is reported only when OK on
// the list dialog tries to commit. The refused session stays open with the edit in place, and
// Cancel then drops it.
TEST_F(HubResourcesDialogTest, RefusalShowsTheRuleCheckAndKeepsEverything) {
    const ConfigurationAggregate before = g_configuration;
    DialogScript script;
    script
        .then([](QWidget* dialog) {
            selectRow(dialog, 0);
            clickButton(dialog, "Edit");
        })
        .then([](QWidget* form) {
            setFieldText(form, "ID", "HUB2_Prov1");
            clickStandardButton(form, QDialogButtonBox::Ok);
        })
        .then([](QWidget* dialog) { clickStandardButton(dialog, QDialogButtonBox::Ok); })
        .then(pressButton(QMessageBox::Ok))
        .then([](QWidget* dialog) {
            // Eleven characters cover the ten of the ID and the space after it, so a longer ID
            // with the same beginning would not match.
            EXPECT_EQ(listItems(dialog)[0].left(11), "HUB2_Prov1 ");
            clickStandardButton(dialog, QDialogButtonBox::Cancel);
        });
    script.run([] { hubResourcesDialog(nullptr, 0, 0); });
    // The list dialog comes back after each dialog it opened.
    EXPECT_EQ(script.titles()[3], "CRC");
    EXPECT_EQ(script.texts()[3],
              "Duplicate resource ID: HUB2_Prov1. Edit the ID to make it unique.");
    // Five appearances: list, form, list, message box, list.
    EXPECT_EQ(script.titles().size(), 5);
    EXPECT_EQ(g_configuration, before);
}

// A full list makes Add a silent no-op: no form, no message and no lock on the hub combo box. The
// confirmed Remove that follows touches pending entries only, so Cancel leaves the configuration
// equal to the copy taken before.
TEST_F(HubResourcesDialogTest, AddDoesNothingAt200AndCancelChangesNothing) {
    g_hubs[0].sinkers.clear();
    for (int i = 0; i < kMaxResourcesPerList; ++i) {
        g_hubs[0].sinkers.push_back(resource("S" + std::to_string(i), 1.0));
    }
    const ConfigurationAggregate before = g_configuration;
    // Set by hand to show that a cancelled session does not invalidate existing results.
    g_resultsValid = true;
    DialogScript script;
    script.then([](QWidget* dialog) {
        clickButton(dialog, "Add");
        EXPECT_EQ(listItems(dialog).size(), kMaxResourcesPerList);
        EXPECT_TRUE(hubCombo(dialog)->isEnabled());
        selectRow(dialog, 3);
        clickButton(dialog, "Remove");
    });
    script.then(pressButton(QMessageBox::Yes)).then(rejectDialog());
    script.run([] { hubResourcesDialog(nullptr, 3, 0); });
    // List, question, list. A form opened by Add would have taken the step meant for the question
    // and raised this count.
    EXPECT_EQ(script.titles().size(), 3);
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(g_configuration, before);
    EXPECT_TRUE(g_resultsValid);
}

} // namespace
