/*
 * Runs whole simulations behind their modal progress dialog and checks what the user sees during
 * the run and after it. A test installs a network in the global configuration, queues its steps in
 * a DialogScript or a zero timer, and then starts the run, which blocks until it is over. The
 * steps copy labels and values out of the progress dialog while it lives. The checks afterwards
 * use those copies, the log text, the window's status and the files in Simulation_Log.
 */
#include "app/main_window.h"
#include "app/simulate_command.h"
#include "app/workspace.h"
#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/run_memory_estimate.h"
#include "gui_support/gui_test_support.h"
#include "support/network_builder.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class SimulationRunTest : public WorkspaceGuiFixture {
protected:
    // One HUB whose Provider covers its Consumer: it runs its 100000 intervals long enough for
    // the dialog, which shows progress at most every 50 ms, to show it more than once.
    static void installLongBalancedRun() {
        // The HUB has to exist before resources can be added to it at index 0.
        installEmptyHubs(1);
        g_hubs[0].providers.push_back(resource("P1", 10.0));
        g_hubs[0].consumers.push_back(resource("C1", 10.0));
        // Duration over time step gives the interval count the tests expect: 20000 / 0.2 = 100000.
        // Change one of them and the labels and maximums checked below change too.
        g_duration = 20000.0;
        g_timeStep = 0.2;
    }
};

TEST_F(SimulationRunTest, CompletedRunShowsItsLogAndResultsAvailable) {
    Window window;
    window.show();
    installLongBalancedRun();
    QString stateDuringRun;
    QString progressLabel;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            // A failed ASSERT leaves this lambda and not the test, so the copied strings stay
            // empty and the checks after the run fail as well.
            ASSERT_NE(progress, nullptr);
            stateDuringRun = window.stateStatusLabel()->text();
            progressLabel = progress->labelText();
        })
        .then([](QWidget* dialog) { rejectDialog()(dialog); });
    script.run([&] { window.simulate(); });

    // The progress dialog comes before the log, so the log is looked up as the last dialog and not
    // by a fixed index.
    EXPECT_EQ(script.titles().last(), "Simulation execution log");
    const QString log = script.texts().last();
    EXPECT_TRUE(log.startsWith("NATIVE C++ MULTI-HUB SIMULATION COMPLETED")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nResults root: " + resultsRootPath())) << log.toStdString();
    EXPECT_TRUE(log.contains("Simulation Event Log saved to:")) << log.toStdString();
    EXPECT_TRUE(log.contains("Simulation Completed! Simulation Event Log PDF generated."));
    // The pattern is anchored at both ends, so the label may hold nothing else. With a step of 0.2
    // h, 6002 completed steps would read as "Time: 1200.4 / 20000 h". The class for the time also
    // admits an exponent form such as 1.5e+04.
    EXPECT_TRUE(QRegularExpression("^Simulation running\\nTime: [0-9.e+]+ / 20000 h\\nCompleted "
                                   "steps: [0-9]+ / 100000\\nElapsed: [0-9]+\\.[0-9] s$")
                    .match(progressLabel)
                    .hasMatch())
        << progressLabel.toStdString();
    EXPECT_EQ(stateDuringRun, "Running");
    EXPECT_EQ(window.stateStatusLabel()->text(), "Results available");
    EXPECT_FALSE(window.isBusy());
    const QStringList pdfs =
        QDir(resultsRootPath() + "/Simulation_Log").entryList({"*.pdf"}, QDir::Files);
    // Fatal, because first() on an empty list below would be invalid.
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("Unsaved_Scenario_Simulation_Log_"));
    EXPECT_TRUE(log.contains(pdfs.first()));
}

