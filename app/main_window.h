#pragma once

// The program's only main window: scenario overview cards, toolbar, menus and status line.

#include <QMainWindow>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

class Window : public QMainWindow {
    Q_OBJECT

public:
    static constexpr int kCardCount = 12;

    Window();
    ~Window() override;

    // "Start Simulation": rule check, progress dialog, run, execution log.
    void simulate();
    // "Inspect Network Topology...": the read-only topology inspection, modal.
    void topology();
    // "Toggle Light / Dark": the other appearance, applied and stored.
    void toggleTheme();

    bool isBusy() const { return busy; }
    bool isDark() const { return dark; }

    QToolBar* mainToolbar() const { return toolbar; }
    const std::array<QLabel*, kCardCount>& metricValueLabels() const { return metricValues; }
    QLabel* scenarioStatusLabel() const { return scenarioLabel; }
    QLabel* modeStatusLabel() const { return modeLabel; }
    QLabel* stateStatusLabel() const { return stateLabel; }
    QPlainTextEdit* detailedOverviewText() const { return detailedOverview; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend void refreshStatus(Window* window);
    friend void updateOverview(Window* window);

    void buildCentralWidget();
    QWidget* buildCardContainer();
    void buildStatusBar();
    void buildToolbar();
    void restoreSettings();

    QPlainTextEdit* detailedOverview = nullptr;
    std::array<QLabel*, kCardCount> metricValues{};
    QWidget* cardContainer = nullptr;
    QLabel* scenarioLabel = nullptr;
    QLabel* modeLabel = nullptr;
    QLabel* stateLabel = nullptr;
    bool busy = false;
    QToolBar* toolbar = nullptr;
    bool dark = false;
};

// Brings the overview cards, the detailed overview and the status line up to date.
void refreshStatus(Window* window);

// The card part of refreshStatus.
void updateOverview(Window* window);

// The first menu of the menu bar whose title is exactly `title`.
QMenu* findMenuByTitle(QMainWindow* window, const QString& title);

// The first action of `widget` whose text is exactly `text`.
QAction* findActionByText(QWidget* widget, const QString& text);
