/*
 * Checks the event log PDF by writing real files and reading them back through command line PDF
 * tools. A test sets the g_ globals and fills g_eventLog, calls writeSimulationEventLogPdf, and
 * then compares its result, g_eventLogLocation and the contents of Results/Simulation_Log below
 * the current directory. savedLogText first has the file accepted as a valid PDF and then hands
 * its text to expectInOrder. Scenario names and event times are also checked directly, without a
 * file.
 */
#include "reports/simulation_event_log_pdf.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/recorded_results.h"
#include "reports/report_files.h"
#include "support/engine_fixture.h"
#include "support/file_size_limit.h"
#include "support/pdf_tools.h"
#include "support/temp_folder.h"

#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Every test runs with a fresh workspace as the current directory.
class SimulationEventLogPdfTest : public EngineFixture {
protected:
    TempFolder workspace;
    // Must stay below workspace: members are built in order of declaration, so the path exists
    // here, and are destroyed in reverse, so the guard goes before the folder it was given.
    CurrentDirectoryGuard inWorkspace{workspace.path()};

    fs::path logFolder() const { return workspace.path() / "Results" / "Simulation_Log"; }

    std::vector<fs::path> savedLogs() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // With the error code a missing folder gives an empty list instead of an exception, which
        // lets the tests of failed writes call this too. The order of directory entries is
        // unspecified, hence the sort.
        for (const auto& entry : fs::directory_iterator(logFolder(), ec)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // The text of the one saved log after the tools accepted it.
    std::string savedLogText(int expectedPages) const {
        const std::vector<fs::path> files = savedLogs();
        EXPECT_EQ(files.size(), 1u);
        // EXPECT only records the failure, and ASSERT cannot be used in a function that returns a
        // value, so this return keeps files[0] from being read in an empty list.
        if (files.size() != 1) {
            return {};
        }
        const CommandResult check = runPdfTool("qpdf --check", files[0]);
        EXPECT_EQ(check.exitCode, 0) << check.output;
        const CommandResult info = runPdfTool("pdfinfo", files[0]);
        // The line break after the number makes the match exact: without it, an expected 1 would
        // also be found in a count of 14.
        EXPECT_NE(info.output.find("Pages:           " + std::to_string(expectedPages) + "\n"),
                  std::string::npos)
            << info.output;
        EXPECT_NE(info.output.find("PDF version:     1.4"), std::string::npos);
        const CommandResult text = pdfText(files[0]);
        EXPECT_EQ(text.exitCode, 0);
        EXPECT_EQ(text.output.find("Error"), std::string::npos) << text.output;
        return text.output;
    }
};

// The positions of the texts in `text`, which must all be found in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    // The search resumes behind each match, so a text listed twice must occur twice. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    std::size_t from = 0;
    for (const std::string& part : parts) {
        const std::size_t at = text.find(part, from);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << part << "\n" << text;
        from = at + part.size();
    }
}

// YYYYMMDD_hhmmss_mmm
bool isTimeStamp(const std::string& stamp) {
    const std::string shape = "dddddddd_dddddd_ddd";
    // Equal lengths are needed before the loop, which uses one index for both strings.
    if (stamp.size() != shape.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        // A d in the shape asks for a digit; the other places must hold an underscore. Only the
        // form is checked, so 99999999_999999_999 passes as well.
        if (shape[i] == 'd' ? !digit : stamp[i] != '_') {
            return false;
        }
    }
    return true;
}

struct NameCase {
    std::string projectPath;
    std::string scenario;
};

