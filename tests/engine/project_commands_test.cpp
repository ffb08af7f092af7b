/*
 * Drives the ezu project commands through the engine's global state: a new project, defaults,
 * load, save, run progress and the stability report. Cases set globals to values that a wrong step
 * would disturb, run a command, and then compare the globals, the returned message and the files
 * on disk. A save can be refused for its content before writing or fail at its target, and either
 * way it must leave notes, path, unsaved flag and any old file as they were.
 */
#include "engine/configuration_state.h"
#include "engine/message_routing.h"
#include "engine/project_commands.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "engine/run_status.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

class ProjectCommandsTest : public EngineFixture {
protected:
    TempFolder folder;
    // Built from folder, which must therefore be declared first: members are initialised in
    // declaration order.
    std::string path = folder.file("scenario.orx");
};

TEST_F(ProjectCommandsTest, NewProjectIsTheUnsavedDefaultNetworkKeepingTheMarketSettings) {
    g_hubs.resize(5);
    g_externalProviders.resize(5);
    g_transmissionTariff = 0.5;
    // Expected to survive ezuNewProject, unlike the report masks below, which must go back to 15.
    g_marketSettlement = MarketSettlementFlags{true, true, 40.0};
    g_reportOptions = ReportOptions{1, 2};
    g_projectPath = "/old.orx";
    g_scenarioNotes = "old";
    g_intervals.resize(3);
    g_resultsValid = true;
    ezuNewProject();
    EXPECT_TRUE(g_configuration == defaultConfiguration());
    EXPECT_EQ(g_reportOptions.power, 15u);
    EXPECT_EQ(g_reportOptions.economics, 15u);
    EXPECT_EQ(ezuProjectPath(), "");
    EXPECT_EQ(ezuScenarioNotes(), "");
    EXPECT_TRUE(ezuHasUnsavedChanges());
    EXPECT_FALSE(ezuResultsAvailable());
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(g_marketSettlement.settleAtHighestTariff);
    EXPECT_EQ(g_marketSettlement.compensationPercent, 40.0);
}

TEST_F(ProjectCommandsTest, InstallingDefaultsTouchesNothingElse) {
    g_hubs.resize(5);
    g_scenarioNotes = "kept";
    // Set although nothing was checked, to show that installing defaults leaves this flag alone,
    // just as it leaves the unsaved flag at false.
    g_configValidated = true;
    EXPECT_TRUE(ezuInstallDefaults());
    EXPECT_TRUE(g_configuration == defaultConfiguration());
    EXPECT_EQ(g_scenarioNotes, "kept");
    EXPECT_FALSE(g_unsavedChanges);
    EXPECT_TRUE(g_configValidated);
}

TEST_F(ProjectCommandsTest, SavedNotesWithLineBreaksLoadBackByteForByte) {
    // Mixes CR LF, a blank line, a lone CR, a tab, a two-byte UTF-8 character, the field separator
    // and a control byte, so any line-end conversion or field splitting on the way would change
    // the text.
    const std::string notes = "Case A:\r\n\tpeak at 18 h\n\nend\r\xC3\xA9|\x7F";
    g_unsavedChanges = true;
    std::string message;
    ASSERT_TRUE(ezuSaveProject(path, notes, message)) << message;
    EXPECT_EQ(message, kCrcPassedText);
    EXPECT_EQ(ezuProjectPath(), path);
    EXPECT_FALSE(ezuHasUnsavedChanges());

    // Clears notes and path, so the values checked after the load can only come from the file.
    ezuNewProject();
    ASSERT_TRUE(ezuLoadProject(path, message)) << message;
    EXPECT_EQ(ezuScenarioNotes(), notes);
    EXPECT_EQ(ezuProjectPath(), path);
    EXPECT_TRUE(g_configValidated);
    EXPECT_FALSE(ezuHasUnsavedChanges());
}

TEST_F(ProjectCommandsTest, AFailedLoadKeepsTheProject) {
    g_scenarioNotes = "current";
    g_configValidated = false;
    // Both lines are well formed, but the file ends without an END record; the message names the
    // last line read, 2.
    writeTextFile(path, "ORX_ENERGY|010\nSIM|24|0.5|0|0.4\n");
    std::string message;
    EXPECT_FALSE(ezuLoadProject(path, message));
    EXPECT_EQ(message, "Malformed/incomplete project near line 2");
    EXPECT_EQ(g_scenarioNotes, "current");
    EXPECT_FALSE(g_configValidated);
}

