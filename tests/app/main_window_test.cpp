/*
 * Checks what the main window displays and what it keeps between runs. Most tests build a Window,
 * change the g_ configuration globals or the stored settings, and read the result back from
 * labels, the overview text or QSettings. A change to a global reaches the labels through
 * refreshStatus(). Tests that open a message box queue the answers in a DialogScript with then()
 * and pass the action that opens the box to run(), which afterwards holds the titles and texts it
 * saw.
 */
#include "app/main_window.h"

#include "app/scenario_overview.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "gui_support/gui_test_support.h"
#include "widgets/number_text.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public GuiFixture {};

QStringList texts(const std::array<QLabel*, Window::kCardCount>& labels) {
    QStringList out;
    for (QLabel* label : labels) {
        out << label->text();
    }
    return out;
}

// Finds the caption labels by their object name, and the order of the result follows the window's
// child tree. A renamed label would drop out of the list, and a moved one would change its place
// in it.
QStringList cardCaptions(Window& window) {
    QStringList out;
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("metricLabel"))) {
        out << label->text();
    }
    return out;
}

TEST_F(MainWindowTest, ShowsTheDefaultNetwork) {
    Window window;
    EXPECT_EQ(window.windowTitle(), "v2.6.01_demo");
    EXPECT_EQ(window.minimumSize(), QSize(760, 480));
    EXPECT_EQ(window.size(), QSize(1150, 768));

    EXPECT_EQ(cardCaptions(window),
              QStringList({"HUBs", "Providers", "Consumers", "B_Storage", "Sinkers",
                           "Enabled external providers", "Directional line entries",
                           "Internal provider Pmax sum", "Storage energy capacity",
                           "Simulation duration", "Time step", "Simulation mode"}));
    // The values stand in the same order as the captions above, so index 7 is the "Internal
    // provider Pmax sum" and index 11 the "Simulation mode". Later tests address the cards by
    // these indexes.
    EXPECT_EQ(texts(window.metricValueLabels()),
              QStringList({"2", "2", "2", "2", "0", "0", "1", "175 kW", "170 kWh", "24 h", "0.5 h",
                           "Mode A"}));

    EXPECT_EQ(window.scenarioStatusLabel()->text(), "Untitled scenario");
    EXPECT_EQ(window.modeStatusLabel()->text(), "Mode A");
    EXPECT_EQ(window.stateStatusLabel()->text(), "Ready");
    QStringList statusTexts;
    for (QLabel* label : window.statusBar()->findChildren<QLabel*>()) {
        statusTexts << label->text();
    }
    // The status bar holds further labels, so the version text is looked for among all of them
    // rather than at a fixed place.
    EXPECT_TRUE(statusTexts.contains("EZU v2.6.01_demo"));
    EXPECT_NE(window.findChild<QLabel*>("appTitle"), nullptr);
    EXPECT_EQ(window.findChild<QLabel*>("appTitle")->text(), "Orvalendrix Velquoran Demo");
    EXPECT_EQ(window.findChild<QLabel*>("workspaceSubtitle")->text(),
              "POWER SYSTEMS  /  SIMULATION & ANALYSIS");
}

TEST_F(MainWindowTest, RefreshFollowsTheConfiguration) {
    Window window;
    g_hubs[0].providers[0].capacity = 0.1;
    // With the second HUB's providers gone, one provider of 0.1 is left, which gives "1" on card 1
    // and "0.1 kW" on card 7.
    g_hubs[1].providers.clear();
    g_externalProviders[1].enabled = true;
    g_mode = 1;
    g_horizon = 4.0;
    g_projectPath = "/tmp/scenarios/plan.orx";
    g_unsavedChanges = true;
    refreshStatus(&window);

    const QStringList values = texts(window.metricValueLabels());
    EXPECT_EQ(values[1], "1");
    EXPECT_EQ(values[5], "1");
    EXPECT_EQ(values[7], "0.1 kW");
    // In mode 1 the card adds g_horizon to the mode name, while the label in the status bar keeps
    // the bare name.
    EXPECT_EQ(values[11], "Mode B / 4 h");
    EXPECT_EQ(window.modeStatusLabel()->text(), "Mode B");
    // The label shows the file name with a star for unsaved changes, and the full path goes into
    // the tooltip.
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "plan.orx *");
    EXPECT_EQ(window.scenarioStatusLabel()->toolTip(), "/tmp/scenarios/plan.orx");
    EXPECT_EQ(window.detailedOverviewText()->toPlainText().indexOf('\r'), -1);
    EXPECT_TRUE(window.detailedOverviewText()->toPlainText().startsWith(
        "ORVALENDRIX VELQUORAN v2.6.01 - NETWORK CONFIGURATION  [UNSAVED]\nProject: "
        "/tmp/scenarios/plan.orx\n"));
}

