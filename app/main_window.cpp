/*
 * Builds the main window and keeps its overview, status line and toolbar in step with the engine.
 * refreshStatus() pulls the current state from the engine and is called by a timer, around a
 * simulation and by dialogs through an installed callback, so widgets are never updated piecemeal.
 * The busy flag marks a running simulation and holds off the timer, a second run and closing. The
 * toolbar borrows actions from the menus by their exact text, so the menus have to be built before
 * these are looked up.
 */
#include "app/main_window.h"

#include "app/command_guard.h"
#include "app/menu_bar.h"
#include "app/message_box_notifier.h"
#include "app/project_commands.h"
#include "app/scenario_overview.h"
#include "app/simulate_command.h"
#include "dialogs/hub_count_dialog.h"
#include "engine/engine_interface.h"
#include "reports/configuration_summary.h"
#include "views/provider_economics_selector.h"
#include "views/results_graph_window.h"
#include "views/topology_inspection.h"
#include "widgets/metric_card.h"
#include "widgets/status_refresh.h"
#include "widgets/theme.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshIntervalMs = 750;
// Card i goes to row i / 3 and column i % 3, so card 7 sits in row 2, column 1, and the twelve
// cards fill four rows.
constexpr int kCardColumns = 3;

QLabel* makeNamedLabel(const QString& text, const char* objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) {
        label->setText(text);
    }
}

// A toolbar button that shows only its icon and opens `menu` at once.
void addMenuButton(QToolBar* toolbar, QMenu* menu, const QString& text,
                   QStyle::StandardPixmap icon) {
    // A menu that was not found arrives here as null, and the toolbar then simply lacks this
    // button.
    if (!menu) {
        return;
    }
    auto* button = new QToolButton(toolbar);
    button->setText(text);
    button->setToolTip(text);
    button->setIcon(toolbar->style()->standardIcon(icon));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolbar->addWidget(button);
}

// Puts a menu's own action on the toolbar, with the icon set on the action itself.
void addMenuAction(QToolBar* toolbar, QMenu* menu, const QString& text,
                   QStyle::StandardPixmap icon) {
    // A null menu also gives a null action, so a missing menu and a missing entry are both skipped
    // without a message.
    QAction* action = findActionByText(menu, text);
    if (!action) {
        return;
    }
    // Menu and toolbar share one QAction, so its command, enabled state and icon are the same in
    // both places.
    action->setIcon(toolbar->style()->standardIcon(icon));
    toolbar->addAction(action);
}

QMenu* findSubmenu(QMenu* menu, const QString& title) {
    QAction* action = findActionByText(menu, title);
    return action ? action->menu() : nullptr;
}

// The refresh that commands and dialogs below the program reach the main window through.
void refreshMainWindowStatus(QWidget* widget) {
    // Other kinds of widget, and null, are ignored: the cast looks at the widget itself and does
    // not climb to its parents.
    if (auto* window = qobject_cast<Window*>(widget)) {
        refreshStatus(window);
    }
}

} // namespace

// The order matters. refreshStatus() uses the detailed overview and the status labels without null
// checks, so the central widget and status bar must exist before its first call. restoreSettings()
// needs the toolbar in place to restore its state.
Window::Window() {
    setWindowTitle(QStringLiteral("v2.6.01_demo"));
    resize(withinSmallestScreen({1150, 780}));
    setMinimumSize(760, 480);
    installMessageBoxNotifier(this);
    installStatusRefresh(refreshMainWindowStatus);
    installProviderEconomicsWindows(this);
    buildCentralWidget();
    buildStatusBar();
    buildToolbar();

    auto* timer = new QTimer(this);
    timer->setInterval(kRefreshIntervalMs);
    connect(timer, &QTimer::timeout, this, [this] {
        // A tick during a run does nothing; simulate() refreshes the window itself just before and
        // just after the run.
        if (!busy) {
            refreshStatus(this);
        }
    });
    timer->start();

    restoreSettings();
    refreshStatus(this);
}

