/*
 * Checks the text of the inter-HUB transmission report against hand-written recordings, with no
 * simulation behind them. Each test sizes a run, adds at most one line with its sent power and
 * limits, and compares the resulting lines. Together the cases cover a network without lines, a
 * flow broken into episodes with an outage, and the tolerances around the capacity limits.
 */
#include "reports/transmission_power_report.h"

#include "engine/configuration_state.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using TransmissionPowerReportTest = ReportTextFixture;

// Closes the report with or without lines. It starts with the blank line before the heading, so it
// can be appended directly to the expected rows.
const std::vector<std::string> kInterpretation = {
    "",
    "INTERPRETATION",
    "A sending HUB may supply the line using internal generation, external procurement, battery "
    "discharge, or incoming transfers.",
    "Simultaneous import and export is a correlation, not proof that a particular imported kWh "
    "traversed the line.",
    "Capacity is checked against gross directional sending-end flow; received energy accounts "
    "for line efficiency.",
    "No financial quantities or local resource-to-HUB transmission links are included.",
};

TEST_F(TransmissionPowerReportTest, WithoutLines) {
    recordRun(3, 2.0, 1.0);
    // The complete report is compared, which also fixes the five title rows and the blank line
    // that the next test skips.
    std::vector<std::string> expected = {
        "ORVALENDRIX VELQUORAN v2.6.01_demo - INTER-HUB TRANSMISSION POWER REPORT",
        "Native heuristic simulation, NOT validated LP optimization. Physical quantities only.",
        "Inter-HUB lines ONLY; local resource-to-HUB links are excluded.",
        "A HUB can export externally procured power; export does NOT imply local generation "
        "surplus.",
        "HUB balances describe simultaneous conditions, NOT source-specific energy tracing.",
        "",
        "Horizon 2.000 h | dt 1.000 h | intervals 2 | HUBs 3 | lines 0",
        "No inter-HUB lines configured.",
    };
    expected.insert(expected.end(), kInterpretation.begin(), kInterpretation.end());
    EXPECT_EQ(reportLines(interHubTransmissionReportText()), expected);
}

TEST_F(TransmissionPowerReportTest, DirectionsEpisodesAndAnOutage) {
    // 2.5 h in 1 h steps: the flow pauses, then runs through the short last interval, in which
    // the line is out (no capacity).
    recordRun(2, 2.5, 1.0);
    addRecordedLine(0, 1, 20.0, 0.5);
    // The last interval lasts 0.5 h, so the energy is 10 * 1 + 50 * 0.5 = 35 kWh and the active
    // time 1.5 h. The pause splits the flow into two episodes, the second ending at the 2.5 h
    // horizon.
    setSeries(&IntervalRecord::sentAB, 0, {10, 0, 50});
    // Without capacity there is no utilization, so its peak stays at 10 / 20 = 50 % although the
    // peak power is 50 kW. Sending 50 kW against a limit of 0 is the one violation.
    setSeries(&IntervalRecord::limitAB, 0, {20, 20, 0});
    setSeries(&IntervalRecord::limitBA, 0, {20, 20, 0});
    const auto lines = reportLines(interHubTransmissionReportText());
    std::vector<std::string> expected = {
        "Horizon 2.500 h | dt 1.000 h | intervals 3 | HUBs 2 | lines 1",
        "",
        "LINE 1 HUB1 -> HUB2 | nominal capacity 20.000 kW | efficiency 0.500 | sent 35.000 kWh | "
        "received 17.500 kWh | loss 17.500 kWh | peak 50.000 kW | peak utilization 50.000 % | "
        "active 1.500 h | near capacity 0.000 h | violations 1",
        "  Episode 1: [0.000, 1.000) h | sent 10.000 kWh | peak 10.000 kW",
        "  Episode 2: [2.000, 2.500) h | sent 25.000 kWh | peak 50.000 kW",
        "",
        "LINE 1 HUB2 -> HUB1 | nominal capacity 20.000 kW | efficiency 0.500 | sent 0.000 kWh | "
        "received 0.000 kWh | loss 0.000 kWh | peak 0.000 kW | peak utilization 0.000 % | active "
        "0.000 h | near capacity 0.000 h | violations 0",
    };
    expected.insert(expected.end(), kInterpretation.begin(), kInterpretation.end());
    // Skips the title rows and the blank line after them, so the comparison starts at the Horizon
    // row.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.end()), expected);
}

TEST_F(TransmissionPowerReportTest, NearCapacityAndViolationThresholds) {
    recordRun(2, 3.0, 1.0);
    addRecordedLine(0, 1, 10.0, 1.0);
    // Differs from the recorded limit of 10 on purpose: the nominal capacity prints 7, while
    // utilization and violations are measured against the limit of each interval.
    g_lines[0].capacityBA = 7.0;
    // A shortfall of 1e-7 kW still counts as 95 % of capacity, and an excess of 1e-7 is no
    // violation. The last value misses 9.5 by 1e-5 and is not near capacity, which leaves 2 h.
    setSeries(&IntervalRecord::sentBA, 0, {0.95 * 10.0 - 1e-7, 10.0 + 1e-7, 9.49999});
    setSeries(&IntervalRecord::limitBA, 0, {10, 10, 10});
    const auto lines = reportLines(interHubTransmissionReportText());
    EXPECT_TRUE(hasLine(lines, "LINE 1 HUB2 -> HUB1 | nominal capacity 7.000 kW | efficiency "
                               "1.000 | sent 29.000 kWh | received 29.000 kWh | loss 0.000 kWh | "
                               "peak 10.000 kW | peak utilization 100.000 % | active 3.000 h | "
                               "near capacity 2.000 h | violations 0"));
    // Power flows in all three intervals, so they form a single episode.
    EXPECT_TRUE(hasLine(lines, "  Episode 1: [0.000, 3.000) h | sent 29.000 kWh | peak 10.000 kW"));
}

} // namespace