TEST_F(MainWindowTest, DetailedOverviewReplacesTheCards) {
    Window window;
    // isVisible() is false for children of a window that is not shown, so the checks below need
    // this call.
    window.show();
    auto* button = window.findChild<QPushButton*>();
    QPushButton* detailed = nullptr;
    for (QPushButton* candidate : window.findChildren<QPushButton*>()) {
        if (candidate->text() == "Detailed overview") {
            detailed = candidate;
        }
    }
    ASSERT_NE(button, nullptr);
    ASSERT_NE(detailed, nullptr);
    // QPlainTextEdit derives from QAbstractScrollArea and not from QScrollArea, so the overview
    // text cannot be matched here by mistake.
    auto* cards = window.findChild<QScrollArea*>();
    detailed->click();
    EXPECT_TRUE(window.detailedOverviewText()->isVisible());
    EXPECT_FALSE(cards->isVisible());
    detailed->click();
    EXPECT_FALSE(window.detailedOverviewText()->isVisible());
    EXPECT_TRUE(cards->isVisible());
}

TEST_F(MainWindowTest, RefreshKeepsTheSummaryScrollPosition) {
    g_hubs.resize(12);
    g_externalProviders.resize(12);
    Window window;
    window.show();
    QPlainTextEdit* summary = window.detailedOverviewText();
    summary->show();
    // The cursor position serves as the measure. Setting the whole text anew puts the cursor back
    // to 0, so the refresh has to restore it to pass.
    summary->moveCursor(QTextCursor::End);
    const int position = summary->textCursor().position();
    refreshStatus(&window);
    EXPECT_EQ(summary->textCursor().position(), position);
}

TEST_F(MainWindowTest, StoresGeometryAndStateAtExit) {
    {
        // The block destroys the first window before the second is built, so the second can get
        // its size and toolbar state from the settings alone.
        Window window;
        window.show();
        window.resize(900, 600);
        window.mainToolbar()->hide();
        EXPECT_TRUE(window.close());
    }
    QSettings settings;
    ASSERT_TRUE(settings.contains("window/geometry"));
    ASSERT_TRUE(settings.contains("window/state"));

    Window restored;
    EXPECT_EQ(restored.size(), QSize(900, 600));
    // The restored window is not shown, so isVisible() would be false for the toolbar in either
    // case. isHidden() tells an explicitly hidden toolbar from one that waits for its parent.
    EXPECT_TRUE(restored.mainToolbar()->isHidden());
}

TEST_F(MainWindowTest, CloseAsksAboutUnsavedChanges) {
    Window window;
    window.show();
    g_unsavedChanges = true;

    DialogScript declined;
    declined.then(pressButton(QMessageBox::No));
    // Starts as true so that the expected false must come from close() itself.
    bool closed = true;
    declined.run([&] { closed = window.close(); });
    EXPECT_FALSE(closed);
    EXPECT_EQ(declined.titles(), QStringList({"Unsaved changes"}));
    EXPECT_EQ(declined.texts(), QStringList({"Discard unsaved configuration changes?"}));
    // Geometry is stored when the window really closes, so a declined close leaves no key behind.
    EXPECT_FALSE(QSettings().contains("window/geometry"));

    DialogScript agreed;
    agreed.then(pressButton(QMessageBox::Yes));
    // After "No" the window is still open and the changes are still unsaved, so the same window
    // asks again.
    agreed.run([&] { closed = window.close(); });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(QSettings().contains("window/geometry"));
}

TEST_F(MainWindowTest, ComesUpInTheStoredAppearance) {
    // The setting has to be written before the window is built, because the stored appearance is
    // taken up during construction.
    QSettings().setValue("appearance/dark", true);
    Window window;
    EXPECT_TRUE(window.isDark());
    EXPECT_EQ(qApp->palette().color(QPalette::Window), QColor("#141C28"));
}

TEST_F(MainWindowTest, ShortestNumberTexts) {
    EXPECT_EQ(shortestNumberText(0.5), "0.5");
    EXPECT_EQ(shortestNumberText(24.0), "24");
    // The sum of 0.1 and 0.2 is a double slightly above 0.3, and 17 significant digits are needed
    // to read the same value back. Whole numbers lose their decimal point, and 1234567 is written
    // without an exponent.
    EXPECT_EQ(shortestNumberText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestNumberText(1234567.0), "1234567");
}

} // namespace

namespace {

TEST_F(MainWindowTest, EngineNoticesAppearInMessageBoxesOwnedByTheWindow) {
    Window window;
    window.show();
    QWidget* owner = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    DialogScript script;
    script.then([&](QWidget* box) {
        // Parent and icon are read before the button is pressed, since the press ends the box.
        owner = box->parentWidget();
        icon = qobject_cast<QMessageBox*>(box)->icon();
        pressButton(QMessageBox::Ok)(box);
    });
    // The call names neither a window nor a title, yet the box has to belong to the open window
    // and carry the program name and version.
    script.run([] { notifyUser("Simulation Completed!"); });
    EXPECT_EQ(script.titles(), QStringList({"Orvalendrix Velquoran v2.6.01"}));
    EXPECT_EQ(script.texts(), QStringList({"Simulation Completed!"}));
    EXPECT_EQ(owner, &window);
    EXPECT_EQ(icon, QMessageBox::Information);

    DialogScript error;
    error.then([&](QWidget* box) {
        icon = qobject_cast<QMessageBox*>(box)->icon();
        pressButton(QMessageBox::Ok)(box);
    });
    // Here the caller gives title and icon. The variable still holds Information from the first
    // box, so Critical proves that the second step ran.
    error.run([] { showNotice(NoticeIcon::Error, "Critical Event", "Stopped"); });
    EXPECT_EQ(error.titles(), QStringList({"Critical Event"}));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

} // namespace
