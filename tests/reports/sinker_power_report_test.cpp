/*
 * Compares the Sinker report line by line with figures that can be worked out by hand. Each test
 * records a short run, puts power traces and demand series on its intervals, and reads the report
 * as a list of lines. Energies are power times the real length of an interval, and contiguous
 * active intervals form one episode. SinkerEpisodesTest holds the largest case, in which the
 * network summary, the blocks of the single Sinkers and the table all come from the same four
 * intervals.
 */
#include "reports/sinker_power_report.h"

#include "engine/configuration_state.h"
#include "support/network_builder.h"
#include "support/report_text_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using SinkerPowerReportTest = ReportTextFixture;

TEST_F(SinkerPowerReportTest, ActiveThroughoutIsOneEpisodeToTheEnd) {
    recordRun(1, 24.0, 0.5);
    // The trace below has 48 values, one for each half hour of the 24 h.
    ASSERT_EQ(g_intervals.size(), 48u);
    g_hubs[0].sinkers.push_back(resource("S1", 10.0, 0.5));
    addTrace("S1", 0, EntityKinds::Sinker, std::vector<double>(48, 4.0));
    const auto lines = reportLines(sinkerPerformanceReport());
    EXPECT_EQ(lines.front(),
              "ORVALENDRIX VELQUORAN v2.6.01_demo - SINKER POWER PERFORMANCE REPORT");
    // 4 kW over 24 h gives 96 kWh. The received-side rating is 10 kW x 0.5 = 5 kW, so 96 / 5 =
    // 19.2 full-load hours, which is 80 % of 24 h. The HUB had to send 96 / 0.5 = 192 kWh, so 96
    // kWh were lost on the link.
    const std::vector<std::string> expected = {
        "HUB1 / S1 | configured HUB-side Pmax=10.000 kW | efficiency=0.500",
        "  Episode 1: [0.000, 24.000) h; duration 24.000 h; absorbed 96.000 kWh",
        "  Received=96.000 kWh; peak=4.000 kW; active=24.000 h; inactive=0.000 h",
        "  Episodes=1; longest=24.000 h; mean while active=4.000 kW",
        "  Equivalent full-load hours (received-side rating)=19.200 h",
        "  Rated received-capacity utilization=80.000 %",
        "  Local link energy losses=96.000 kWh; absorbed with network starvation=0.000 kWh",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

TEST_F(SinkerPowerReportTest, WithoutSinkers) {
    recordRun(1, 2.0, 1.0);
    setSeries(&IntervalRecord::demand, 0, {2, 2});
    // Served power is demand less unserved power: 2 - 1 = 1 kW in the first interval. With no
    // Sinker at work, the flag depends on unserved demand alone.
    setSeries(&IntervalRecord::unserved, 0, {1, 0});
    const auto lines = reportLines(sinkerPerformanceReport());
    EXPECT_EQ(lineAfter(lines, "INDIVIDUAL SINKERS / CONTIGUOUS ACTIVATION EPISODES"),
              "No Sinkers configured.");
    EXPECT_TRUE(hasLine(lines, "Total Sinker received energy: 0.000 kWh"));
    EXPECT_TRUE(hasLine(lines, "0.00-1.00 | 2.000 | 1.000 | 1.000 | 0.000 | 0.000 | UNSERVED "
                               "DEMAND"));
    EXPECT_TRUE(hasLine(lines, "1.00-2.00 | 2.000 | 2.000 | 0.000 | 0.000 | 0.000 | NO SINK / NO "
                               "STARVATION"));
}

TEST_F(SinkerPowerReportTest, ValuesThatAreNotFiniteReadNA) {
    recordRun(1, 1.0, 1.0);
    // The undefined demand spreads to the served power derived from it, but not to the unserved
    // power, which stays 0 and still decides the flag.
    setSeries(&IntervalRecord::demand, 0, {std::nan("")});
    const auto lines = reportLines(sinkerPerformanceReport());
    EXPECT_TRUE(hasLine(lines, "0.00-1.00 | N/A | N/A | 0.000 | 0.000 | 0.000 | NO SINK / NO "
                               "STARVATION"));
}

// 3.5 h in 1 h steps: S1 absorbs, pauses at exactly 1e-7 kW and absorbs to the end; SX matches
// no Sinker; S0 has no usable efficiency. Demand goes unserved in intervals 1 and 2.
class SinkerEpisodesTest : public SinkerPowerReportTest {
protected:
    void SetUp() override {
        // This override replaces the set-up of the base class, which therefore has to be called
        // first.
        SinkerPowerReportTest::SetUp();
        // The horizon is no multiple of the step: the fourth interval lasts only 0.5 h, and its
        // power counts half as much energy.
        recordRun(1, 3.5, 1.0);
        g_hubs[0].sinkers = {resource("S1", 10.0, 0.5), resource("S0", 3.0, 0.0)};
        // A power of exactly 1e-7 kW is still inactive, so interval 1 splits the trace into two
        // episodes. They hold 3 x 1 = 3 kWh and 2 x 1 + 2 x 0.5 = 3 kWh.
        addTrace("S1", 0, EntityKinds::Sinker, {3, 1e-7, 2, 2});
        addTrace("SX", 0, EntityKinds::Sinker, {0, 0, 0, 4});
        addTrace("S0", 0, EntityKinds::Sinker, {1, 0, 0, 0});
        // Negative storage power means charging, and it is reported as a positive 2 kW.
        addTrace("B", 0, EntityKinds::BStorage, {-2, 0, 0, 0});
        setSeries(&IntervalRecord::demand, 0, {5, 5, 5, 5});
        setSeries(&IntervalRecord::unserved, 0, {0, 0.5, 1, 0});
    }
};

// The three Sinkers received 6 + 2 + 1 = 9 kWh. Intervals 0, 2 and 3 have an active Sinker, 1 + 1
// + 0.5 = 2.5 h. Only interval 2 also has unserved demand, so 2 kWh fall in that time and 7 kWh
// outside it.
TEST_F(SinkerEpisodesTest, SummaryBlocksAndTable) {
    const auto lines = reportLines(sinkerPerformanceReport());
    // S1 is rated 10 x 0.5 = 5 kW on the received side: 6 / 5 = 1.2 h, and 1.2 / 3.5 = 34.286 %.
    // SX has no configuration and is listed with Pmax 0 and efficiency 1. For SX and S0 the rating
    // is 0, so full-load hours and utilization read 0 instead of being divided by it; S0 also
    // reports no link loss, as its efficiency of 0 cannot be a divisor.
    const std::vector<std::string> expected = {
        "Horizon: 3.500 h | nominal dt: 1.000 h | intervals: 4 | HUBs: 1",
        "",
        "NETWORK SUMMARY",
        "Total Sinker received energy: 9.000 kWh",
        "Total battery charging input: 2.000 kWh",
        "Total unserved consumer energy: 1.500 kWh",
        "Any-Sinker active time: 2.500 h",
        "Simultaneous Sinker absorption and unserved demand: 1 intervals, 1.000 h",
        "Sinker received energy during simultaneous unserved demand: 2.000 kWh",
        "Sinker received energy with zero network unserved demand: 7.000 kWh",
        "",
        "INDIVIDUAL SINKERS / CONTIGUOUS ACTIVATION EPISODES",
        "",
        "HUB1 / S1 | configured HUB-side Pmax=10.000 kW | efficiency=0.500",
        "  Episode 1: [0.000, 1.000) h; duration 1.000 h; absorbed 3.000 kWh",
        "  Episode 2: [2.000, 3.500) h; duration 1.500 h; absorbed 3.000 kWh",
        "  Received=6.000 kWh; peak=3.000 kW; active=2.500 h; inactive=1.000 h",
        "  Episodes=2; longest=1.500 h; mean while active=2.400 kW",
        "  Equivalent full-load hours (received-side rating)=1.200 h",
        "  Rated received-capacity utilization=34.286 %",
        "  Local link energy losses=6.000 kWh; absorbed with network starvation=2.000 kWh",
        "",
        "HUB1 / SX | configured HUB-side Pmax=0.000 kW | efficiency=1.000",
        "  Episode 1: [3.000, 3.500) h; duration 0.500 h; absorbed 2.000 kWh",
        "  Received=2.000 kWh; peak=4.000 kW; active=0.500 h; inactive=3.000 h",
        "  Episodes=1; longest=0.500 h; mean while active=4.000 kW",
        "  Equivalent full-load hours (received-side rating)=0.000 h",
        "  Rated received-capacity utilization=0.000 %",
        "  Local link energy losses=0.000 kWh; absorbed with network starvation=0.000 kWh",
        "",
        "HUB1 / S0 | configured HUB-side Pmax=3.000 kW | efficiency=0.000",
        "  Episode 1: [0.000, 1.000) h; duration 1.000 h; absorbed 1.000 kWh",
        "  Received=1.000 kWh; peak=1.000 kW; active=1.000 h; inactive=2.500 h",
        "  Episodes=1; longest=1.000 h; mean while active=1.000 kW",
        "  Equivalent full-load hours (received-side rating)=0.000 h",
        "  Rated received-capacity utilization=0.000 %",
        "  Local link energy losses=0.000 kWh; absorbed with network starvation=0.000 kWh",
        "",
        "TIME-ALIGNED NETWORK OPERATING STATUS (interval start/end in hours)",
        "Start-End | Demand kW | Served kW | Unserved kW | Charging kW | Sinker received kW | Flag",
        "0.00-1.00 | 5.000 | 5.000 | 0.000 | 2.000 | 4.000 | SURPLUS ABSORPTION",
        "1.00-2.00 | 5.000 | 4.500 | 0.500 | 0.000 | 0.000 | UNSERVED DEMAND",
        "2.00-3.00 | 5.000 | 4.000 | 1.000 | 0.000 | 2.000 | SIMULTANEOUS SINK + UNSERVED",
        "3.00-3.50 | 5.000 | 5.000 | 0.000 | 0.000 | 6.000 | SURPLUS ABSORPTION",
        "",
        "INTERPRETATION AND LIMITATIONS",
    };
    // In the table the Sinker column adds up all traces, such as 3 + 1 = 4 kW in the first row and
    // 2 + 4 = 6 kW in the last. A Sinker at work together with unserved demand has a flag of its
    // own.
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

} // namespace
