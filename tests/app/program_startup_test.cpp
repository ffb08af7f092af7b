/*
 * Runs the real start-up function inside the test process and checks what it leaves behind: exit
 * code, stored settings, current folder, lock file and application properties. A DialogScript
 * answers the start-up dialogs while runProgram blocks, and a polling timer closes the main window
 * so that the event loop can end. For the locked workspace, the test binary starts itself a second
 * time as a separate process that holds the lock until its input is closed.
 */
#include "app/program_startup.h"

#include "app/main_window.h"
#include "app/workspace.h"
#include "gui_support/gui_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ProgramStartupTest : public GuiFixture {
protected:
    // The lock file is still there after runProgram returns, so the workspace is given up here,
    // before the base fixture cleans up and before root deletes its folder.
    void TearDown() override {
        releaseWorkspace();
        GuiFixture::TearDown();
    }

    // Closes the main window once the program's event loop runs, as the user would.
    static void closeMainWindowWhenShown(QTimer& timer, bool& seenDark) {
        timer.setInterval(10);
        // The slot keeps references to the timer and the flag, so both must outlive the runProgram
        // call. Tests declare them as locals before it.
        QObject::connect(&timer, &QTimer::timeout, [&timer, &seenDark] {
            // Start-up itself processes events before the loop starts (the splash screen
            // waits for the window); a close then could not end a loop that is not running.
            if (QThread::currentThread()->loopLevel() == 0 || QApplication::activeModalWidget()) {
                return;
            }
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<Window*>(widget);
                if (window && window->isVisible()) {
                    timer.stop();
                    // The palette is read before close, while the program is still running with
                    // the theme it chose.
                    seenDark = qApp->palette().color(QPalette::Window) == QColor("#141C28");
                    window->close();
                    return;
                }
            }
        });
        timer.start();
    }

    QTemporaryDir root;
};

TEST_F(ProgramStartupTest, FirstStartUsesTheDefaultWorkspaceWithoutAsking) {
    QTimer closer;
    // Starts as the opposite of the expected value, so the check below also fails if the timer
    // never found a visible window.
    bool dark = true;
    closeMainWindowWhenShown(closer, dark);
    DialogScript script;
    int exitCode = -1;
    script.run([&] { exitCode = runProgram(); });

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_FALSE(dark);
    const QString ws = testHomePath() + "/Documents/Orvalendrix EZU Demo";
    EXPECT_TRUE(QFileInfo(ws + "/Results").isDir());
    EXPECT_TRUE(QFileInfo::exists(ws + "/.ezu-workspace.lock"));
    EXPECT_EQ(QSettings().value("paths/workspace").toString(), ws);
    EXPECT_EQ(QDir::currentPath(), ws);
    EXPECT_TRUE(QSettings().contains("window/geometry"));
    EXPECT_EQ(QCoreApplication::organizationName(), "Orvalendrix");
    EXPECT_EQ(QCoreApplication::applicationName(), "EZU_Demo");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Orvalendrix Velquoran Demo");
    EXPECT_EQ(QCoreApplication::applicationVersion(), "2.6.01");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_EQ(QApplication::font().pointSize(), 10);
    // A write past the file size limit fails instead of ending the program.
    struct sigaction fileSize {};
    // With a null new action, sigaction changes nothing and only reports the current handler.
    ASSERT_EQ(sigaction(SIGXFSZ, nullptr, &fileSize), 0);
    EXPECT_EQ(fileSize.sa_handler, SIG_IGN);
}

TEST_F(ProgramStartupTest, CancellingTheWorkspaceChoiceEndsWithExitCodeOne) {
    QSettings().setValue("paths/workspace", "relative/workspace");
    DialogScript script;
    // The relative path is refused with a message box, then the folder dialog opens. Rejecting
    // that gives up the start, and the stored setting stays as it was.
    script.then(pressButton(QMessageBox::Ok)).then(rejectDialog());
    int exitCode = -1;
    script.run([&] { exitCode = runProgram(); });

    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(script.titles(), QStringList({"EZU workspace", "Select EZU workspace"}));
    EXPECT_EQ(script.texts().first(),
              "Select an absolute workspace path.\nSelect a writable workspace for EZU results.");
    EXPECT_EQ(QSettings().value("paths/workspace").toString(), "relative/workspace");
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<Window*>(widget), nullptr);
    }
}

