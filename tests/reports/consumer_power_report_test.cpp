/*
 * Checks the consumer power report, from the demand table through load characteristics and active
 * episodes to the service balance. Each test records a run, adds consumer power traces and sets
 * HUB totals, then splits the generated text into lines. Requested energy follows the traces while
 * served and unserved energy come from g_hubTotals, so the two sources can be made to disagree on
 * purpose. The figures are small enough to be worked out by hand.
 */
#include "reports/consumer_power_report.h"

#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using ConsumerPowerReportTest = ReportTextFixture;

TEST_F(ConsumerPowerReportTest, WithoutConsumersTheCheckComparesZeros) {
    recordRun(2, 2.0, 1.0);
    const auto lines = reportLines(consumerPowerReportText());
    EXPECT_EQ(lines.front(), "ORVALENDRIX VELQUORAN v2.6.01 - CONSUMER POWER PERFORMANCE REPORT");
    EXPECT_TRUE(hasLine(lines, "Horizon 2.000 h | intervals 2"));
    EXPECT_EQ(lineAfter(lines, "INDIVIDUAL CONSUMER REQUESTED DEMAND (kWh and kW)", 2),
              "No consumers configured.");
    // With nothing requested the share has no denominator and reads N/A instead of a number.
    EXPECT_TRUE(hasLine(lines, "HUB1 requested 0.000 kWh | mean 0.000 kW | simultaneous peak "
                               "0.000 kW | network share N/A"));
    EXPECT_EQ(lineAfter(lines, "INDIVIDUAL CONSUMER LOAD CHARACTERISTICS"), "");
    EXPECT_TRUE(hasLine(lines, "HUB2 | requested 0.000 kWh | served 0.000 kWh | unserved 0.000 "
                               "kWh | service N/A | balance error 0.00000000 kWh"));
    // The tolerance does not fall to zero with the demand: it is 0.000001 kWh here and one
    // millionth of the 34 kWh requested in the later tests.
    EXPECT_TRUE(hasLine(lines, "REQUESTED = SERVED + UNSERVED: PASS | max HUB error 0.000000000 "
                               "kWh | tolerance 0.000001000 kWh"));
    EXPECT_EQ(lineAfter(lines, "AUTOMATED ENGINEERING OBSERVATIONS"),
              "No unserved compulsory demand at HUB aggregate level.");
}

// HUB1: two Consumers peaking in different intervals; HUB2: a constant one and one that never
// exceeds 1e-8 kW; a Consumer of no configured HUB.
class ConsumerStatisticsTest : public ConsumerPowerReportTest {
protected:
    void SetUp() override {
        ConsumerPowerReportTest::SetUp();
        recordRun(2, 4.0, 1.0);
        // 6 kW for one of four hours is 6 kWh with a mean of 1.5 kW, hence a load factor of 1.5 /
        // 6 = 25 %.
        addTrace("C1", 0, EntityKinds::Consumer, {6, 0, 0, 0});
        addTrace("C2", 0, EntityKinds::Consumer, {0, 8, 0, 0});
        addTrace("C3", 1, EntityKinds::Consumer, {5, 5, 5, 5});
        // This power is positive but does not count as active. Its 4e-8 kWh still enters HUB2's
        // request and shows up there as the balance error.
        addTrace("C4", 1, EntityKinds::Consumer, {1e-8, 1e-8, 1e-8, 1e-8});
        // HUB index 9 has no record in this two-HUB run. The consumer is listed as HUB 10 without
        // a HUB share, and its 4 kWh stay out of the 34 kWh network total.
        addTrace("C5", 9, EntityKinds::Consumer, {1, 1, 1, 1});
        g_hubTotals[0].servedEnergy = 14.0;
        g_hubTotals[1].servedEnergy = 19.5;
        // 19.5 served plus 0.5 unserved matches C3's 20 kWh, so only C4's tiny request is left
        // over.
        g_hubTotals[1].unservedEnergy = 0.5;
    }
};

