#include "app/main_window.h"
#include "app/simulate_command.h"
#include "app/workspace.h"
#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/run_memory_estimate.h"
#include "gui_test_support.h"
#include "support/network_builder.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SimulationRunTest : public WorkspaceGuiFixture {};

TEST_F(SimulationRunTest, CompletedRunShowsItsLogAndResultsAvailable) {
    Window window;
    window.show();
    g_duration = 2.0;
    g_timeStep = 0.5;
    QString stateDuringRun;
    QString progressLabel;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            ASSERT_NE(progress, nullptr);
            stateDuringRun = window.stateStatusLabel()->text();
            progressLabel = progress->labelText();
        })
        .then([](QWidget* dialog) { rejectDialog()(dialog); });
    script.run([&] { window.simulate(); });

    EXPECT_EQ(script.titles().last(), "Simulation execution log");
    const QString log = script.texts().last();
    EXPECT_TRUE(log.startsWith("NATIVE C++ MULTI-HUB SIMULATION COMPLETED")) << log.toStdString();
    EXPECT_TRUE(log.endsWith("\nResults root: " + resultsRootPath())) << log.toStdString();
    EXPECT_TRUE(log.contains("Simulation Event Log saved to:")) << log.toStdString();
    EXPECT_TRUE(log.contains("Simulation Completed! Simulation Event Log PDF generated."));
    EXPECT_TRUE(QRegularExpression("^Simulation running\\nTime: [0-9.]+ / 2 h\\nCompleted steps: "
                                   "[0-3] / 4\\nElapsed: [0-9]+\\.[0-9] s$")
                    .match(progressLabel)
                    .hasMatch())
        << progressLabel.toStdString();
    EXPECT_EQ(stateDuringRun, "Running");
    EXPECT_EQ(window.stateStatusLabel()->text(), "Results available");
    EXPECT_FALSE(window.isBusy());
    const QStringList pdfs =
        QDir(resultsRootPath() + "/Simulation_Log").entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdfs.first().startsWith("Unsaved_Scenario_Simulation_Log_"));
    EXPECT_TRUE(log.contains(pdfs.first()));
}

// Refused before anything is allocated: the log says why, no event-log PDF, status back to Ready.
TEST_F(SimulationRunTest, ARunTooLargeForTheMachineIsRefusedInTheLog) {
    installLargestNetwork();
    if (availableMemoryBytes() > estimateRunMemory(g_configuration, kMaxIntervals).total()) {
        GTEST_SKIP() << "this machine has room for the largest run";
    }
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
    g_duration = 10000.0;
    g_timeStep = 0.1;
    int stoppedAt = -1;
    DialogScript script;
    script
        .then([&](QWidget* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            ASSERT_NE(progress, nullptr);
            EXPECT_EQ(progress->maximum(), 100000);
            stoppedAt = progress->value();
            EXPECT_TRUE(QRegularExpression("^Simulation running\\nTime: [0-9.e+]+ / 10000 h\\n"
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
    EXPECT_GE(stoppedAt, 0);
    EXPECT_LT(stoppedAt, 100000);
    EXPECT_FALSE(ezuResultsAvailable());
    EXPECT_EQ(window.stateStatusLabel()->text(), "Ready");
}

} // namespace
