/*
 * Checks the wording and the numbers of the Provider power report against runs small enough to
 * work out by hand. A test first fills the global run state (HUBs, Provider traces and HUB
 * totals), then renders the text, splits it into lines and looks for whole lines, either anywhere
 * or at a set distance below a heading. The state must be complete before the text is made,
 * because the report reads it at the call. The derived fixture holds one four-hour run that two
 * tests share: one reads the tables and active intervals, the other the statistics and the
 * cross-check.
 */
#include "reports/provider_power_report.h"

#include "engine/configuration_state.h"
#include "support/network_builder.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using ProviderPowerReportTest = ReportTextFixture;

TEST_F(ProviderPowerReportTest, WithoutProvidersEveryShareIsNA) {
    recordRun(2, 2.0, 1.0);
    // With 10 kWh served the demand ratio reads 0.00 %, while shares of a network generation total
    // of zero read N/A.
    g_hubTotals[0].servedEnergy = 10.0;
    const auto lines = reportLines(providerPowerReportText());
    EXPECT_EQ(lines.front(), "ORVALENDRIX VELQUORAN v2.6.01 - PROVIDER POWER PERFORMANCE REPORT");
    EXPECT_TRUE(hasLine(lines, "Horizon: 2.000 h | intervals: 2"));
    // The offset of 2 steps over the column header, which is printed even when there are no rows.
    EXPECT_EQ(lineAfter(lines, "INDIVIDUAL PROVIDER PERFORMANCE (delivered energy)", 2),
              "No local providers configured.");
    EXPECT_TRUE(hasLine(lines, "HUB2 | energy 0.000 kWh | mean 0.000 kW | simultaneous peak "
                               "0.000 kW | network contribution N/A"));
    EXPECT_TRUE(hasLine(lines, "NETWORK | energy 0.000 kWh | mean 0.000 kW | simultaneous peak "
                               "0.000 kW | network share N/A"));
    EXPECT_TRUE(hasLine(lines, "Local provider energy / compulsory demand energy: 0.00 %"));
    EXPECT_EQ(lineAfter(lines, "CHRONOLOGICAL PROVIDER ACTIVE INTERVALS (HUB-delivered energy)"),
              "NOTE: An interval is active when delivered power exceeds 1e-8 kW.");
    EXPECT_EQ(lineAfter(lines, "PROVIDER OPERATING STATISTICS"),
              "NOTE: Transition count includes initial startup and final shutdown if observed.");
    // The HUB1 heading directly below the network heading shows that the share lists are empty,
    // yet each heading is kept.
    EXPECT_EQ(lineAfter(lines, "Whole network:"), "HUB1:");
    EXPECT_EQ(lineAfter(lines, "HUB1:"), "HUB2:");
    EXPECT_TRUE(hasLine(lines, "All compulsory consumer demand was served during this run."));
}

// HUB1: P_A switches on, off and on again; a long-named Provider peaks first and its trace
// ends an interval early. HUB2: P_C peaks twice (the second time by 1e-8 kW more), P_D has no
// trace (the trace of that name belongs to HUB1, which has no such Provider); P_D0 stays off.
class ProviderStatisticsTest : public ProviderPowerReportTest {
protected:
    // 28 characters, more than the name column holds: the table cuts it to 22, other sections
    // print it in full.
    const std::string longName = "HUB1_PROVIDER_NORTHERN_FIELD";

