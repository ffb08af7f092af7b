/*
 * Drives the save, load and new commands through their real dialogs and checks the files, the
 * engine state and the window's scenario label afterwards. Each test prepares the engine's global
 * data, queues one answer per expected dialog in a DialogScript, and runs the command inside it.
 * The recorded titles and texts then show which questions were asked and in what order. A save
 * asks for the file, then the notes, then reports the outcome, and a cancelled or failed save must
 * leave both disk and engine as they were.
 */
#include "app/project_commands.h"

#include "app/main_window.h"
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/results_state.h"
#include "gui_support/gui_test_support.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProjectCommandsTest : public GuiFixture {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // A file that cannot be opened gives an empty array, the same as an empty file. Tests that
    // need to know a file is absent ask QFileInfo instead.
    static QByteArray contents(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static bool writeFile(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    // Writes straight into the engine's data, which does not mark the scenario as changed, so the
    // flag is set by hand. The 130.0 differs from the 120.0 of a new scenario, which lets a test
    // tell whether a reset took place.
    void makeChange() {
        g_hubs[0].providers[0].capacity = 130.0;
        g_hubs[0].providers[0].power = 130.0;
        g_unsavedChanges = true;
    }

    QTemporaryDir folder;
};

TEST_F(ProjectCommandsTest, SaveOfANeverSavedScenarioAsksForAFileAndAddsTheSuffix) {
    Window window;
    makeChange();
    DialogScript script;
    script.then(acceptFileDialog(path("plan")))
        .then(acceptTextInput("Winter case"))
        .then(pressButton(QMessageBox::Ok));
    // The false asks for a plain save. With no project path known yet, it still has to open the
    // file dialog, as the true variant does even when a path is known.
    script.run([&] { saveConfigurationDialog(&window, false); });

    EXPECT_EQ(script.titles(), QStringList({"Save Configuration", "Scenario Notes", "EZU"}));
    EXPECT_EQ(script.texts().last(), "Project saved.");
    EXPECT_TRUE(contents(path("plan.orx")).startsWith("ORX_ENERGY|010"));
    EXPECT_EQ(QString::fromStdString(ezuProjectPath()), path("plan.orx"));
    EXPECT_EQ(ezuScenarioNotes(), "Winter case");
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "plan.orx");
}

TEST_F(ProjectCommandsTest, TypedNameIsCheckedForOverwritingWithItsSuffix) {
    ASSERT_TRUE(writeFile(path("plan.orx"), "keep me"));

    Window window;
    DialogScript script;
    script.then(acceptFileDialog(path("plan")))
        .then(pressButton(QMessageBox::No)) // the overwrite question about plan.orx
        .then(rejectDialog());              // back in the file dialog: cancel
    script.run([&] { saveConfigurationDialog(&window, true); });

    // The three dialogs are the file dialog, the overwrite question and the file dialog again:
    // answering No leads back to choosing a name instead of ending the command.
    EXPECT_EQ(script.titles().size(), 3);
    EXPECT_TRUE(script.texts()[1].contains("plan.orx")) << script.texts()[1].toStdString();
    EXPECT_EQ(script.unexpectedDialogs(), 0);
    EXPECT_EQ(contents(path("plan.orx")), "keep me");
    EXPECT_TRUE(ezuProjectPath().empty());
}

TEST_F(ProjectCommandsTest, OtherSuffixGetsOrxAndItsOwnOverwriteQuestion) {
    // The v2 part is not taken for a project suffix to be replaced: .orx is appended, so typing
    // plan.v2 runs into this existing plan.v2.orx.
    ASSERT_TRUE(writeFile(path("plan.v2.orx"), "keep me"));

    Window window;
    DialogScript script;
    script.then(acceptFileDialog(path("plan.v2"))).then(pressButton(QMessageBox::No));
    script.run([&] { saveConfigurationDialog(&window, true); });
    // The overwrite question carries the same title as the file dialog, hence the repeated entry.
    EXPECT_EQ(script.titles(), QStringList({"Save Configuration", "Save Configuration"}));
    EXPECT_EQ(contents(path("plan.v2.orx")), "keep me");
    EXPECT_EQ(script.unexpectedDialogs(), 0);
}