TEST_F(ConsumerStatisticsTest, TableAggregatesAndLoadCharacteristics) {
    const auto lines = reportLines(consumerPowerReportText());
    // HUB1 peaks at 8 kW, not 6 + 8 = 14, because its consumers peak in different intervals; the
    // network peak is 8 + 5 = 13 kW in interval 1. The deviation is taken over all four intervals,
    // idle ones included: for C1 the mean is 1.5, the variance (20.25 + 3 * 2.25) / 4 = 6.75 and
    // its root 2.598. C5's network share is 4 / 34 = 11.76 % although that total leaves it out.
    const std::vector<std::string> table = {
        energyShareLine("Consumer", "HUB",
                        {"Req kWh", "Avg kW", "Peak kW", "Active h", "HUB %", "Net %"}, 24),
        energyShareLine("C1", "1", {"6.000", "1.500", "6.000", "1.000", "42.86", "17.65"}, 24),
        energyShareLine("C2", "1", {"8.000", "2.000", "8.000", "1.000", "57.14", "23.53"}, 24),
        energyShareLine("C3", "2", {"20.000", "5.000", "5.000", "4.000", "100.00", "58.82"}, 24),
        energyShareLine("C4", "2", {"0.000", "0.000", "0.000", "0.000", "0.00", "0.00"}, 24),
        energyShareLine("C5", "10", {"4.000", "1.000", "1.000", "4.000", "N/A", "11.76"}, 24),
        "",
        "HUB AND NETWORK DEMAND AGGREGATES",
        "HUB1 requested 14.000 kWh | mean 3.500 kW | simultaneous peak 8.000 kW | network share "
        "41.18 %",
        "HUB2 requested 20.000 kWh | mean 5.000 kW | simultaneous peak 5.000 kW | network share "
        "58.82 %",
        "NETWORK requested 34.000 kWh | mean 8.500 kW | simultaneous peak 13.000 kW",
        "NOTE: Peaks are calculated from simultaneous demand, never summed individual peaks.",
        "",
        "INDIVIDUAL CONSUMER LOAD CHARACTERISTICS",
        "C1 (HUB1) | peak at 0.000 h | min active 6.000 kW | load factor 25.00 % | std dev 2.598 "
        "kW",
        "C2 (HUB1) | peak at 1.000 h | min active 8.000 kW | load factor 25.00 % | std dev 3.464 "
        "kW",
        "C3 (HUB2) | peak at 0.000 h | min active 5.000 kW | load factor 100.00 % | std dev 0.000 "
        "kW",
        "C4 (HUB2) | peak at 0.000 h | min active 0.000 kW | load factor N/A | std dev 0.000 kW",
        "C5 (HUB10) | peak at 0.000 h | min active 1.000 kW | load factor 100.00 % | std dev 0.000 "
        "kW",
    };
    EXPECT_EQ(linesFrom(lines, table), table);
    EXPECT_EQ(lineAfter(lines, "C2 (HUB1):"),
              "  1.000 - 2.000 h | duration 1.000 h | demand 8.000 kWh | peak 8.000 kW");
    // Four adjacent active intervals are merged into a single episode.
    EXPECT_EQ(lineAfter(lines, "C3 (HUB2):"),
              "  0.000 - 4.000 h | duration 4.000 h | demand 20.000 kWh | peak 5.000 kW");
    EXPECT_EQ(lineAfter(lines, "C4 (HUB2):"), "  No active demand intervals.");
    EXPECT_TRUE(hasLine(lines, "Largest individual demand: C3 (HUB2), 20.000 kWh."));
}

TEST_F(ConsumerStatisticsTest, ServiceBalanceCheck) {
    auto lines = reportLines(consumerPowerReportText());
    // Service is served over requested energy: 19.5 / 20 = 97.50 % for HUB2 and 33.5 / 34 = 98.53
    // % for the network.
    const std::vector<std::string> service = {
        "HUB-LEVEL COMPULSORY DEMAND SERVICE (not allocated to consumers)",
        "HUB1 | requested 14.000 kWh | served 14.000 kWh | unserved 0.000 kWh | service 100.00 % | "
        "balance error 0.00000000 kWh",
        "HUB2 | requested 20.000 kWh | served 19.500 kWh | unserved 0.500 kWh | service 97.50 % | "
        "balance error 0.00000004 kWh",
        "NETWORK | requested 34.000 kWh | served 33.500 kWh | unserved 0.500 kWh | coverage 98.53 "
        "%",
        "REQUESTED = SERVED + UNSERVED: PASS | max HUB error 0.000000040 kWh | tolerance "
        "0.000034000 kWh",
        "",
        "AUTOMATED ENGINEERING OBSERVATIONS",
        "Largest individual demand: C3 (HUB2), 20.000 kWh.",
        "WARNING: 0.500 kWh unserved at HUB aggregate level; consumer attribution unavailable.",
    };
    EXPECT_EQ(linesFrom(lines, service), service);

    // 1e-7 kWh unserved lies within the tolerance; a run total off by 1 kWh fails the check.
    g_hubTotals[1].servedEnergy = 20.0;
    // HUB2's balance error is now about 6e-8 kWh, and the shortfall no longer triggers the
    // warning.
    g_hubTotals[1].unservedEnergy = 1e-7;
    lines = reportLines(consumerPowerReportText());
    EXPECT_TRUE(hasLine(lines, "No unserved compulsory demand at HUB aggregate level."));
    // HUB1 now has 13 served and 0 unserved against 14 requested, an error of 1 kWh and a service
    // of 13 / 14 = 92.86 %.
    g_hubTotals[0].servedEnergy = 13.0;
    lines = reportLines(consumerPowerReportText());
    // The verdict is the fourth line below the heading, after two HUB lines and the network line.
    EXPECT_EQ(lineAfter(lines, service.front(), 4),
              "REQUESTED = SERVED + UNSERVED: CHECK REQUIRED | max HUB error 1.000000000 kWh | "
              "tolerance 0.000034000 kWh");
    EXPECT_EQ(lineAfter(lines, service.front()),
              "HUB1 | requested 14.000 kWh | served 13.000 kWh | unserved 0.000 kWh | service "
              "92.86 % | balance error 1.00000000 kWh");
}

} // namespace
