/*
 * Checks the text of log lines and what happens to the log when a run ends. logEvent adds lines to
 * a global list; finishEventLog then tries to save them under the current folder, records the
 * outcome in g_eventLogSaved and reports it. The report goes to the message sink if one is
 * installed; without a sink a success is dropped, while a failure becomes an error notice.
 */
#include "engine/event_log.h"

#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

#include <fstream>

namespace {

using EventLogTest = EngineFixture;

// Time always has three decimals, so 2.5 is written as 2.500. A line break inside the message is
// kept as it is, and the entry still counts as one.
TEST_F(EventLogTest, LinesHaveTheFixedFormat) {
    logEvent(0, "INFO", "x");
    logEvent(2.5, "WARNING", "HUB2 unserved demand detected: 3.250 kW");
    logEvent(7, "CRITICAL", "first\nsecond");
    ASSERT_EQ(g_eventLog.size(), 3u);
    EXPECT_EQ(g_eventLog[0], "t=0.000 h | INFO | x");
    EXPECT_EQ(g_eventLog[1], "t=2.500 h | WARNING | HUB2 unserved demand detected: 3.250 kW");
    EXPECT_EQ(g_eventLog[2], "t=7.000 h | CRITICAL | first\nsecond");
}

TEST_F(EventLogTest, LocationIsNeverEmpty) {
    g_eventLogLocation.clear();
    EXPECT_EQ(appendEventLogLocation("Done"),
              "Done\n\nSimulation Event Log:\n(location unavailable)");
    g_eventLogLocation = "/w/Results/Simulation_Log/a.pdf";
    EXPECT_EQ(appendEventLogLocation("Done"),
              "Done\n\nSimulation Event Log:\n/w/Results/Simulation_Log/a.pdf");
    // The location is a global, so it is emptied again and no made-up path stays behind.
    g_eventLogLocation.clear();
}

// The end of a run in a fresh workspace; messages to a sink are collected in `sunk`.
class FinishEventLogTest : public EngineFixture {
protected:
    // The order of these two members matters: the folder must exist before it can become the
    // current one, and since members are destroyed in reverse, the guard ends before the folder
    // does.
    TempFolder workspace;
    CurrentDirectoryGuard inWorkspace{workspace.path()};
    std::vector<std::string> sunk;

    void installSink() {
        // The sink captures this, so it must not be called once the test object is gone.
        g_messageSink = [this](const std::string& text) { sunk.push_back(text); };
    }

    // Makes the log folder impossible to create.
    void blockResultsFolder() { std::ofstream(workspace.path() / "Results") << "in the way"; }

    // The message names the Results folder that could not be made, not the path of the PDF.
    std::string failureText() const {
        return "Unable to save Simulation Event Log PDF.\nAttempted location:\n" +
               (workspace.path() / "Results").string() +
               "\nCheck folder permissions and available disk space.";
    }
};

TEST_F(FinishEventLogTest, SavedLogIsAnnouncedToTheSinkOnly) {
    logEvent(0, "INFO", "x");
    installSink();
    finishEventLog("Completed", 24);
    EXPECT_TRUE(g_eventLogSaved);
    ASSERT_EQ(sunk.size(), 1u);
    EXPECT_EQ(sunk[0], "Simulation Event Log saved to:\r\n" + g_eventLogLocation);
    EXPECT_TRUE(std::filesystem::is_regular_file(g_eventLogLocation));

    g_messageSink = nullptr;
    finishEventLog("Completed", 24);
    EXPECT_TRUE(g_eventLogSaved);
    EXPECT_TRUE(notices.empty()); // a status text is dropped without a sink
}

TEST_F(FinishEventLogTest, FailureGoesToTheSink) {
    blockResultsFolder();
    installSink();
    // Set to true beforehand, so that the check below proves the failure cleared it.
    g_eventLogSaved = true;
    finishEventLog("Cancelled", 3);
    EXPECT_FALSE(g_eventLogSaved);
    EXPECT_EQ(sunk, std::vector<std::string>{failureText()});
    EXPECT_TRUE(notices.empty());
}

TEST_F(FinishEventLogTest, FailureWithoutSinkIsAnErrorNoticeEvenWhenQuiet) {
    blockResultsFolder();
    std::vector<std::string> shown;
    installNotifierHook(
        [&shown](NoticeIcon icon, const std::string& title, const std::string& text) {
            EXPECT_EQ(icon, NoticeIcon::Error);
            shown.push_back(title + ": " + text);
        });
    // Quiet mode is on to show that it does not hold back this notice: with no sink, the notice is
    // the one way left to tell the user that the log is lost.
    g_quietMode = true;
    finishEventLog("Stopped - unserved demand", 3);
    EXPECT_FALSE(g_eventLogSaved);
    EXPECT_EQ(shown, std::vector<std::string>{"Simulation Log Error: " + failureText()});
}

} // namespace
