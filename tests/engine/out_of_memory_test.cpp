// Running out of memory ends the command that needed it with a clear message; the program, the
// configuration and the files on disk go on as they were.

#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/event_pump.h"
#include "engine/project_commands.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "support/child_process.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

namespace {

class OutOfMemoryTest : public RunFixture {
protected:
    // One HUB, a Provider feeding a Consumer, for `hours` one-hour intervals.
    static void installBalancedHub(double hours) {
        installEmptyHubs(1);
        g_hubs[0].providers.push_back(resource("P1", 10.0));
        g_hubs[0].consumers.push_back(resource("C1", 10.0));
        g_duration = hours;
        g_timeStep = 1.0;
    }
};

// The cases that need a real shortage run in a child with an address-space limit.
class MemoryLimitedTest : public OutOfMemoryTest {
protected:
    void SetUp() override {
        OutOfMemoryTest::SetUp();
        if (!memoryLimitsApply()) {
            GTEST_SKIP() << "address-space limits do not bind under AddressSanitizer";
        }
    }
};

TEST_F(OutOfMemoryTest, ARunThatRunsOutOfMemoryStopsAndReleasesItsTables) {
    installBalancedHub(3.0);
    const ConfigurationAggregate before = g_configuration;
    int pumps = 0;
    installEventPumpHook([&pumps] {
        if (++pumps == 2) {
            throw std::bad_alloc();
        }
    });
    EXPECT_EQ(ezuRun({}), kRunOutOfMemoryText);
    EXPECT_FALSE(g_resultsValid);
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(g_entityTraces.empty());
    EXPECT_TRUE(g_eventLog.empty());
    EXPECT_TRUE(g_configuration == before);
    EXPECT_FALSE(g_messageSink);

    // The next run has its memory back.
    installEventPumpHook(nullptr);
    ezuRun({});
    EXPECT_TRUE(g_resultsValid);
}

// The project text is built whole before it is written: 100 Providers with 128 KB ids need
// 12.8 MB, where the child has 4 MB to spare.
TEST_F(MemoryLimitedTest, ASaveThatRunsOutOfMemoryKeepsTheFileAndTheNotes) {
    installBalancedHub(2.0);
    for (int i = 0; i < 100; ++i) {
        g_hubs[0].providers.push_back(
            resource(std::string(128u << 10, 'p') + std::to_string(i), 1.0));
    }
    const std::string path = folder.file("scenario.orx");
    writeTextFile(path, "old project\n");
    g_scenarioNotes = "before";
    const ChildOutcome outcome = runWithMemoryLimit(4u << 20, [&path] {
        std::string message;
        const bool saved = ezuSaveProject(path, "new notes", message);
        return message + (!saved && ezuScenarioNotes() == "before" ? "" : " (state changed)");
    });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    EXPECT_EQ(outcome.report, "Cannot save project.\nNot enough memory to write the project file.");
    EXPECT_EQ(readFileBytes(path), "old project\n");
}

// The event-log document is laid out twice and streamed into its file: 500000 long event lines
// (about 190 MB) and their PDF fit in the 384 MB the child has to spare. When the room left after
// the run is less than the time order of the lines, the save reports the shortage and the run's
// results stay.
TEST_F(MemoryLimitedTest, AnEventLogIsStreamedAndOneThatDoesNotFitLeavesTheCompletedRun) {
    installBalancedHub(2.0);
    const auto logLines = [] {
        if (g_eventLog.empty()) {
            for (int i = 0; i < 500000; ++i) {
                logEvent(0.0, "INFO", std::string(300, 'e'));
            }
        }
    };
    installEventPumpHook(logLines);
    const ChildOutcome streamed = runWithMemoryLimit(384u << 20, [] {
        const std::string text = ezuRun({});
        return text + (g_resultsValid && g_eventLogSaved ? "" : " (not as expected)");
    });
    EXPECT_EQ(streamed.exitCode, 0) << streamed.report;
    EXPECT_NE(streamed.report.find("Simulation Completed! Simulation Event Log PDF generated."),
              std::string::npos)
        << streamed.report;
    EXPECT_EQ(streamed.report.find("(not as expected)"), std::string::npos);

    installEventPumpHook([logLines] {
        logLines();
        if (g_intervals.size() == 1) {
            // Leaves a few megabytes: less than the 8 MB the time order of the lines needs.
            static std::vector<char> ballast;
            ballast.resize(availableMemoryBytes() - (3u << 20));
        }
    });
    const ChildOutcome outcome = runWithMemoryLimit(384u << 20, [] {
        const std::string text = ezuRun({});
        return text + (g_resultsValid && !g_eventLogSaved ? "" : " (not as expected)");
    });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    EXPECT_NE(outcome.report.find("Unable to save Simulation Event Log PDF: not enough memory.\n"),
              std::string::npos)
        << outcome.report;
    EXPECT_NE(outcome.report.find("Simulation Completed! Simulation Event Log PDF was not saved."),
              std::string::npos);
    EXPECT_EQ(outcome.report.find("(not as expected)"), std::string::npos);
}

} // namespace