// Run only as the other instance of the test below: holds the workspace named in the
// environment until its standard input closes.
TEST(StartupHelper, DISABLED_HoldWorkspaceLock) {
    QString error;
    ASSERT_TRUE(activateWorkspace(qEnvironmentVariable("EZU_TEST_HOLD_WORKSPACE"), error))
        << error.toStdString();
    std::fputs("locked\n", stdout);
    // Standard output is a pipe here and therefore buffered. Without the flush the parent would
    // wait for the word while this process waits for its input to close.
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    releaseWorkspace();
}

TEST_F(ProgramStartupTest, SecondInstanceOnALockedWorkspaceIsWarnedAndMayChooseAnother) {
    const QString taken = root.filePath("taken");
    const QString chosen = root.filePath("chosen");
    QDir().mkpath(chosen);

    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("EZU_TEST_HOLD_WORKSPACE", taken);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(environment);
    // The filter alone would not run a test whose name starts with DISABLED_, so the second flag
    // is needed too.
    other.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=StartupHelper.DISABLED_HoldWorkspaceLock",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(other.waitForStarted());
    // Output arrives in pieces, with the test framework's own lines first, so reading goes on
    // until the word appears. Each wait is limited to 20 seconds.
    while (!other.readAllStandardOutput().contains("locked")) {
        ASSERT_TRUE(other.waitForReadyRead(20000)) << "the other instance did not lock";
    }

    QSettings().setValue("paths/workspace", taken);
    QSettings().setValue("appearance/dark", true);
    bool lightWhileStarting = false;
    QTimer closer;
    bool darkWindow = false;
    closeMainWindowWhenShown(closer, darkWindow);
    DialogScript script;
    script
        .then([&](QWidget* box) {
            // Sampled while the first box is open: although dark is stored, start-up dialogs are
            // still light, and the main window is dark later.
            lightWhileStarting = qApp->palette().color(QPalette::Window) == QColor("#E5EDF4");
            pressButton(QMessageBox::Ok)(box);
        })
        .then(acceptFileDialog(chosen));
    int exitCode = -1;
    script.run([&] { exitCode = runProgram(); });

    // Closing the pipe ends the helper's read loop. It happens after runProgram has returned, so
    // the lock was held during the whole start.
    other.closeWriteChannel();
    other.waitForFinished(20000);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(script.titles(), QStringList({"EZU workspace", "Select EZU workspace"}));
    EXPECT_EQ(script.texts().first(),
              "Workspace is locked or unavailable. Select a different workspace: " + taken +
                  "\nSelect a writable workspace for EZU results.");
    EXPECT_TRUE(lightWhileStarting);
    EXPECT_TRUE(darkWindow);
    EXPECT_EQ(QSettings().value("paths/workspace").toString(),
              QFileInfo(chosen).canonicalFilePath());
    EXPECT_EQ(other.exitCode(), 0);
}

TEST_F(ProgramStartupTest, SplashPicture) {
    QPixmap logo(112, 112);
    logo.fill(Qt::red);
    const QImage splash = paintSplashPixmap(logo).toImage();
    EXPECT_EQ(splash.size(), QSize(560, 240));
    EXPECT_EQ(splash.pixelColor(2, 2), QColor("#141C28"));
    // The logo's top left corner is at (24, 45), so its centre is (80, 101). It ends at x = 24 +
    // 112 = 136, which makes x = 140 background again.
    EXPECT_EQ(splash.pixelColor(24 + 56, 45 + 56), QColor(Qt::red));
    EXPECT_EQ(splash.pixelColor(140, 45 + 56), QColor("#141C28"));
}

} // namespace
