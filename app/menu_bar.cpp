/*
 * Fills the menu bar, connecting each entry to a dialog, view, report or command. Entries are
 * created through small helpers that stop an allocation failure at the command and, where
 * configuration may change, refresh the window afterwards. Commands that need the main window's
 * own state come in as callables, so this code does not depend on its class. The entry texts also
 * serve as lookup keys for the toolbar, which is filled after the menus are complete.
 */
#include "app/menu_bar.h"

#include "app/about_dialog.h"
#include "app/command_guard.h"
#include "app/help_commands.h"
#include "app/power_report_commands.h"
#include "app/project_commands.h"
#include "app/results_dashboard.h"
#include "app/simulate_command.h"
#include "app/stability_report_command.h"
#include "app/workspace.h"
#include "dialogs/external_provider_dialog.h"
#include "dialogs/hub_count_dialog.h"
#include "dialogs/hub_resources_dialog.h"
#include "dialogs/market_settlement_dialog.h"
#include "dialogs/performance_events_dialog.h"
#include "dialogs/report_settings_dialog.h"
#include "dialogs/simulation_settings_dialog.h"
#include "dialogs/tariffs_viewer.h"
#include "dialogs/transmission_lines_dialog.h"
#include "views/economic_balance_auditor.h"
#include "views/energy_balance_auditor.h"
#include "views/event_timeline_dialog.h"
#include "views/flow_view.h"
#include "views/network_health_dialog.h"
#include "views/network_observatory.h"
#include "views/results_graphs_dialog.h"
#include "views/stability_graph_dialog.h"
#include "views/topology_editor.h"
#include "widgets/status_refresh.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QToolBar>

#include <utility>