// Refused before anything is allocated: the log says why, no event-log PDF, status back to Ready.
TEST_F(SimulationRunTest, ARunTooLargeForTheMachineIsRefusedInTheLog) {
    installLargestNetwork();
    // The refusal can be provoked only where free memory does not exceed the estimate for the
    // largest run. On a bigger machine the test would really start that run, so it is skipped.
    if (availableMemoryBytes() > estimateRunMemory(g_configuration, kMaxIntervals).total()) {
        GTEST_SKIP() << "this machine has room for the largest run";
    }
    // A full copy, compared after the refusal to show that the attempt changed nothing in the
    // configuration.
    const ConfigurationAggregate before = g_configuration;
    Window window;
    window.show();
    DialogScript script;
    // Refused before the first interval, the run lets no event through while its progress dialog
    // is up: the log is the only dialog a user gets to answer.
    script.then([](QWidget* dialog) { rejectDialog()(dialog); });
    script.run([&] { window.simulate(); });

    EXPECT_EQ(script.titles().last(), "Simulation execution log");
    const QString log = script.texts().last();
    EXPECT_TRUE(log.startsWith("SIMULATION NOT STARTED - NOT ENOUGH MEMORY\n"))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nResults root: " + resultsRootPath())) << log.toStdString();
    EXPECT_FALSE(log.contains("Simulation Event Log"));
    EXPECT_EQ(window.stateStatusLabel()->text(), "Ready");
    EXPECT_FALSE(window.isBusy());
    EXPECT_TRUE(g_configuration == before);
    EXPECT_TRUE(
        QDir(resultsRootPath() + "/Simulation_Log").entryList({"*.pdf"}, QDir::Files).isEmpty());
}

TEST_F(SimulationRunTest, StopDuringARunDiscardsItsResults) {
    Window window;
    window.show();
    installLongBalancedRun();
    int stoppedAt = -1;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            ASSERT_NE(progress, nullptr);
            EXPECT_EQ(progress->maximum(), 100000);
            // Read before cancel(), which may reset the dialog and its value.
            stoppedAt = progress->value();
            EXPECT_TRUE(QRegularExpression("^Simulation running\\nTime: [0-9.e+]+ / 20000 h\\n"
                                           "Completed steps: [0-9]+ / 100000\\nElapsed: "
                                           "[0-9]+\\.[0-9] s$")
                            .match(progress->labelText())
                            .hasMatch())
                << progress->labelText().toStdString();
            progress->cancel();
        })
        .then([](QWidget* dialog) { rejectDialog()(dialog); });
    script.run([&] { window.simulate(); });

    ASSERT_EQ(script.titles().last(), "Simulation execution log");
    const QString log = script.texts().last();
    EXPECT_TRUE(log.contains("Simulation cancelled; partial results discarded."))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nResults root: " + resultsRootPath()));
    // The initial -1 would mean that the step never saw the progress dialog. A value from 0 to
    // 99999 shows that the run was stopped before its last interval.
    EXPECT_GE(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 100000);
    EXPECT_FALSE(ezuResultsAvailable());
    EXPECT_EQ(window.stateStatusLabel()->text(), "Ready");
}

// The dialog shows progress only now and then, but always at once when the run starts.
TEST_F(SimulationRunTest, TheFirstCallbackShowsNoStepDoneYet) {
    Window window;
    window.show();
    installLongBalancedRun();
    QString firstLabel;
    int firstMaximum = -1;
    // Queued before the run, the timer fires the first time the run lets events through. That is
    // how it catches the label of the first callback, before later progress overwrites it.
    QTimer::singleShot(0, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(progress, nullptr);
        firstLabel = progress->labelText();
        firstMaximum = progress->maximum();
    });
    // Called directly and not through the window, so the log comes back as a string and there is
    // no log dialog to answer.
    const std::string log = runSimulationWithProgress(&window);
    EXPECT_TRUE(firstLabel.contains("\nCompleted steps: 0 / 100000\n")) << firstLabel.toStdString();
    EXPECT_EQ(firstMaximum, 100000);
    EXPECT_NE(log.find("NATIVE C++ MULTI-HUB SIMULATION COMPLETED"), std::string::npos);
    EXPECT_TRUE(ezuResultsAvailable());
}

} // namespace
