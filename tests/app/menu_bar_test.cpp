/*
 * Pins down the menu bar and the toolbar: their texts, their order, and what their entries do to
 * the window and the stored settings. Menus are flattened into lists of strings by describe(), so
 * one comparison covers order, nesting and disabled entries. Entries are reached with
 * findMenuByTitle() and findActionByText() and started with trigger(), as a click would do. Where
 * an entry opens a dialog, a DialogScript must hold the answer before run() triggers it. Because
 * lookups go by visible text, renaming an entry means changing it here too.
 */
#include "app/main_window.h"

#include "engine/configuration_state.h"
#include "gui_support/gui_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class MenuBarTest : public GuiFixture {};

// One line per entry, submenu entries indented by two blanks per level; "-" is a separator
// and "(off)" marks a disabled entry.
void describe(QMenu* menu, const QString& indent, QStringList& out) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            out << indent + "-";
            continue;
        }
        // A submenu's own entry is listed before its children. "Hubs" is followed by "  Power" and
        // then "    Graphs...", because each level of recursion adds two blanks.
        out << indent + action->text() + (action->isEnabled() ? "" : " (off)");
        if (action->menu()) {
            describe(action->menu(), indent + "  ", out);
        }
    }
}

QStringList describeMenu(Window& window, const QString& title) {
    QStringList out;
    QMenu* menu = findMenuByTitle(&window, title);
    // A missing menu gives an empty list, so the caller's comparison fails with a readable
    // difference instead of a crash.
    if (menu) {
        describe(menu, QString(), out);
    }
    return out;
}

// The six lines that one kind of entity adds to the Results menu. Economics has graphs but no
// reports.
QStringList powerAndEconomics(const QString& kind) {
    return {kind, "  Power", "    Graphs...", "    Reports...", "  Economics", "    Graphs..."};
}

TEST_F(MenuBarTest, MenuTitlesInOrder) {
    Window window;
    QStringList titles;
    for (QAction* action : window.menuBar()->actions()) {
        titles << action->text();
    }
    EXPECT_EQ(titles, QStringList({"File", "View", "Network Settings", "Economics", "Simulation",
                                   "Results", "Tools", "Help"}));
    // An unknown title and a null parent both give null, so the nested form
    // findActionByText(findMenuByTitle(...), ...) may be written without a check in between.
    EXPECT_EQ(findMenuByTitle(&window, "Nope"), nullptr);
    EXPECT_EQ(findActionByText(nullptr, "Exit"), nullptr);
}

TEST_F(MenuBarTest, EveryEntryInOrder) {
    Window window;
    EXPECT_EQ(describeMenu(window, "File"),
              QStringList({"New Configuration", "Load Configuration...", "Save Configuration",
                           "Save Configuration As...", "Results Location...", "Open Results Folder",
                           "Exit"}));
    EXPECT_EQ(describeMenu(window, "View"),
              QStringList({"Inspect Network Topology...", "Interactive Topology Editor...",
                           "Dynamic Power Flow...", "Dynamic Economic Flow...",
                           "Dynamic Network Observatory...", "Toggle Light / Dark", "Toolbar",
                           "Graph colour palette", "  Orvalendrix", "  Colour-vision friendly",
                           "  High contrast"}));
    EXPECT_EQ(describeMenu(window, "Network Settings"),
              QStringList({"HUBs...", "Providers...", "Consumers...", "B_Storage...", "Sinkers...",
                           "External Providers...", "Inter-HUB Transmission Lines..."}));
    EXPECT_EQ(describeMenu(window, "Economics"),
              QStringList({"Tariffs...", "Market Settlement Settings..."}));
    // The stop entry is present but disabled while no simulation runs, which describe() marks with
    // "(off)".
    EXPECT_EQ(describeMenu(window, "Simulation"),
              QStringList({"Simulation Settings...", "Event Triggering...",
                           "Configuration Rule Checker (CRC)", "Start Simulation",
                           "Stop Simulation (use running dialog) (off)"}));

    // Builds the expected list in menu order: three single entries, eight kinds with six lines
    // each, and the two lines of "Generate All", 53 lines in total.
    QStringList results = {"Graphical Event Timeline...", "Scenario Results Dashboard...",
                           "Report Settings..."};
    for (const char* kind : {"Hubs", "Providers", "Consumers", "B_Storage", "Sinkers",
                             "External Providers", "Transmission Lines", "Topology"}) {
        results << powerAndEconomics(kind);
    }
    results << "Generate All"
            << "  Power";
    EXPECT_EQ(describeMenu(window, "Results"), results);
    EXPECT_EQ(
        describeMenu(window, "Tools"),
        QStringList({"Network Health and Diagnostics...",
                     "Energy Balance and Conservation Auditor...", "Economic Balance Auditor...",
                     "Stability", "  Graphs...", "  Reports..."}));
    EXPECT_EQ(
        describeMenu(window, "Help"),
        QStringList({"EZU Documentation...", "Getting Started...", "Example Scenario Library...",
                     "Capabilities and Limitations...", "-", "Orvalendrix Website...",
                     "Contact and Technical Support...", "-", "Licensing", "About EZU..."}));
}