Window::~Window() {
    // This covers a window that is destroyed without having gone through closeEvent().
    closeResultsGraphWindows();
}

void Window::buildCentralWidget() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    layout->addWidget(makeNamedLabel(QStringLiteral("Orvalendrix Velquoran Demo"), "appTitle"));
    layout->addWidget(makeNamedLabel(QStringLiteral("POWER SYSTEMS  /  SIMULATION & ANALYSIS"),
                                     "workspaceSubtitle"));

    auto* header = new QHBoxLayout;
    header->addWidget(makeNamedLabel(QStringLiteral("Scenario overview"), "sectionTitle"));
    auto* detailedButton = new QPushButton(QStringLiteral("Detailed overview"));
    detailedButton->setCheckable(true);
    header->addWidget(detailedButton);
    header->addStretch();
    auto* configureHubsButton = new QPushButton(QStringLiteral("Configure HUBs"));
    // clicked() carries a bool, which Qt drops because the guarded command takes no arguments.
    connect(configureHubsButton, &QPushButton::clicked, this,
            guardedCommand([this] { hubCountDialog(this); }));
    header->addWidget(configureHubsButton);
    layout->addLayout(header);

    auto* scrollArea = new QScrollArea;
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The cards stretch with the window, and scroll bars appear only when they no longer fit.
    scrollArea->setWidgetResizable(true);
    cardContainer = buildCardContainer();
    scrollArea->setWidget(cardContainer);
    layout->addWidget(scrollArea, 1);

    detailedOverview = new QPlainTextEdit;
    detailedOverview->setReadOnly(true);
    detailedOverview->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    detailedOverview->hide();
    // The cards and this text have the same stretch and are shown in turn, so the visible one gets
    // all the free height.
    layout->addWidget(detailedOverview, 1);

    // Switching needs no refresh, because refreshStatus() keeps the text current even while it is
    // hidden.
    connect(detailedButton, &QPushButton::toggled, this, [this, scrollArea](bool checked) {
        detailedOverview->setVisible(checked);
        scrollArea->setVisible(!checked);
    });
    setCentralWidget(central);
}

QWidget* Window::buildCardContainer() {
    auto* container = new QWidget;
    auto* grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    const auto& captions = overviewCardCaptions();
    for (int i = 0; i < kCardCount; ++i) {
        // The card's value label ends up in metricValues[i], through which updateOverview() later
        // writes. Captions, labels and values therefore share one index order.
        grid->addWidget(makeMetricCard(captions[i], metricValues[i]), i / kCardColumns,
                        i % kCardColumns);
    }
    for (int column = 0; column < kCardColumns; ++column) {
        // Equal stretch shares spare width evenly among the columns, whatever the length of their
        // texts.
        grid->setColumnStretch(column, 1);
    }
    return container;
}

void Window::buildStatusBar() {
    scenarioLabel = new QLabel;
    modeLabel = new QLabel;
    stateLabel = new QLabel;
    // The scenario name takes the spare width on the left; permanent widgets stay at the right and
    // are not covered by temporary status messages.
    statusBar()->addWidget(scenarioLabel, 1);
    statusBar()->addPermanentWidget(modeLabel);
    statusBar()->addPermanentWidget(stateLabel);
    statusBar()->addPermanentWidget(new QLabel(QStringLiteral("EZU v2.6.01_demo")));
}

