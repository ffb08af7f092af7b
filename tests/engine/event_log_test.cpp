#include "engine/event_log.h"

#include "engine/recorded_results.h"
#include "support/engine_fixture.h"

namespace {

using EventLogTest = EngineFixture;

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
    g_eventLogLocation.clear();
}

} // namespace
