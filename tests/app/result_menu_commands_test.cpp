/*
 * Finds entries in the main window's menus by their path, triggers them and checks the dialog that
 * opens. Without results, an entry must answer with a message box. With a synthetic run loaded,
 * the number of curves offered shows that the entry passed on the right object kind and family.
 */
#include "app/main_window.h"

#include "app/menu_entry.h"
#include "bench/synthetic_results.h"
#include "gui_support/gui_test_support.h"
#include "results/series_catalogue.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

class ResultMenuCommandsTest : public GuiFixture {};

TEST_F(ResultMenuCommandsTest, EntriesRefuseWithoutResults) {
    Window window;
    struct Case {
        QStringList path;
        QString title;
    };
    // The box title is not always the entry's own text: the Stability entry is also called
    // "Graphs..." but reports under "Stability".
    const Case cases[] = {
        {{"Results", "Hubs", "Power", "Graphs..."}, "Graphs"},
        {{"Results", "Topology", "Economics", "Graphs..."}, "Graphs"},
        {{"Tools", "Stability", "Graphs..."}, "Stability"},
        {{"Results", "Scenario Results Dashboard..."}, "Scenario Results Dashboard"},
    };
    for (const Case& c : cases) {
        QAction* action = menuEntry(window, c.path);
        ASSERT_NE(action, nullptr) << c.path.join(" > ").toStdString();
        DialogScript script;
        script.then(pressButton(QMessageBox::Ok));
        script.run([action] { action->trigger(); });
        EXPECT_EQ(script.titles(), QStringList({c.title})) << c.path.join(" > ").toStdString();
    }
}

TEST_F(ResultMenuCommandsTest, GraphEntriesPassTheirKindAndFamily) {
    fillSyntheticRun({2, 1, 6, 0.5});
    Window window;
    struct Case {
        const char* kind;
        const char* family;
        int group;
    };
    // The number is the group given to buildSeriesCatalogue, which together with the economics
    // flag yields the expected curve count.
    const Case cases[] = {{"Hubs", "Power", 0},
                          {"Sinkers", "Power", 7},
                          {"Transmission Lines", "Power", 5},
                          {"Consumers", "Economics", 2},
                          {"External Providers", "Economics", 4}};
    for (const Case& c : cases) {
        // No list can have -1 rows, so a dialog that never opened fails the comparison.
        int curves = -1;
        DialogScript script;
        script.then([&curves](QWidget* dialog) {
            curves = dialog->findChild<QListWidget*>()->count();
            // Rejecting closes the dialog, which lets the blocked trigger call return.
            static_cast<QDialog*>(dialog)->reject();
        });
        QAction* action = menuEntry(window, {"Results", c.kind, c.family, "Graphs..."});
        ASSERT_NE(action, nullptr);
        script.run([action] { action->trigger(); });
        const bool economics = QString(c.family) == "Economics";
        EXPECT_EQ(curves, static_cast<int>(buildSeriesCatalogue(c.group, economics).size()))
            << c.kind << " " << c.family;
    }
    DialogScript stability;
    stability.then(rejectDialog());
    stability.run([&] { menuEntry(window, {"Tools", "Stability", "Graphs..."})->trigger(); });
    EXPECT_EQ(stability.titles(), QStringList({"Stability / Graph Selection"}));
}

} // namespace