TEST_F(MenuBarTest, MenusCarryNoShortcutsAndToolbarHasOnlyItsThree) {
    Window window;
    for (QAction* top : window.menuBar()->actions()) {
        // findChildren() searches recursively, so actions owned by nested submenus are checked as
        // well. Qt reads '&' in an action text as a mnemonic marker, so its absence means the
        // menus have no access keys either.
        for (QAction* action : top->menu()->findChildren<QAction*>()) {
            EXPECT_TRUE(action->shortcut().isEmpty()) << action->text().toStdString();
            EXPECT_FALSE(action->text().contains('&')) << action->text().toStdString();
        }
    }
    // The shortcuts belong to the toolbar's own New, Load and Save. Giving the matching menu
    // entries the same keys would make them ambiguous in Qt, and an ambiguous shortcut does not
    // trigger its action.
    QStringList shortcuts;
    for (QAction* action : window.mainToolbar()->actions()) {
        if (!action->shortcut().isEmpty()) {
            shortcuts << action->text() + "=" + action->shortcut().toString();
        }
    }
    EXPECT_EQ(shortcuts, QStringList({"New=Ctrl+N", "Load=Ctrl+O", "Save=Ctrl+S"}));
}

TEST_F(MenuBarTest, ToolbarItemsInOrder) {
    Window window;
    QStringList items;
    for (QAction* action : window.mainToolbar()->actions()) {
        // Separators come first because they have no text to list. Qt makes a QToolButton for
        // plain actions too, so the next branch also asks for a menu, and a plain action falls
        // through to the last one.
        if (action->isSeparator()) {
            items << "-";
        } else if (QWidget* widget = window.mainToolbar()->widgetForAction(action);
                   qobject_cast<QToolButton*>(widget) &&
                   qobject_cast<QToolButton*>(widget)->menu()) {
            auto* button = qobject_cast<QToolButton*>(widget);
            // Button text and menu title are listed together because they can differ, as in
            // "Reports > Generate All".
            items << button->text() + " > " + button->menu()->title();
            EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
        } else {
            items << action->text();
        }
    }
    // Counted from 0 with separators included, "Start Simulation" has index 8. The pointer
    // comparison at the end of this test uses that index, so a new toolbar item before it shifts
    // the number.
    EXPECT_EQ(items, QStringList({"New", "Load", "Save", "-", "Inspect Network Topology...",
                                  "Dynamic Power Flow...", "Network > Network Settings",
                                  "Simulation Settings...", "Start Simulation", "-",
                                  "Results > Results", "Stability > Stability",
                                  "Reports > Generate All", "-", "Toggle Light / Dark"}));
    EXPECT_EQ(window.mainToolbar()->objectName(), "mainToolbar");
    EXPECT_FALSE(window.mainToolbar()->isMovable());
    EXPECT_EQ(window.mainToolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // The toolbar shows the menus' own actions.
    EXPECT_EQ(window.mainToolbar()->actions()[8],
              findActionByText(findMenuByTitle(&window, "Simulation"), "Start Simulation"));
}

TEST_F(MenuBarTest, ConfigurationEntriesRefreshAfterTheirDialogsCloseByAnyButton) {
    Window window;
    const struct {
        const char* menu;
        const char* entry;
    } entries[] = {
        {"Network Settings", "Providers..."},
        {"Network Settings", "Sinkers..."},
        {"Network Settings", "Inter-HUB Transmission Lines..."},
        {"Economics", "Market Settlement Settings..."},
        {"View", "Interactive Topology Editor..."},
    };
    // The count grows with each entry, from 3 for "Providers..." to 7 for "Interactive Topology
    // Editor...", so the first card must change every time and a value left from the previous
    // round cannot pass.
    int hubs = 2;
    for (const auto& e : entries) {
        ++hubs; // changed behind the window's back: only a refresh shows it
        g_hubs.resize(static_cast<std::size_t>(hubs));
        // The external providers are resized along with the HUBs so that both lists keep the same
        // length.
        g_externalProviders.resize(static_cast<std::size_t>(hubs));
        DialogScript script;
        // The dialog is rejected and not accepted, which shows that the refresh does not depend on
        // the user confirming anything.
        script.then(rejectDialog());
        script.run([&] { findActionByText(findMenuByTitle(&window, e.menu), e.entry)->trigger(); });
        // The entry's text is added to the failure message because the loop runs the same checks
        // for all rows.
        EXPECT_EQ(script.unexpectedDialogs(), 0) << e.entry;
        EXPECT_EQ(window.metricValueLabels()[0]->text(), QString::number(hubs)) << e.entry;
    }
    // "External Providers..." asks for the HUB first; cancelling that refreshes too.
    g_hubs.resize(7);
    g_externalProviders.resize(7);
    DialogScript script;
    script.then(rejectDialog());
    script.run([&] {
        findActionByText(findMenuByTitle(&window, "Network Settings"), "External Providers...")
            ->trigger();
    });
    // The script saw one dialog, the HUB selection. Cancelling it means that no editor for
    // external providers follows.
    EXPECT_EQ(script.titles(), QStringList({"Select HUB"}));
    EXPECT_EQ(window.metricValueLabels()[0]->text(), "7");
}

TEST_F(MenuBarTest, ToggleLightDarkAppliesAndStoresTheTheme) {
    Window window;
    QAction* toggle = findActionByText(findMenuByTitle(&window, "View"), "Toggle Light / Dark");
    ASSERT_NE(toggle, nullptr);
    // The palette is read from the application and not from the window, since the theme applies to
    // the whole program.
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#E5EDF4"));

    toggle->trigger();
    EXPECT_TRUE(window.isDark());
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#141C28"));
    EXPECT_TRUE(QSettings().value("appearance/dark").toBool());

    toggle->trigger();
    EXPECT_FALSE(window.isDark());
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#E5EDF4"));
    EXPECT_FALSE(QSettings().value("appearance/dark").toBool());
    // toBool() also gives false for a missing key. Checking that the key exists proves that the
    // light theme was stored and not just left unset.
    EXPECT_TRUE(QSettings().contains("appearance/dark"));
}

// Returns all checked entries and not the first one, so a test notices when none or more than one
// is checked. The palette submenu must exist, because its entry is used without a null check.
QStringList checkedPalettes(Window& window) {
    QStringList out;
    QMenu* palette =
        findActionByText(findMenuByTitle(&window, "View"), "Graph colour palette")->menu();
    for (QAction* action : palette->actions()) {
        if (action->isChecked()) {
            out << action->text();
        }
    }
    return out;
}

TEST_F(MenuBarTest, PaletteEntryFollowsAndStoresTheSetting) {
    {
        Window window;
        EXPECT_EQ(checkedPalettes(window), QStringList({"Orvalendrix"}));
        QMenu* palette =
            findActionByText(findMenuByTitle(&window, "View"), "Graph colour palette")->menu();
        findActionByText(palette, "High contrast")->trigger();
        // The stored number follows the order of the entries counted from 0, so the third one,
        // "High contrast", is 2. Reordering the entries would change what stored settings select.
        EXPECT_EQ(QSettings().value("appearance/graphPalette").toInt(), 2);
        EXPECT_EQ(checkedPalettes(window), QStringList({"High contrast"}));
    }
    {
        Window window;
        // This window is new, so its check mark can come only from the value that the first one
        // stored.
        EXPECT_EQ(checkedPalettes(window), QStringList({"High contrast"}));
    }
    // 7 lies outside the range of the three palettes. The menu then checks no entry instead of
    // falling back to the first.
    QSettings().setValue("appearance/graphPalette", 7);
    Window window;
    EXPECT_TRUE(checkedPalettes(window).isEmpty());
}

TEST_F(MenuBarTest, ToolbarEntryShowsAndHidesTheToolbar) {
    Window window;
    // Without a shown window the toolbar would count as invisible from the start, and the last
    // check could not succeed.
    window.show();
    QAction* entry = findActionByText(findMenuByTitle(&window, "View"), "Toolbar");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->isCheckable());
    // The toolbar starts out visible, so the first trigger hides it and the second brings it back.
    entry->trigger();
    EXPECT_FALSE(window.mainToolbar()->isVisible());
    entry->trigger();
    EXPECT_TRUE(window.mainToolbar()->isVisible());
}

} // namespace
