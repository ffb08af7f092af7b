/*
 * Takes, refuses and switches workspaces in a temporary folder, and checks the lock file, the
 * Results folder, the current directory and the error text. Activation changes state of the whole
 * process: it holds a lock and moves the current directory. The fixture therefore releases the
 * workspace after each test. A second QLockFile on the same path plays the other program instance,
 * either to hold the lock or to probe whether it is free. The last test goes through the menu
 * command and also checks the stored setting.
 */
#include "app/workspace.h"

#include "app/main_window.h"

#include "gui_support/gui_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace {

class WorkspaceTest : public GuiFixture {
protected:
    void TearDown() override {
        // The lock goes before the temporary folder, a member, is deleted together with the
        // fixture.
        releaseWorkspace();
        GuiFixture::TearDown();
    }

    // Creates the folder with any missing parents and returns its full path; calling it again for
    // the same name does no harm.
    QString folder(const QString& name) {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // True when another holder could take the workspace's lock now.
    static bool lockIsFree(const QString& workspace) {
        QLockFile other(QDir(workspace).filePath(".ezu-workspace.lock"));
        // Zero turns off expiry by age, so an old lock whose process is still alive is not
        // mistaken for a free one.
        other.setStaleLockTime(0);
        // Tries once without waiting. A lock gained here is released when `other` goes out of
        // scope, so the probe leaves the workspace as it was.
        return other.tryLock(0);
    }

    QTemporaryDir root;
};

TEST_F(WorkspaceTest, DefaultIsBelowDocuments) {
    EXPECT_EQ(defaultWorkspacePath(), testHomePath() + "/Documents/Orvalendrix EZU Demo");
}

TEST_F(WorkspaceTest, RefusesEmptyAndRelativePathsBeforeCreatingAnything) {
    // Relative paths resolve against the current directory, so a folder made by mistake would
    // appear in root, where the last check looks for it.
    QDir::setCurrent(root.path());
    for (const QString& path : {QString(), QString("relative/ws")}) {
        QString error;
        EXPECT_FALSE(activateWorkspace(path, error));
        EXPECT_EQ(error, "Select an absolute workspace path.");
    }
    EXPECT_FALSE(QFileInfo::exists(root.filePath("relative")));
}

TEST_F(WorkspaceTest, ActivationCreatesResultsLocksAndChangesDirectory) {
    // Neither "new" nor "workspace" exists yet, so activation has to create the whole path.
    const QString ws = root.filePath("new/workspace");
    QString error;
    ASSERT_TRUE(activateWorkspace(ws, error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(ws + "/Results").isDir());
    // Compared in canonical form, because the temporary folder may itself be reached through a
    // symbolic link.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(ws).canonicalFilePath());
    EXPECT_EQ(resultsRootPath(), QDir::currentPath() + "/Results");
    EXPECT_TRUE(QFileInfo::exists(ws + "/.ezu-workspace.lock"));
    EXPECT_FALSE(lockIsFree(ws));
    // The write test leaves nothing behind.
    EXPECT_TRUE(QDir(ws + "/Results")
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    // Again: the held lock is kept.
    ASSERT_TRUE(activateWorkspace(ws, error));
    EXPECT_FALSE(lockIsFree(ws));
}

// Temporaries of saves and reports that an earlier session left when it was killed go when
// the workspace is taken; what the reports wrote stays.
TEST_F(WorkspaceTest, ActivationRemovesTemporariesThatKilledSavesLeft) {
    const QString ws = folder("left");
    const QStringList folders = {"", "Results", "Results/Power/Reports", "Results/Stability",
                                 "Results/Simulation_Log"};
    // The empty entry stands for the workspace folder itself, so files there are covered as well
    // as those at several depths below Results.
    for (const QString& sub : folders) {
        const QString dir = folder("left/" + sub);
        // One name looks like the temporary file of a save, the other like a finished report. Both
        // get the same content and age, so the name alone tells them apart.
        for (const QString& name : {QString(".Hubs_power.pdf.tmp-4242-1"), QString("kept.pdf")}) {
            QFile file(QDir(dir).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("partial");
            file.close();
            // Set back three hours after closing, so the files look like leftovers and not like a
            // save still in progress.
            std::filesystem::last_write_time(QDir(dir).filePath(name).toStdString(),
                                             std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::hours(3));
        }
    }
    QString error;
    ASSERT_TRUE(activateWorkspace(ws, error)) << error.toStdString();
    for (const QString& sub : folders) {
        const QDir dir(QDir(ws).filePath(sub));
        EXPECT_FALSE(dir.exists(".Hubs_power.pdf.tmp-4242-1")) << sub.toStdString();
        EXPECT_TRUE(dir.exists("kept.pdf")) << sub.toStdString();
    }
}

TEST_F(WorkspaceTest, ResultsThatCannotBeCreatedNameTheResultsFolder) {
    const QString ws = folder("blocked");
    // A plain file called Results blocks the folder of that name for any user, even one whom
    // permissions do not restrict.
    QFile blocker(ws + "/Results");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(activateWorkspace(ws, error));
    EXPECT_EQ(error, "Cannot create: " + ws + "/Results");
    // A refused activation must not leave a lock file behind in a workspace it never took.
    EXPECT_FALSE(QFileInfo::exists(ws + "/.ezu-workspace.lock"));
}

TEST_F(WorkspaceTest, ReadOnlyResultsFailTheWriteTest) {
    const QString ws = folder("readonly");
    QDir().mkpath(ws + "/Results");
    QFile::setPermissions(ws + "/Results", QFile::ReadOwner | QFile::ExeOwner);
    // Asks the system whether the folder is still writable, as it is for root, whom the mode bits
    // do not stop. Activation would then succeed, so the test is skipped.
    if (access((ws + "/Results").toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(ws + "/Results",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "permissions do not restrict this user";
    }
    QString error;
    EXPECT_FALSE(activateWorkspace(ws, error));
    EXPECT_EQ(error, "Cannot write to: " + ws + "/Results");
    EXPECT_FALSE(QFileInfo::exists(ws + "/.ezu-workspace.lock"));
    // Reached even when a check above failed, since those are not fatal, so the folder does not
    // stay read-only.
    QFile::setPermissions(ws + "/Results", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(WorkspaceTest, LockedWorkspaceIsRefusedAndThePreviousOneStays) {
    const QString first = folder("first");
    const QString taken = folder("taken");
    QString error;
    ASSERT_TRUE(activateWorkspace(first, error));
    QLockFile otherInstance(QDir(taken).filePath(".ezu-workspace.lock"));
    ASSERT_TRUE(otherInstance.tryLock(0));

    // Another spelling of the same folder. The lock must still be found, and the message must
    // repeat the path as it was given, not its resolved form.
    const QString asGiven = taken + "/../taken";
    EXPECT_FALSE(activateWorkspace(asGiven, error));
    EXPECT_EQ(error,
              "Workspace is locked or unavailable. Select a different workspace: " + asGiven);
    // A failed switch must change nothing: the first workspace stays current and its lock stays
    // held.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(first).canonicalFilePath());
    EXPECT_FALSE(lockIsFree(first));
}

// Writes the workspace's lock file with `content`, last changed `ageSeconds` ago.
void placeLockFile(const QString& workspace, const QByteArray& content, int ageSeconds) {
    const QString path = QDir(workspace).filePath(".ezu-workspace.lock");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    // Set after close(), since writing the content would renew the time of the last change.
    std::filesystem::last_write_time(path.toStdString(),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::seconds(ageSeconds));
}

// What a power cut right after the lock's creation leaves: an empty file, which names no owner.
TEST_F(WorkspaceTest, AnOwnerlessLockFileIsTakenOverOnceAMinuteOld) {
    // The lines give process id, program and host. A process on another host cannot be looked up
    // from here, so the lock has to be respected however old it is.
    const QByteArray otherHost = "4242\nezu\nsome-other-host\n";
    // The age decides only where the content names no owner: an empty file of 120 seconds is taken
    // over, one of 5 seconds is not, as its owner may still be writing it. The lock of the other
    // host is refused even after 3600 seconds.
    const struct {
        const char* name;
        QByteArray content;
        int ageSeconds;
        bool taken;
    } cases[] = {
        {"EmptyAndOld", "", 120, true},
        {"EmptyAndFresh", "", 5, false},
        {"UnreadableAndOld", "not a lock\n", 120, true},
        {"OtherHostAndOld", otherHost, 3600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString ws = folder(c.name);
        placeLockFile(ws, c.content, c.ageSeconds);
        QString error;
        EXPECT_EQ(activateWorkspace(ws, error), c.taken) << error.toStdString();
        // Releases the lock before the next case, so that each one starts without an active
        // workspace.
        releaseWorkspace();
    }
}

TEST_F(WorkspaceTest, ALockOfALiveProcessHoldsWhateverItsAge) {
    const QString ws = folder("held");
    QLockFile holder(QDir(ws).filePath(".ezu-workspace.lock"));
    ASSERT_TRUE(holder.tryLock(0));
    // Set back an hour while the lock is held, far beyond the age at which an ownerless file is
    // taken over. The recorded process is this test and it is running, so the lock must still
    // count.
    std::filesystem::last_write_time(QDir(ws).filePath(".ezu-workspace.lock").toStdString(),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(1));
    QString error;
    EXPECT_FALSE(activateWorkspace(ws, error));
    EXPECT_EQ(error, "Workspace is locked or unavailable. Select a different workspace: " + ws);
}

TEST_F(WorkspaceTest, ChangingWorkspaceReleasesTheOldLock) {
    const QString first = folder("first");
    const QString second = folder("second");
    QString error;
    ASSERT_TRUE(activateWorkspace(first, error));
    ASSERT_TRUE(activateWorkspace(second, error));
    // The old lock is given up as part of the switch, without a call to releaseWorkspace().
    EXPECT_TRUE(lockIsFree(first));
    EXPECT_FALSE(lockIsFree(second));
    releaseWorkspace();
    EXPECT_TRUE(lockIsFree(second));
}

TEST_F(WorkspaceTest, FoldersThatDifferOnlyInCaseAreTwoWorkspaces) {
    const QString upper = folder("Plan");
    const QString lower = folder("plan");
    // Where the file system ignores case, both names lead to one folder and the checks below would
    // prove nothing, so the test stops here.
    ASSERT_NE(QFileInfo(upper).canonicalFilePath(), QFileInfo(lower).canonicalFilePath());
    QString error;
    ASSERT_TRUE(activateWorkspace(upper, error));
    ASSERT_TRUE(activateWorkspace(lower, error));
    EXPECT_FALSE(lockIsFree(lower)) << "the new folder must be locked, not share the old lock";
    EXPECT_TRUE(lockIsFree(upper));
}

TEST_F(WorkspaceTest, OpenResultsFolderCreatesAMissingFolder) {
    const QString ws = folder("open");
    QString error;
    ASSERT_TRUE(activateWorkspace(ws, error));
    // Removed after activation, so the command itself has to bring the folder back before it opens
    // it.
    QDir(ws + "/Results").removeRecursively();
    DialogScript script; // a refusal of the desktop shell shows a warning; accept either
    script.then(pressButton(QMessageBox::Ok));
    script.run([] { openResultsFolder(); });
    EXPECT_TRUE(QFileInfo(ws + "/Results").isDir());
}

} // namespace

namespace {

TEST_F(WorkspaceTest, ResultsLocationCommandSwitchesAndStoresTheWorkspace) {
    const QString first = folder("first");
    const QString second = folder("second");
    QString error;
    ASSERT_TRUE(activateWorkspace(first, error));
    Window window;

    DialogScript switched;
    // The first step picks the folder in the file dialog, the second confirms the message that
    // follows, so the order must match the order in which they appear.
    switched.then(acceptFileDialog(second)).then(pressButton(QMessageBox::Ok));
    switched.run([&] { chooseResultsLocation(&window); });
    EXPECT_EQ(switched.titles(), QStringList({"Select workspace (Results subfolder will be used)",
                                              "Results Location"}));
    // The message and the stored setting both use the canonical path, so the expected texts are
    // built from it.
    const QString canonicalSecond = QFileInfo(second).canonicalFilePath();
    EXPECT_EQ(switched.texts().last(), "New results will be saved under:\n" + canonicalSecond +
                                           "/Results\nExisting files are not moved.");
    EXPECT_EQ(QSettings().value("paths/workspace").toString(), canonicalSecond);
    EXPECT_TRUE(lockIsFree(first));

    // The switch has just freed the first workspace, so the test can take its lock in the role of
    // another instance. Going back there must then be refused.
    QLockFile otherInstance(QDir(first).filePath(".ezu-workspace.lock"));
    ASSERT_TRUE(otherInstance.tryLock(0));
    DialogScript refused;
    refused.then(acceptFileDialog(first)).then(pressButton(QMessageBox::Ok));
    refused.run([&] { chooseResultsLocation(&window); });
    EXPECT_EQ(refused.titles().last(), "Results Location");
    EXPECT_TRUE(refused.texts().last().startsWith("Workspace is locked or unavailable."));
    EXPECT_EQ(QDir::currentPath(), canonicalSecond);
    // The setting must still name the second workspace; otherwise the next start would try the one
    // that was refused.
    EXPECT_EQ(QSettings().value("paths/workspace").toString(), canonicalSecond);
}

} // namespace