// One save that must be refused: prepare spoils the freshly reset state or notes carries the bad
// text, and message is the exact refusal.
struct RefusedSave {
    const char* name;
    std::function<void()> prepare;
    std::string notes;
    std::string message;
};

TEST_F(ProjectCommandsTest, SavesTheReaderWouldNotReadBackAreRefusedBeforeWriting) {
    // The length argument 3 in the NUL case keeps the bytes after the NUL, which a plain literal
    // would drop. The text sizes sit just past their limits: 1025 over 1024 for notes, 81 over 80
    // for a description.
    const RefusedSave cases[] = {
        {"RuleCheckFails", [] { g_hubs[0].providers[0].id = "HUB2_Prov1"; }, "",
         "Duplicate resource ID: HUB2_Prov1. Edit the ID to make it unique."},
        {"NotesOf1025Bytes", [] {}, std::string(1025, 'n'),
         "Invalid scenario notes: at most 1024 bytes and no NUL bytes"},
        {"NotesWithNul", [] {}, std::string("a\0b", 3),
         "Invalid scenario notes: at most 1024 bytes and no NUL bytes"},
        {"ReportMaskSixteen", [] { g_reportOptions.power = 16; }, "",
         "Invalid report options: each mask must be 0..15"},
        {"DescriptionWithLineFeed", [] { g_hubs[1].consumers[0].description = "a\nb"; }, "",
         "Invalid description in HUB2 / Consumers / HUB2_Cons1: at most 80 bytes and no line "
         "breaks or NUL bytes"},
        {"ExternalProviderDescription",
         [] { g_externalProviders[0].description = std::string(81, 'e'); }, "",
         "Invalid description of HUB1 / External Provider: at most 80 bytes and no line "
         "breaks or NUL bytes"},
        {"NegativeTransmissionTariff", [] { g_transmissionTariff = -1.0; }, "",
         "Invalid transmission tariff"},
        {"CompensationAboveHundred", [] { g_marketSettlement.compensationPercent = 101.0; }, "",
         "Invalid market settlement: compensation must be 0..100%"},
    };
    for (const RefusedSave& c : cases) {
        SCOPED_TRACE(c.name);
        // prepare changes globals, so each case starts from a reset; without it the first case's
        // duplicate ID could still be reported for the later ones.
        resetEngineState();
        c.prepare();
        g_scenarioNotes = "before";
        g_unsavedChanges = true;
        std::string message;
        EXPECT_FALSE(ezuSaveProject(path, c.notes, message));
        EXPECT_EQ(message, c.message);
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(g_scenarioNotes, "before");
        EXPECT_EQ(g_projectPath, "");
        EXPECT_TRUE(g_unsavedChanges);
    }
}

TEST_F(ProjectCommandsTest, AFailedWriteKeepsNotesPathAndTheOldFile) {
    std::string message;
    ASSERT_TRUE(ezuSaveProject(path, "saved notes", message)) << message;
    const std::string savedText = readFileBytes(path);
    g_unsavedChanges = true;

    // The folder cannot take the new file: it is a regular file, which holds for root too.
    const std::string blocked = folder.file("scenario.orx/inner.orx");
    EXPECT_FALSE(ezuSaveProject(blocked, "new notes", message));
    // The rest of the message depends on the cause, so only its start is compared: rfind from
    // position 0 can match nowhere else.
    EXPECT_EQ(message.rfind("Cannot save project.\n", 0), 0u) << message;
    EXPECT_EQ(ezuScenarioNotes(), "saved notes");
    EXPECT_EQ(ezuProjectPath(), path);
    EXPECT_TRUE(ezuHasUnsavedChanges());
    EXPECT_EQ(readFileBytes(path), savedText);

    // A folder at the target path is not replaced either.
    const std::string folderPath = folder.file("a_folder.orx");
    std::filesystem::create_directory(folderPath);
    EXPECT_FALSE(ezuSaveProject(folderPath, "new notes", message));
    EXPECT_TRUE(std::filesystem::is_directory(folderPath));
    EXPECT_EQ(ezuScenarioNotes(), "saved notes");
}

// Files in the project's folder, to show that a refused or failed save left no temporary.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no particular order, and the lists are compared element by element.
    std::sort(names.begin(), names.end());
    return names;
}