void Window::buildToolbar() {
    toolbar = addToolBar(QStringLiteral("Toolbar"));
    // saveState() and restoreState() identify a toolbar by its object name, so changing it would
    // lose the stored toolbar state.
    toolbar->setObjectName(QStringLiteral("mainToolbar"));
    toolbar->setMovable(false);
    toolbar->setIconSize(QSize(20, 20));

    QAction* newAction =
        toolbar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("New"));
    newAction->setToolTip(QStringLiteral("New"));
    // The shortcuts of New, Load and Save belong to these toolbar actions. The File menu has
    // separate actions without shortcuts; giving them the same keys would make the keys ambiguous,
    // and Qt would then trigger neither action.
    newAction->setShortcut(QKeySequence::New);
    connect(newAction, &QAction::triggered, this,
            guardedCommand([this] { newConfiguration(this); }));

    QAction* loadAction = toolbar->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                             QStringLiteral("Load"));
    loadAction->setToolTip(QStringLiteral("Load"));
    loadAction->setShortcut(QKeySequence::Open);
    connect(loadAction, &QAction::triggered, this,
            guardedCommand([this] { loadConfigurationDialog(this); }));

    QAction* saveAction = toolbar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                             QStringLiteral("Save"));
    saveAction->setToolTip(QStringLiteral("Save"));
    saveAction->setShortcut(QKeySequence::Save);
    connect(saveAction, &QAction::triggered, this,
            guardedCommand([this] { saveConfigurationDialog(this, false); }));
    toolbar->addSeparator();

    // The commands are given by position: topology, theme, simulate, busy. The last one reads the
    // flag each time it is called, so the menus see the current state and not the one at start-up.
    buildMenus(this, toolbar,
               {[this] { topology(); }, [this] { toggleTheme(); }, [this] { simulate(); },
                [this] { return busy; }});

    QMenu* viewMenu = findMenuByTitle(this, QStringLiteral("View"));
    QMenu* simulationMenu = findMenuByTitle(this, QStringLiteral("Simulation"));
    QMenu* resultsMenu = findMenuByTitle(this, QStringLiteral("Results"));
    QMenu* toolsMenu = findMenuByTitle(this, QStringLiteral("Tools"));
    // From here on the texts must equal those in the menu code, including the trailing dots. A
    // renamed menu entry would silently vanish from the toolbar.
    addMenuAction(toolbar, viewMenu, QStringLiteral("Inspect Network Topology..."),
                  QStyle::SP_DirIcon);
    addMenuAction(toolbar, viewMenu, QStringLiteral("Dynamic Power Flow..."),
                  QStyle::SP_ArrowRight);
    addMenuButton(toolbar, findMenuByTitle(this, QStringLiteral("Network Settings")),
                  QStringLiteral("Network"), QStyle::SP_FileDialogDetailedView);
    addMenuAction(toolbar, simulationMenu, QStringLiteral("Simulation Settings..."),
                  QStyle::SP_FileDialogContentsView);
    addMenuAction(toolbar, simulationMenu, QStringLiteral("Start Simulation"),
                  QStyle::SP_MediaPlay);
    toolbar->addSeparator();
    addMenuButton(toolbar, resultsMenu, QStringLiteral("Results"), QStyle::SP_FileDialogListView);
    // Stability and Generate All are submenus, so they are reached through the menu that holds
    // them.
    addMenuButton(toolbar, findSubmenu(toolsMenu, QStringLiteral("Stability")),
                  QStringLiteral("Stability"), QStyle::SP_ComputerIcon);
    addMenuButton(toolbar, findSubmenu(resultsMenu, QStringLiteral("Generate All")),
                  QStringLiteral("Reports"), QStyle::SP_FileDialogInfoView);
    toolbar->addSeparator();
    addMenuAction(toolbar, viewMenu, QStringLiteral("Toggle Light / Dark"), QStyle::SP_DesktopIcon);
    toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void Window::simulate() {
    // The busy test comes first, so a repeated start during a run does not even begin a rule
    // check.
    if (busy || !ruleCheckAllowsRun(this)) {
        return;
    }
    // The flag is set before the refresh so that the status line reads "Running".
    busy = true;
    refreshStatus(this);
    std::string log = runSimulationWithProgress(this);
    // The flag is cleared before the second refresh and before the log is shown, so the status
    // line already tells the outcome while the user reads the log.
    busy = false;
    refreshStatus(this);
    showExecutionLog(this, std::move(log));
}