namespace {

// An entry shown only as a hint: it carries no command and stays disabled.
void addDisabledHint(QMenu* menu, const QString& text) {
    menu->addAction(text)->setEnabled(false);
}

template <typename Command> void addCommand(QMenu* menu, const QString& text, Command command) {
    // The menu is the connection's context object, so the connection ends when the menu is
    // destroyed. The checked flag of triggered() is dropped because the guarded command takes no
    // arguments.
    QObject::connect(menu->addAction(text), &QAction::triggered, menu, guardedCommand(command));
}

// A command that may change the configuration: the window is refreshed after it returns.
template <typename Command>
void addRefreshingCommand(QWidget* window, QMenu* menu, const QString& text, Command command) {
    // The refresh runs inside the same guard as the command: if the command runs out of memory,
    // the refresh is skipped and the window's timer catches up later.
    addCommand(menu, text, [window, command] {
        command();
        refreshStatusOf(window);
    });
}

void buildFileMenu(QMainWindow* window, const MainWindowCommands& commands, QMenu* menu) {
    addCommand(menu, QStringLiteral("New Configuration"), [window] { newConfiguration(window); });
    addCommand(menu, QStringLiteral("Load Configuration..."),
               [window] { loadConfigurationDialog(window); });
    addCommand(menu, QStringLiteral("Save Configuration"),
               [window] { saveConfigurationDialog(window, false); });
    addCommand(menu, QStringLiteral("Save Configuration As..."),
               [window] { saveConfigurationDialog(window, true); });
    // The busy callable is copied into the command, because the commands object is a temporary
    // that is gone once the menus are built. It is asked on each click, so the results location
    // cannot be changed during a run.
    addCommand(menu, QStringLiteral("Results Location..."), [window, busy = commands.busy] {
        if (!busy()) {
            chooseResultsLocation(window);
        }
    });
    addCommand(menu, QStringLiteral("Open Results Folder"), [] { openResultsFolder(); });
    // Exit goes through close(), so the window's closeEvent() can still refuse it during a run or
    // over unsaved changes.
    addCommand(menu, QStringLiteral("Exit"), [window] { window->close(); });
}

void buildPaletteMenu(QMenu* menu) {
    // The setting holds a position in the list below, so reordering the names would change the
    // meaning of stored choices. A stored number outside 0 to 2 leaves no entry checked.
    const int stored = QSettings().value(QStringLiteral("appearance/graphPalette"), 0).toInt();
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    const char* const names[] = {"Orvalendrix", "Colour-vision friendly", "High contrast"};
    for (int index = 0; index < 3; ++index) {
        QAction* action = menu->addAction(QString::fromLatin1(names[index]));
        action->setCheckable(true);
        // Checking an action from code does not emit triggered(), so building the menu does not
        // write the setting.
        action->setChecked(index == stored);
        group->addAction(action);
        // Choosing an entry only stores its index; this code does not redraw graphs that are
        // already open.
        QObject::connect(action, &QAction::triggered, menu, [index] {
            QSettings().setValue(QStringLiteral("appearance/graphPalette"), index);
        });
    }
}

void buildViewMenu(QWidget* window, QToolBar* toolbar, const MainWindowCommands& commands,
                   QMenu* menu) {
    addCommand(menu, QStringLiteral("Inspect Network Topology..."), commands.topology);
    addRefreshingCommand(window, menu, QStringLiteral("Interactive Topology Editor..."),
                         [window] { ezuTopologyEditor(window); });
    addCommand(menu, QStringLiteral("Dynamic Power Flow..."),
               [window] { ezuFlowView(window, false); });
    addCommand(menu, QStringLiteral("Dynamic Economic Flow..."),
               [window] { ezuFlowView(window, true); });
    addCommand(menu, QStringLiteral("Dynamic Network Observatory..."),
               [window] { ezuObservatory(window, 0); });
    addCommand(menu, QStringLiteral("Toggle Light / Dark"), commands.toggleTheme);
    // This is the toolbar's own checkable action, which Qt keeps in step with whether the toolbar
    // is visible.
    menu->addAction(toolbar->toggleViewAction());
    buildPaletteMenu(menu->addMenu(QStringLiteral("Graph colour palette")));
}

void buildNetworkSettingsMenu(QWidget* window, QMenu* menu) {
    addCommand(menu, QStringLiteral("HUBs..."), [window] { hubCountDialog(window); });
    const char* const kinds[] = {"Providers...", "Consumers...", "B_Storage...", "Sinkers..."};
    // The position in the list is the kind number handed to the dialog: Providers is 0 and Sinkers
    // is 3. These are not the report kind numbers of the Results menu, where Providers is 1 and
    // Sinkers is 7.
    for (int kind = 0; kind < 4; ++kind) {
        addRefreshingCommand(window, menu, QString::fromLatin1(kinds[kind]),
                             [window, kind] { hubResourcesDialog(window, kind, 0); });
    }
    addRefreshingCommand(window, menu, QStringLiteral("External Providers..."),
                         [window] { externalProviderDialog(window, -1); });
    addRefreshingCommand(window, menu, QStringLiteral("Inter-HUB Transmission Lines..."),
                         [window] { transmissionLinesDialog(window); });
}

void buildEconomicsMenu(QWidget* window, QMenu* menu) {
    // The tariffs are shown read-only, so no refresh is needed afterwards.
    addCommand(menu, QStringLiteral("Tariffs..."), [window] { tariffsViewer(window); });
    addRefreshingCommand(window, menu, QStringLiteral("Market Settlement Settings..."),
                         [window] { marketSettlementDialog(window); });
}

void buildSimulationMenu(QWidget* window, const MainWindowCommands& commands, QMenu* menu) {
    addCommand(menu, QStringLiteral("Simulation Settings..."),
               [window] { simulationSettingsDialog(window); });
    addCommand(menu, QStringLiteral("Event Triggering..."),
               [window] { editPerformanceEventsDialog(window); });
    addCommand(menu, QStringLiteral("Configuration Rule Checker (CRC)"),
               [window] { runRuleCheckAction(window); });
    // The entry needs no busy test of its own, because the window's simulate() returns at once
    // while a run is in progress.
    addCommand(menu, QStringLiteral("Start Simulation"), commands.simulate);
    // A run is stopped from its progress dialog.
    addDisabledHint(menu, QStringLiteral("Stop Simulation (use running dialog)"));
}

void buildResultsMenu(QWidget* window, QMenu* menu) {
    addCommand(menu, QStringLiteral("Graphical Event Timeline..."),
               [window] { eventTimelineDialog(window); });
    addCommand(menu, QStringLiteral("Scenario Results Dashboard..."),
               [window] { resultsDashboard(window); });
    addCommand(menu, QStringLiteral("Report Settings..."),
               [window] { showReportSettingsDialog(window); });
    // Menu order, with the report kind each entry passes.
    const std::pair<const char*, int> kinds[] = {
        {"Hubs", 0},    {"Providers", 1},          {"Consumers", 2},          {"B_Storage", 3},
        {"Sinkers", 7}, {"External Providers", 4}, {"Transmission Lines", 5}, {"Topology", 6}};
    // Each command copies the kind's number, not its place in the menu: Sinkers stands fifth, but
    // its graphs and reports are all asked for with 7.
    for (const auto& [kind, number] : kinds) {
        QMenu* kindMenu = menu->addMenu(QString::fromLatin1(kind));
        QMenu* power = kindMenu->addMenu(QStringLiteral("Power"));
        // The last argument separates the two graph entries of a kind: false under Power, true
        // under Economics.
        addCommand(power, QStringLiteral("Graphs..."),
                   [window, number] { resultsGraphsDialog(window, number, false); });
        addCommand(power, QStringLiteral("Reports..."),
                   [window, number] { generatePowerReports(window, number); });
        addCommand(kindMenu->addMenu(QStringLiteral("Economics")), QStringLiteral("Graphs..."),
                   [window, number] { resultsGraphsDialog(window, number, true); });
    }
    // Here -1 takes the place of a single kind's number. The toolbar's Reports button finds this
    // submenu by its title.
    addCommand(menu->addMenu(QStringLiteral("Generate All")), QStringLiteral("Power"),
               [window] { generatePowerReports(window, -1); });
}

void buildToolsMenu(QWidget* window, QMenu* menu) {
    addCommand(menu, QStringLiteral("Network Health and Diagnostics..."),
               [window] { networkHealthDialog(window); });
    addCommand(menu, QStringLiteral("Energy Balance and Conservation Auditor..."),
               [window] { energyBalanceAuditor(window); });
    addCommand(menu, QStringLiteral("Economic Balance Auditor..."),
               [window] { economicBalanceAuditor(window); });
    // The toolbar looks this submenu up by its title and opens the same menu from its own button.
    QMenu* stability = menu->addMenu(QStringLiteral("Stability"));
    addCommand(stability, QStringLiteral("Graphs..."), [window] { stabilityGraphDialog(window); });
    addCommand(stability, QStringLiteral("Reports..."), [window] { showStabilityReport(window); });
}

void buildHelpMenu(QWidget* window, QMenu* menu) {
    // The second text of each pair is a named destination inside the PDF, so it has to match a
    // name defined in that document.
    const std::pair<const char*, const char*> documentation[] = {
        {"EZU Documentation...", "page.iii"},
        {"Getting Started...", "chapter.18"},
        {"Example Scenario Library...", "chapter.32"},
        {"Capabilities and Limitations...", "section.9.10"},
    };
    for (const auto& [text, destination] : documentation) {
        // The captured pointer refers to a string literal, so it stays valid after the local array
        // is gone.
        addCommand(menu, QString::fromLatin1(text), [window, destination] {
            openDocumentation(window, QString::fromLatin1(destination));
        });
    }
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Orvalendrix Website..."),
               [window] { openWebsite(window, QStringLiteral("Orvalendrix Website")); });
    addCommand(menu, QStringLiteral("Contact and Technical Support..."),
               [window] { showContactAndSupport(window); });
    menu->addSeparator();
    addCommand(menu, QStringLiteral("Licensing"), [window] { openLicensesFolder(window); });
    addCommand(menu, QStringLiteral("About EZU..."), [window] { showAboutDialog(window); });
}

} // namespace

// The toolbar must already exist, since the View menu takes its visibility action. Each call
// appends a full set of menus, so one window calls this once. The titles are matched exactly by
// findMenuByTitle(), and changing one removes the toolbar entries that depend on it.
void buildMenus(QMainWindow* window, QToolBar* toolbar, const MainWindowCommands& commands) {
    QMenuBar* bar = window->menuBar();
    buildFileMenu(window, commands, bar->addMenu(QStringLiteral("File")));
    buildViewMenu(window, toolbar, commands, bar->addMenu(QStringLiteral("View")));
    buildNetworkSettingsMenu(window, bar->addMenu(QStringLiteral("Network Settings")));
    buildEconomicsMenu(window, bar->addMenu(QStringLiteral("Economics")));
    buildSimulationMenu(window, commands, bar->addMenu(QStringLiteral("Simulation")));
    buildResultsMenu(window, bar->addMenu(QStringLiteral("Results")));
    buildToolsMenu(window, bar->addMenu(QStringLiteral("Tools")));
    buildHelpMenu(window, bar->addMenu(QStringLiteral("Help")));
}
