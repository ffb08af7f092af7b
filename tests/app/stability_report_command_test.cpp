/*
 * Opens the stability report command on a small finished run and checks its dialog, its warnings
 * and the PDF it leaves on disk. The fixture makes a temporary folder the current directory,
 * because the report is written to the relative path Results/Stability. One test goes through the
 * menu entry; the others call showStabilityReport directly with no parent window. The results are
 * global, so a test that needs them runs the network first.
 */
#include "app/stability_report_command.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/simulation_run.h"
#include "engine/stability_report_hook.h"
#include "gui_support/gui_test_support.h"
#include "reports/stability_report.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The command in a fresh workspace, with the report writer the program installs.
class StabilityReportCommandTest : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test writes into
        // whatever directory happens to be current.
        ASSERT_TRUE(workspace.isValid());
        QDir::setCurrent(workspace.path());
        installStabilityReportWriter(writeStabilityReport);
    }

    QString stabilityFolder() const { return workspace.path() + "/Results/Stability"; }

    static void runDefaultNetwork() {
        g_duration = 2.0;
        ezuRun({});
        // This ends the helper alone and not the calling test, which goes on and fails in its own
        // checks.
        ASSERT_TRUE(ezuResultsAvailable());
    }

    static QAction* reportsEntry(Window& window) {
        // The result is null when a part of the menu path is missing, which the caller turns into
        // a clear failure before it triggers the entry.
        QAction* stability = findActionByText(findMenuByTitle(&window, "Tools"), "Stability");
        return stability ? findActionByText(stability->menu(), "Reports...") : nullptr;
    }

    QTemporaryDir workspace;
};

TEST_F(StabilityReportCommandTest, ShowsEveryMessageOfTheReportAndTheFolder) {
    runDefaultNetwork();
    Window window;
    QAction* entry = reportsEntry(window);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    QSize size;
    bool readOnly = false;
    DialogScript script;
    script.then([&](QWidget* dialog) {
        // Size and read-only state are copied here because the dialog may be gone once the step
        // has rejected it.
        size = dialog->size();
        readOnly = dialog->findChild<QPlainTextEdit*>()->isReadOnly();
        rejectDialog()(dialog);
    });
    script.run([&] { entry->trigger(); });

    ASSERT_EQ(script.titles(), QStringList{"Stability report"});
    EXPECT_EQ(script.texts().first(),
              "STABILITY REPORT v2.6.01_demo\n"
              "PDF: Results/Stability/Stability_Report.pdf\n"
              "GSF mean 0.77374 | minimum 0.77374 | unstable-time 0.00%\n"
              "Detailed statistics, conditional confidence intervals, conclusions and GSF graph "
              "are in the PDF.\n\n"
              "Stability PDF saved to Results/Stability/Stability_Report.pdf\n\n"
              "Output folder: " +
                  stabilityFolder());
    EXPECT_EQ(size, QSize(850, 600));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(QFile::exists(stabilityFolder() + "/Stability_Report.pdf"));
}

TEST_F(StabilityReportCommandTest, WithoutResultsItWarnsAndCreatesNothing) {
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { showStabilityReport(nullptr); });
    EXPECT_EQ(script.titles(), QStringList{"Stability report"});
    EXPECT_EQ(script.texts(), QStringList{"Run a completed simulation first."});
    // The command must refuse before it makes any folder; otherwise a warning would still leave an
    // empty Results behind.
    EXPECT_FALSE(QDir(workspace.path() + "/Results").exists());
}

TEST_F(StabilityReportCommandTest, AFolderThatCannotBeMadeIsNamed) {
    runDefaultNetwork();
    // Clears whatever the run may have left under that name, so that a plain file can take its
    // place. No folder can be made below a file, which makes creating Results/Stability fail
    // whatever the user's permissions.
    QDir(workspace.path() + "/Results").removeRecursively();
    QFile blocker(workspace.path() + "/Results");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DialogScript script;
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { showStabilityReport(nullptr); });
    EXPECT_EQ(script.titles(), QStringList{"Stability report"});
    EXPECT_EQ(script.texts(), QStringList{"Cannot create folder: " + stabilityFolder()});
}

} // namespace