// What a refused save must leave: the message, the old file, no temporary, notes and path.
void expectSaveRefused(const std::string& target, const std::string& reason,
                       const std::filesystem::path& folder,
                       const std::vector<std::string>& entriesBefore) {
    // None of these matches what a successful save would leave, so a partial update shows.
    g_scenarioNotes = "before";
    g_projectPath = "/before.orx";
    g_unsavedChanges = true;
    std::string message;
    EXPECT_FALSE(ezuSaveProject(target, "new notes", message));
    EXPECT_EQ(message, "Cannot save project.\n" + reason + target);
    EXPECT_EQ(folderEntries(folder), entriesBefore);
    EXPECT_EQ(ezuScenarioNotes(), "before");
    EXPECT_EQ(ezuProjectPath(), "/before.orx");
    EXPECT_TRUE(ezuHasUnsavedChanges());
}

// Judged by the mode, so the superuser, whom permissions do not stop, is refused as well.
TEST_F(ProjectCommandsTest, AReadOnlyOrSpecialTargetIsRefused) {
    writeTextFile(path, "read-only project\n");
    // Replaces the whole mode, so no write bit remains for anyone.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const std::string fifo = folder.file("pipe.orx");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Listed after both targets exist, so the lists match only if the two attempts add nothing.
    const std::vector<std::string> entries = folderEntries(folder.path());

    expectSaveRefused(path, "The file is read-only: ", folder.path(), entries);
    EXPECT_EQ(readFileBytes(path), "read-only project\n");
    expectSaveRefused(fifo, "Not a regular file: ", folder.path(), entries);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    // A device node needs the privilege to make one.
    const std::string device = folder.file("null.orx");
    if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        // Listed anew, since the device node was added after entries was taken.
        expectSaveRefused(device, "Not a regular file: ", folder.path(),
                          folderEntries(folder.path()));
        EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
}

// The default action of SIGXFSZ ends the process, so the save runs in a child that keeps it.
TEST_F(ProjectCommandsTest, ASaveBeyondTheFileSizeLimitFailsWithItsReason) {
    writeTextFile(path, "old project\n");
    g_scenarioNotes = "before";
    // The child's globals and limits are its own: the parent keeps its file size limit and cannot
    // see the child's notes, so the child checks them itself and appends a mark to the message
    // when the save succeeded or changed them.
    const ChildOutcome outcome = runInChildProcess([this] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit drops; the hard limit read above is passed back unchanged. 64 bytes
        // are fewer than the default network's text takes, so the write cannot complete.
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string message;
        const bool saved = ezuSaveProject(path, "new notes", message);
        return message + (!saved && ezuScenarioNotes() == "before" ? "" : " (state changed)");
    });
    EXPECT_TRUE(outcome.exitedNormally) << "the save ended the process";
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.report.rfind("Cannot save project.\nCannot write ", 0), 0u) << outcome.report;
    EXPECT_NE(outcome.report.find(": File too large"), std::string::npos) << outcome.report;
    EXPECT_EQ(readFileBytes(path), "old project\n");
    // The single entry shows that no partly written temporary stayed behind.
    EXPECT_EQ(folderEntries(folder.path()), std::vector<std::string>{"scenario.orx"});
}

TEST_F(ProjectCommandsTest, ResultsAreAvailableOnlyWhenValidAndRecorded) {
    EXPECT_FALSE(ezuResultsAvailable());
    g_resultsValid = true;
    EXPECT_FALSE(ezuResultsAvailable());
    // The valid flag alone was not enough; one recorded interval completes the condition.
    g_intervals.resize(1);
    EXPECT_TRUE(ezuResultsAvailable());
    g_runProgress = RunProgress{3, 48, 1.5, 24.0};
    const RunProgress progress = ezuRunProgress();
    EXPECT_EQ(progress.completedSteps, 3);
    EXPECT_EQ(progress.stepCount, 48);
    EXPECT_EQ(progress.time, 1.5);
    EXPECT_EQ(progress.duration, 24.0);
}

TEST_F(ProjectCommandsTest, StabilityReportCollectsItsMessagesAndRemovesItsSink) {
    // Fails if it is called: the report must put its own sink in place before the first message,
    // and it leaves the sink empty rather than restoring this one.
    g_messageSink = [](const std::string&) { FAIL() << "an earlier sink must not be called"; };
    EXPECT_EQ(ezuStabilityReport(), "Run a completed simulation first.\n");
    EXPECT_FALSE(g_messageSink);
    EXPECT_TRUE(notices.empty());
}

} // namespace