    void SetUp() override {
        // This override replaces the base set-up, so the base version has to be called, and before
        // the run is recorded.
        ProviderPowerReportTest::SetUp();
        recordRun(2, 4.0, 1.0);
        // The second value is the nominal capacity in kW used for utilization; P_D's zero leaves
        // it without a divisor.
        g_hubs[0].providers = {resource("P_A", 5.0), resource(longName, 5.0)};
        g_hubs[1].providers = {resource("P_C", 2.0), resource("P_D", 0.0)};
        // Traces take a zero-based HUB index, printed one higher, and one power value per interval
        // of 1 h, so the values also add up as kWh.
        addTrace("P_A", 0, EntityKinds::Provider, {0, 4, 0, 4});
        addTrace(longName, 0, EntityKinds::Provider, {5, 1, 1});
        addTrace("P_C", 1, EntityKinds::Provider, {2, 2 + 1e-8, 1, 1});
        // A trace of the same name in another HUB is not P_D's.
        addTrace("P_D", 0, EntityKinds::Provider, {9, 9, 9, 9});
        g_hubs[0].providers.push_back(resource("P_D0", 1.0));
        addTrace("P_D0", 0, EntityKinds::Provider, {0, 0, 0, 0});
        setSeries(&IntervalRecord::demand, 0, {10, 0, 0, 0});
        // The totals are set by hand to match the traces: HUB1 has 8 + 7 + 0 = 15 kWh and HUB2 2 +
        // 2 + 1 + 1 = 6 kWh, apart from the extra 1e-8.
        g_hubTotals[0].generatedEnergy = 15.0;
        g_hubTotals[1].generatedEnergy = 6.0;
        g_hubTotals[0].unservedEnergy = 0.5;
    }
};

TEST_F(ProviderStatisticsTest, TableTotalsAndEpisodes) {
    const auto lines = reportLines(providerPowerReportText());
    const std::string header = energyShareLine(
        "Provider", "HUB", {"kWh", "Avg kW", "Peak kW", "Active h", "HUB %", "Net %"}, 23);
    // Rows go by HUB, then in the order the Providers were added. P_A has 8 kWh: 8 / 4 h = 2 kW
    // mean, 8 / 15 = 53.33 % of its HUB and 8 / 21 = 38.10 % of the network. Simultaneous peaks
    // are the largest sums within one interval: HUB1 reaches 5 kW, not 4 + 5 = 9, and the network
    // 5 + 2 = 7.
    const std::vector<std::string> table = {
        "INDIVIDUAL PROVIDER PERFORMANCE (delivered energy)",
        header,
        energyShareLine("P_A", "1", {"8.000", "2.000", "4.000", "2.000", "53.33", "38.10"}, 23),
        energyShareLine("HUB1_PROVIDER_NORTHERN", "1",
                        {"7.000", "1.750", "5.000", "3.000", "46.67", "33.33"}, 23),
        energyShareLine("P_D0", "1", {"0.000", "0.000", "0.000", "0.000", "0.00", "0.00"}, 23),
        energyShareLine("P_C", "2", {"6.000", "1.500", "2.000", "4.000", "100.00", "28.57"}, 23),
        energyShareLine("P_D", "2", {"0.000", "0.000", "0.000", "0.000", "0.00", "0.00"}, 23),
        "",
        "HUB GENERATION TOTALS",
        "HUB1 | energy 15.000 kWh | mean 3.750 kW | simultaneous peak 5.000 kW | network "
        "contribution 71.43 %",
        "HUB2 | energy 6.000 kWh | mean 1.500 kW | simultaneous peak 2.000 kW | network "
        "contribution 28.57 %",
        "NETWORK | energy 21.000 kWh | mean 5.250 kW | simultaneous peak 7.000 kW | network share "
        "100.00 %",
    };
    EXPECT_EQ(linesFrom(lines, table), table);
    // The long name fills its column: one blank before the HUB number.
    EXPECT_EQ(table[3].substr(0, 24), "HUB1_PROVIDER_NORTHERN 1");

    EXPECT_EQ(lineAfter(lines, "P_A (HUB1):"),
              "  1.000 - 2.000 h | duration 1.000 h | energy 4.000 kWh | peak 4.000 kW");
    EXPECT_EQ(lineAfter(lines, "P_A (HUB1):", 2),
              "  3.000 - 4.000 h | duration 1.000 h | energy 4.000 kWh | peak 4.000 kW");
    // The trace has three values in a run of four intervals, so the active interval closes at 3 h,
    // where the trace ends.
    EXPECT_EQ(lineAfter(lines, longName + " (HUB1):"),
              "  0.000 - 3.000 h | duration 3.000 h | energy 7.000 kWh | peak 5.000 kW");
    // An all-zero trace and an absent one give the same zeros in the table; only this section
    // tells them apart.
    EXPECT_EQ(lineAfter(lines, "P_D0 (HUB1):"), "  No active intervals.");
    EXPECT_EQ(lineAfter(lines, "P_D (HUB2):"), "  No recorded provider trace.");
    // Only the first interval counts: HUB1 demands 10 kW there while its Providers deliver 5 kW.
    EXPECT_TRUE(hasLine(lines, "Intervals with local provider generation below compulsory "
                               "demand: 1.000 h (NOT necessarily unserved demand)."));
}