void Window::topology() {
    createTopologyInspection(this, dark)->dialog->exec();
}

void Window::toggleTheme() {
    dark = !dark;
    applyTheme(dark);
    // The choice is stored at once, unlike the window geometry, which is stored only on closing.
    QSettings().setValue(QStringLiteral("appearance/dark"), dark);
}

void Window::restoreSettings() {
    QSettings settings;
    dark = settings.value(QStringLiteral("appearance/dark"), false).toBool();
    applyTheme(dark);
    // On a first start these values are empty byte arrays; Qt rejects them and the size set in the
    // constructor stays.
    restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    // The version number 0 must match the one passed to saveState() in closeEvent(), or Qt refuses
    // the stored state.
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), 0);
}

void Window::closeEvent(QCloseEvent* event) {
    // During a run the close is refused without asking about unsaved changes. Ignoring the event
    // is what keeps the window open.
    if (busy || !confirmDiscardChanges(this)) {
        event->ignore();
        return;
    }
    QSettings settings;
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState(0));
    // Graph windows have no owner: left open they would keep the program and its workspace
    // lock alive without a main window.
    closeResultsGraphWindows();
    event->accept();
}

void updateOverview(Window* window) {
    // Without the cards there are no value labels to write to.
    if (!window->cardContainer) {
        return;
    }
    const std::array<QString, kOverviewCardCount> values = overviewCardValues();
    for (int i = 0; i < Window::kCardCount; ++i) {
        setTextIfChanged(window->metricValues[i], values[i]);
    }
}

void refreshStatus(Window* window) {
    updateOverview(window);

    // The editor returns its text with plain newlines. Were the CRLF pairs kept, the comparison
    // below would differ on every tick.
    const QString summary =
        QString::fromLocal8Bit(configurationSummaryText()).replace(QStringLiteral("\r\n"), "\n");
    // Setting the text resets the cursor and scroll position, so an unchanged summary is left
    // alone and the user can keep reading.
    if (window->detailedOverview->toPlainText() != summary) {
        window->detailedOverview->setPlainText(summary);
    }

    const QString projectPath = QString::fromLocal8Bit(ezuProjectPath());
    QString scenario = projectPath.isEmpty() ? QStringLiteral("Untitled scenario")
                                             : QFileInfo(projectPath).fileName();
    // A project stored as "cases/north.dat" with unsaved changes is shown as "north.dat *", with
    // the full path in the tooltip.
    if (ezuHasUnsavedChanges()) {
        scenario += QStringLiteral(" *");
    }
    setTextIfChanged(window->scenarioLabel, scenario);
    window->scenarioLabel->setToolTip(projectPath);

    setTextIfChanged(window->modeLabel, ezuSimulationSettings().mode == 1
                                            ? QStringLiteral("Mode B")
                                            : QStringLiteral("Mode A"));
    QString state = QStringLiteral("Ready");
    // A run in progress takes precedence over results that are still available from an earlier
    // one.
    if (window->busy) {
        state = QStringLiteral("Running");
    } else if (ezuResultsAvailable()) {
        state = QStringLiteral("Results available");
    }
    setTextIfChanged(window->stateLabel, state);
}

// The comparison is exact, so a mnemonic "&" in a title would prevent a match. The result is null
// if no title matches, and also if the matching entry has no menu.
QMenu* findMenuByTitle(QMainWindow* window, const QString& title) {
    for (QAction* action : window->menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

QAction* findActionByText(QWidget* widget, const QString& text) {
    // Accepting null lets callers pass the result of a menu search straight in.
    if (!widget) {
        return nullptr;
    }
    // Only the widget's own actions are searched, not those inside submenus; with equal texts the
    // first one wins.
    for (QAction* action : widget->actions()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}