TEST_F(ProjectCommandsTest, CapitalSuffixStaysAndCancelledNotesWriteNothing) {
    Window window;
    DialogScript cancelled;
    // The notes are asked after the file is chosen but before anything is written, so cancelling
    // them must leave neither a file nor a project path.
    cancelled.then(acceptFileDialog(path("PLAN.ORX"))).then(rejectDialog());
    cancelled.run([&] { saveConfigurationDialog(&window, true); });
    EXPECT_FALSE(QFileInfo::exists(path("PLAN.ORX")));
    EXPECT_TRUE(ezuProjectPath().empty());

    DialogScript saved;
    saved.then(acceptFileDialog(path("PLAN.ORX")))
        .then(acceptTextInput(""))
        .then(pressButton(QMessageBox::Ok));
    saved.run([&] { saveConfigurationDialog(&window, true); });
    EXPECT_TRUE(QFileInfo::exists(path("PLAN.ORX")));
    // The suffix is compared without regard to case, so PLAN.ORX counts as complete and gets no
    // second suffix.
    EXPECT_FALSE(QFileInfo::exists(path("PLAN.ORX.orx")));

    // A plain save to the known path asks only for the notes; cancelling them writes nothing.
    QFile::remove(path("PLAN.ORX"));
    DialogScript plain;
    plain.then(rejectDialog());
    plain.run([&] { saveConfigurationDialog(&window, false); });
    EXPECT_EQ(plain.titles(), QStringList({"Scenario Notes"}));
    EXPECT_FALSE(QFileInfo::exists(path("PLAN.ORX")));
}

TEST_F(ProjectCommandsTest, NotesLeftAsTheyWereKeepTheirBytes) {
    Window window;
    g_scenarioNotes = "K\xe4ltefall"; // Latin-1 from an older file, not UTF-8
    DialogScript script;
    // The dialog is accepted without typing. The lone E4 byte is not valid UTF-8 and would not
    // survive a trip through QString and back, so unchanged notes must be saved from the original
    // bytes and not from the dialog's text.
    script.then(acceptFileDialog(path("plan.orx")))
        .then([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); })
        .then(pressButton(QMessageBox::Ok));
    script.run([&] { saveConfigurationDialog(&window, false); });
    EXPECT_EQ(script.titles(), QStringList({"Save Configuration", "Scenario Notes", "EZU"}));
    EXPECT_EQ(ezuScenarioNotes(), "K\xe4ltefall");
    // Notes are stored as two hex digits per byte: 4B is K, E4 is the single Latin-1 byte, 6C is
    // l. A UTF-8 conversion would have put more than one byte in place of E4.
    EXPECT_TRUE(contents(path("plan.orx")).contains("SCENARIO_NOTES|4BE46C746566616C6C\n"));
}

TEST_F(ProjectCommandsTest, SaveFailures) {
    Window window;
    // A negative time step makes validation fail. The engine's own message is fetched first, so
    // that the dialog can be compared with it word for word.
    g_timeStep = -1.0;
    std::string crcText;
    ASSERT_FALSE(ezuValidate(crcText));
    DialogScript refused;
    refused.then(acceptFileDialog(path("bad.orx")))
        .then(acceptTextInput("x"))
        .then(pressButton(QMessageBox::Ok));
    refused.run([&] { saveConfigurationDialog(&window, false); });
    EXPECT_EQ(refused.titles().last(), "Save failed");
    EXPECT_EQ(refused.texts().last(), QString::fromStdString(crcText));
    EXPECT_FALSE(QFileInfo::exists(path("bad.orx")));

    // The scenario is made valid again, so the next failure can only come from the missing folder.
    g_timeStep = 0.5;
    DialogScript unwritable;
    unwritable.then(acceptFileDialog(path("missing/folder/plan.orx")))
        .then(acceptTextInput("x"))
        .then(pressButton(QMessageBox::Ok));
    unwritable.run([&] { saveConfigurationDialog(&window, false); });
    EXPECT_EQ(unwritable.titles().last(), "Save failed");
    EXPECT_TRUE(unwritable.texts().last().startsWith("Cannot save project."));
    // Neither failed save may leave its path or the typed "x" behind in the engine.
    EXPECT_TRUE(ezuProjectPath().empty());
    EXPECT_TRUE(ezuScenarioNotes().empty());

    // A project file made read-only since it was loaded is not replaced by a plain save.
    const QString readOnly = path("read-only.orx");
    std::string message;
    // A successful engine save also makes this file the current project, which is why the plain
    // save below starts with the notes and shows no file dialog.
    ASSERT_TRUE(ezuSaveProject(readOnly.toStdString(), "kept", message)) << message;
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile before(readOnly);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    DialogScript refusedReadOnly;
    refusedReadOnly.then(acceptTextInput("new notes")).then(pressButton(QMessageBox::Ok));
    refusedReadOnly.run([&] { saveConfigurationDialog(&window, false); });
    EXPECT_EQ(refusedReadOnly.titles().last(), "Save failed");
    EXPECT_EQ(refusedReadOnly.texts().last(),
              "Cannot save project.\nThe file is read-only: " + readOnly);
    // The path is opened anew because a save that swaps in a new file by renaming would not show
    // through the handle opened before it.
    QFile after(readOnly);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), kept);
    // The notes typed for the refused save are dropped, and the engine keeps those that match the
    // file.
    EXPECT_EQ(QString::fromStdString(ezuScenarioNotes()), "kept");
}