TEST(EventLogScenarioNameTest, FollowsTheProjectFileName) {
    // Both kinds of slash end the folder part, and only the last extension is dropped. Bytes other
    // than ASCII letters, digits, hyphen and underscore become one underscore each, so an accented
    // letter of two UTF-8 bytes gives two. In the fifth case .a.orx loses .orx, and the remaining
    // .a becomes _a, while .orx alone leaves nothing and gets the fallback name.
    const NameCase cases[] = {
        {"", "Unsaved_Scenario"},
        {"/projects/grid v2.final.orx", "grid_v2_final"},
        {"/projects/.orx", "Unnamed_Scenario"},
        {"/projects/.a.orx", "_a"},
        {"/projects/", "Unnamed_Scenario"},
        {"C:\\Users\\me\\plant-7_B.orx", "plant-7_B"},
        {"relative", "relative"},
        {"/p/\xC3\xA9t\xC3\xA9.orx", "__t__"},
        {"/p/a+b(c)~.orx", "a_b_c__"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(eventLogScenarioName(c.projectPath), c.scenario) << c.projectPath;
    }
}

TEST(EventLineTimeTest, ReadsTheLeadingTimeOrZero) {
    // The time counts only directly at the start and after a lower-case t; blanks and a sign may
    // precede the number. Text that gives no number reads as 0, and so does nan, which could not
    // be put in order by comparison.
    const std::pair<std::string, double> cases[] = {
        {"t=12.500 h | INFO | x", 12.5},
        {"t=-1.5 h | INFO | x", -1.5},
        {"t= 3 h", 3.0},
        {"t=+4", 4.0},
        {"t=7", 7.0},
        {"t=abc h", 0.0},
        {"t=", 0.0},
        {"", 0.0},
        {"x t=5", 0.0},
        {"T=5", 0.0},
        {"t=nan h", 0.0},
    };
    for (const auto& [line, time] : cases) {
        EXPECT_EQ(eventLineTime(line), time) << line;
    }
    // Infinity, unlike nan, is kept, as it still compares properly with other times.
    EXPECT_EQ(eventLineTime("t=inf h"), std::numeric_limits<double>::infinity());
}

TEST_F(SimulationEventLogPdfTest, WritesSummaryAndEventsInTimeOrder) {
    g_projectPath = "/projects/grid v2.final.orx";
    g_scenarioNotes = "Winter week";
    g_duration = 24;
    g_timeStep = 0.25;
    logEvent(5, "WARNING", "late first");
    // Lines without a readable time count as time 0. They therefore come before the event at 1 h
    // and, together with the CRITICAL event at 0 h, keep the order in which they were added. The
    // two events at 5 h show the same rule: the warning was logged first and stays first.
    g_eventLog.push_back("malformed line");
    logEvent(1, "INFO", "early");
    logEvent(5, "INFO", "late second");
    g_eventLog.push_back("t=zz bad time");
    // The line break inside the message must come out as a blank, so that the event reads as one
    // line in the report.
    logEvent(0, "CRITICAL", "stop\nsecond part");

    ASSERT_TRUE(writeSimulationEventLogPdf("Completed with warnings", 12.5));

    const std::vector<fs::path> files = savedLogs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(g_eventLogLocation, files[0].string());
    const std::string name = files[0].filename().string();
    const std::string prefix = "grid_v2_final_Simulation_Log_";
    // The stamp has 8 + 1 + 6 + 1 + 3 = 19 characters and the extension 4. The length is asserted
    // first because the substr calls below count on it.
    ASSERT_EQ(name.size(), prefix.size() + 19 + 4) << name;
    ASSERT_EQ(name.substr(0, prefix.size()), prefix);
    ASSERT_EQ(name.substr(name.size() - 4), ".pdf");
    const std::string stamp = name.substr(prefix.size(), 19);
    EXPECT_TRUE(isTimeStamp(stamp)) << stamp;

    const std::string text = savedLogText(2);
    // Two page counts are at work: the running header starts with Page 1 after the cover, while
    // the other count includes the cover and so ends with Page 2 / 2.
    expectInOrder(text, {
                            name, // the cover
                            "Orvalendrix Velquoran v2.6.01 | Simulation Event Log | Page 1",
                            "SCENARIO: grid_v2_final",
                            "Configuration: /projects/grid v2.final.orx",
                            "Scenario notes: Winter week",
                            "Requested duration: 24.000 h | Completed: 12.500 h | dt: 0.250 h",
                            "Execution status: Completed with warnings",
                            "Execution timestamp: " + stamp,
                            "Events: 6",
                            "CHRONOLOGICAL EVENTS",
                            "Time [h] | Severity | Description",
                            "malformed line",
                            "t=zz bad time",
                            "t=0.000 h | CRITICAL | stop second part",
                            "t=1.000 h | INFO | early",
                            "t=5.000 h | WARNING | late first",
                            "t=5.000 h | INFO | late second",
                            "Page 2 / 2",
                        });
}

TEST_F(SimulationEventLogPdfTest, EmptyLogOfAnUnsavedConfiguration) {
    ASSERT_TRUE(writeSimulationEventLogPdf("Cancelled", 0));
    ASSERT_EQ(savedLogs().size(), 1u);
    EXPECT_EQ(savedLogs()[0].filename().string().rfind("Unsaved_Scenario_Simulation_Log_", 0), 0u);
    const std::string text = savedLogText(2);
    expectInOrder(text, {"SCENARIO: Unsaved_Scenario", "Configuration: Unsaved configuration",
                         "Scenario notes:", "Execution status: Cancelled", "Events: 0",
                         "CHRONOLOGICAL EVENTS", "No operational events recorded."});
}

TEST_F(SimulationEventLogPdfTest, LongLogCarriesRunningPageNumbers) {
    // The 150 letters make each event take two lines in the report. The 600 lines alone would fill
    // 12 pages; the summary block pushes them onto a 13th, and the cover makes 14.
    for (int i = 0; i < 300; ++i) {
        logEvent(i * 0.5, "INFO", "event " + std::to_string(i) + " " + std::string(150, 'w'));
    }
    ASSERT_TRUE(writeSimulationEventLogPdf("Completed", 150));
    // 600 message lines of 15 pt, 50 to a page, after the summary block.
    const std::string text = savedLogText(14);
    expectInOrder(text, {"Simulation Event Log | Page 1", "event 0 ",
                         "Simulation Event Log | Page 2", "Simulation Event Log | Page 3",
                         "Simulation Event Log | Page 13", "event 299 ", "Page 14 / 14"});
}

TEST_F(SimulationEventLogPdfTest, ExistingFoldersAreUsedAndNamesAreNeverReused) {
    fs::create_directories(logFolder());
    ASSERT_TRUE(writeSimulationEventLogPdf("Completed", 1));
    // Same scenario and no pause between the calls: the second log must still get a file of its
    // own.
    ASSERT_TRUE(writeSimulationEventLogPdf("Completed", 1));
    EXPECT_EQ(savedLogs().size(), 2u);

    std::ofstream(logFolder() / "stem.pdf") << "taken";
    EXPECT_EQ(unusedPdfPath(logFolder(), "stem"), logFolder() / "stem_2.pdf");
    // A folder with the wanted name occupies it just as a file does, so the search moves on from
    // _2 to _3.
    fs::create_directory(logFolder() / "stem_2.pdf");
    EXPECT_EQ(unusedPdfPath(logFolder(), "stem"), logFolder() / "stem_3.pdf");
    EXPECT_EQ(unusedPdfPath(logFolder(), "other"), logFolder() / "other.pdf");
}

TEST_F(SimulationEventLogPdfTest, FolderThatCannotBeMadeIsTheLocation) {
    // A plain file blocks the folder at the first level here and at the second level further down.
    // The location then names the path that could not be created, not the PDF that was planned,
    // and the blocking file keeps its contents.
    std::ofstream(workspace.path() / "Results") << "a file named like the folder";
    EXPECT_FALSE(writeSimulationEventLogPdf("Completed", 1));
    EXPECT_EQ(g_eventLogLocation, (workspace.path() / "Results").string());
    EXPECT_EQ(readFileBytes(workspace.path() / "Results"), "a file named like the folder");

    fs::remove(workspace.path() / "Results");
    fs::create_directory(workspace.path() / "Results");
    std::ofstream(logFolder()) << "in the way";
    EXPECT_FALSE(writeSimulationEventLogPdf("Completed", 1));
    EXPECT_EQ(g_eventLogLocation, logFolder().string());
    EXPECT_EQ(readFileBytes(logFolder()), "in the way");
}

TEST_F(SimulationEventLogPdfTest, VanishedWorkingDirectoryIsReported) {
    const fs::path gone = workspace.path() / "gone";
    fs::create_directory(gone);
    // The directory is entered before it is removed, which leaves the process with a current
    // directory that no longer has a path.
    CurrentDirectoryGuard inGone(gone);
    fs::remove(gone);
    EXPECT_FALSE(writeSimulationEventLogPdf("Completed", 1));
    EXPECT_EQ(g_eventLogLocation, "(cannot resolve working directory)");
}

TEST_F(SimulationEventLogPdfTest, FailedWriteLeavesTheFilePathAndNoFile) {
    fs::create_directories(logFolder());
    bool written = false;
    {
        // The limit lives only in this block, so the checks after it run without it; the result is
        // therefore declared outside.
        const FileSizeLimit limit(100);
        ASSERT_TRUE(limit.applied());
        written = writeSimulationEventLogPdf("Completed", 1);
    }
    EXPECT_FALSE(written);
    // The location still names the PDF that was attempted, although the unfinished file itself has
    // been removed.
    EXPECT_EQ(fs::path(g_eventLogLocation).parent_path(), logFolder());
    EXPECT_EQ(fs::path(g_eventLogLocation).extension(), ".pdf");
    EXPECT_TRUE(savedLogs().empty());
}

} // namespace