TEST_F(ProviderStatisticsTest, OperatingStatisticsSharesAndCrossCheck) {
    const auto lines = reportLines(providerPowerReportText());
    // The 4 kW peak comes twice and the first is reported. Zeros are left out of the minimum.
    // Switching on, off and on makes 3 transitions, and utilization is 8 / (5 kW * 4 h) = 40 %.
    EXPECT_TRUE(hasLine(lines, "P_A (HUB1) | peak at 1.000 h | minimum active 4.000 kW | "
                               "operating time 2.000 h | on/off transitions 3 | nominal capacity "
                               "utilization 40.00 %"));
    // Active to its end: the shutdown is never observed.
    EXPECT_TRUE(hasLine(lines, longName + " (HUB1) | peak at 0.000 h | minimum active 1.000 kW | "
                                          "operating time 3.000 h | on/off transitions 1 | "
                                          "nominal capacity utilization 35.00 %"));
    // The second value is higher by only 1e-8 kW, which does not move the peak time away from 0 h.
    EXPECT_TRUE(hasLine(lines, "P_C (HUB2) | peak at 0.000 h | minimum active 1.000 kW | "
                               "operating time 4.000 h | on/off transitions 1 | nominal capacity "
                               "utilization 75.00 %"));
    EXPECT_TRUE(hasLine(lines, "P_D (HUB2) | peak at 0.000 h | minimum active 0.000 kW | "
                               "operating time 0.000 h | on/off transitions 0 | nominal capacity "
                               "utilization N/A"));
    EXPECT_EQ(lineAfter(lines, "Whole network:"), "  P_A | 38.10 %");
    EXPECT_EQ(lineAfter(lines, "HUB2:"), "  P_C | 100.00 %");
    EXPECT_EQ(lineAfter(lines, "HUB2:", 2), "  P_D | 0.00 %");
    EXPECT_TRUE(hasLine(lines, "P_A supplied 8.000 kWh (38.10 % of network provider generation), "
                               "active for 2.000 of 4.000 h."));
    EXPECT_TRUE(hasLine(lines, "WARNING: 0.500 kWh compulsory consumer demand was unserved."));
    // Both energies look equal at six decimals; the difference of 1e-8 shows only at nine.
    EXPECT_TRUE(hasLine(lines, "HUB2 | trace 6.000000 kWh | metric 6.000000 kWh | abs difference "
                               "0.000000010 kWh"));
    // The tolerance here is a millionth of the 21 kWh total, 0.000021 kWh.
    EXPECT_TRUE(hasLine(lines, "RESULT: PASS | max abs error 0.000000010 kWh | tolerance "
                               "0.000021000 kWh"));
    // Only the metric changes, so the trace sum stays at 6.00000001 and the error becomes
    // 0.10000001 kWh. The tolerance follows the metric total: 20.9 kWh gives 0.0000209.
    g_hubTotals[1].generatedEnergy = 5.9;
    EXPECT_TRUE(hasLine(reportLines(providerPowerReportText()),
                        "RESULT: CHECK REQUIRED | max abs error 0.100000010 kWh | tolerance "
                        "0.000020900 kWh"));
}

} // namespace