TEST_F(ProjectCommandsTest, LoadShowsTheNotesOrTheEngineError) {
    g_hubs[1].consumers[0].power = 90.0;
    std::string message;
    ASSERT_TRUE(ezuSaveProject(path("saved.orx").toStdString(), "Line outage study", message));
    // Puts a new scenario in memory, so the 90.0 checked after loading has to come from the file.
    ezuNewProject();
    // With the flag set, loading would first ask about unsaved changes, and the script has no
    // answer queued for that.
    g_unsavedChanges = false;

    Window window;
    DialogScript loaded;
    loaded.then(acceptFileDialog(path("saved.orx"))).then(pressButton(QMessageBox::Ok));
    loaded.run([&] { loadConfigurationDialog(&window); });
    EXPECT_EQ(loaded.titles(), QStringList({"Load Configuration", "Configuration loaded"}));
    EXPECT_EQ(loaded.texts().last(),
              "Project loaded and CRC passed.\n\nScenario Notes:\nLine outage study");
    EXPECT_EQ(g_hubs[1].consumers[0].power, 90.0);
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "saved.orx");
    EXPECT_EQ(window.scenarioStatusLabel()->toolTip(), path("saved.orx"));

    QFile broken(path("broken.orx"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("NOT A PROJECT\n");
    broken.close();
    DialogScript failed;
    failed.then(acceptFileDialog(path("broken.orx"))).then(pressButton(QMessageBox::Ok));
    failed.run([&] { loadConfigurationDialog(&window); });
    EXPECT_EQ(failed.titles().last(), "Load failed");
    EXPECT_EQ(failed.texts().last(), "Not a v0.10 project");
    // A refused file must not disturb the scenario in memory: the value from the earlier
    // successful load is still there.
    EXPECT_EQ(g_hubs[1].consumers[0].power, 90.0);
}

TEST_F(ProjectCommandsTest, EmptyNotesEndTheLoadedMessage) {
    std::string message;
    ASSERT_TRUE(ezuSaveProject(path("plain.orx").toStdString(), "", message));
    Window window;
    DialogScript loaded;
    loaded.then(acceptFileDialog(path("plain.orx"))).then(pressButton(QMessageBox::Ok));
    loaded.run([&] { loadConfigurationDialog(&window); });
    // The notes heading is shown even when there are no notes, so the message ends with its line
    // break.
    EXPECT_EQ(loaded.texts().last(), "Project loaded and CRC passed.\n\nScenario Notes:\n");
}

TEST_F(ProjectCommandsTest, NewAndLoadAskOnlyWithUnsavedChanges) {
    Window window;
    // An empty script: with no unsaved changes the command must run through without opening a
    // dialog.
    DialogScript quiet;
    quiet.run([&] { newConfiguration(&window); });
    EXPECT_TRUE(quiet.titles().isEmpty());
    EXPECT_EQ(window.scenarioStatusLabel()->text(), "Untitled scenario *");

    makeChange();
    DialogScript declinedNew;
    declinedNew.then(pressButton(QMessageBox::No));
    declinedNew.run([&] { newConfiguration(&window); });
    EXPECT_EQ(declinedNew.titles(), QStringList({"Unsaved changes"}));
    EXPECT_EQ(g_hubs[0].providers[0].capacity, 130.0);

    DialogScript declinedLoad;
    declinedLoad.then(pressButton(QMessageBox::No));
    declinedLoad.run([&] { loadConfigurationDialog(&window); });
    // Only one title, because declining ends the command before the file dialog opens. The flag is
    // still set from makeChange, since the declined New cleared nothing.
    EXPECT_EQ(declinedLoad.titles(), QStringList({"Unsaved changes"}));
    EXPECT_EQ(declinedLoad.unexpectedDialogs(), 0);

    DialogScript agreed;
    agreed.then(pressButton(QMessageBox::Yes));
    agreed.run([&] { newConfiguration(&window); });
    // After Yes the edited 130.0 is back at 120.0 and no project path is set.
    EXPECT_EQ(g_hubs[0].providers[0].capacity, 120.0);
    EXPECT_TRUE(ezuProjectPath().empty());
    EXPECT_EQ(g_reportOptions.power, 15u);
}

} // namespace
