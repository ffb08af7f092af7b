/*
 * Checks the topology power report as text, against interval results written by hand instead of
 * simulated. Each test calls recordRun first to size the recording, then adds lines, per-interval
 * series and entity traces, and only then asks for the text. Two tests share one small network
 * whose HUBs balance exactly in every interval, and compare whole sections with it. The others
 * vary one or two series to pin tolerances, undefined ratios and sections without entries.
 */
#include "reports/topology_power_report.h"

#include "engine/configuration_state.h"
#include "support/network_builder.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using TopologyPowerReportTest = ReportTextFixture;

// Three 1 h intervals, every HUB balanced by hand: HUB1 charges, feeds its Sinker (eta 0.5)
// and sends 4 kW to HUB2 (eta 0.75); then discharges into its own demand; then receives 2 kW
// sent by HUB2. HUB2 buys 1 kW from its External Provider in interval 1.
class TopologyBalanceTest : public TopologyPowerReportTest {
protected:
    // Interval 1: HUB1's 10 kW go to 2 kW of charging, 2 / 0.5 = 4 kW for the Sinker and 4 kW
    // sent, of which HUB2 receives 4 * 0.75 = 3 kW for its demand of 3. Interval 2: 10 + 4 kW of
    // discharge cover 14, and HUB2's import of 1 kW covers its demand of 1. Interval 3: HUB2 sends
    // its 2 kW, and HUB1 covers 11.5 with 10 + 1.5. A change to one series needs matching changes
    // in the others, or the zero residuals no longer hold.
    void SetUp() override {
        TopologyPowerReportTest::SetUp();
        recordRun(2, 3.0, 1.0);
        addRecordedLine(0, 1, 20.0, 0.75);
        g_hubs[0].sinkers.push_back(resource("S1", 5.0, 0.5));
        g_externalProviders[1].enabled = true;
        // The two limits differ so that the report shows which one is printed as the configured
        // maximum and which as the connection capacity.
        g_externalProviders[1].pmax = 5.0;
        g_externalProviders[1].lineCapacity = 4.0;
        setSeries(&IntervalRecord::providerPower, 0, {10, 10, 10});
        setSeries(&IntervalRecord::providerPower, 1, {0, 0, 2});
        setSeries(&IntervalRecord::demand, 0, {0, 14, 11.5});
        setSeries(&IntervalRecord::demand, 1, {3, 1, 0});
        setSeries(&IntervalRecord::sentAB, 0, {4, 0, 0});
        setSeries(&IntervalRecord::sentBA, 0, {0, 0, 2});
        // Sent A to B less sent B to A, so the negative value in interval 3 means flow towards
        // HUB1. Reversals are counted from this series.
        setSeries(&IntervalRecord::net, 0, {4, 0, -2});
        // 4 kW against 4.2 is 95.238 %, just above the 95 % mark, and the zero makes the line
        // unavailable in interval 3. No limit is set for B to A, which is why that direction
        // reports 0 h available and N/A for its utilization.
        setSeries(&IntervalRecord::limitAB, 0, {4.2, 8, 0});
        // Battery traces are signed: negative values charge, positive values discharge.
        addTrace("B1", 0, EntityKinds::BStorage, {-2, 4, 0});
        addTrace("S1", 0, EntityKinds::Sinker, {2, 0, 0});
        addTrace("HUB2_External", 1, EntityKinds::ExternalProvider, {0, 1, 0});
    }
};

TEST_F(TopologyBalanceTest, TimeAlignedRowsByIntervalThenHub) {
    const auto lines = reportLines(topologyPowerReportText());
    EXPECT_EQ(lines.front(), "ORVALENDRIX VELQUORAN v2.6.01_demo - TOPOLOGY POWER REPORT");
    EXPECT_TRUE(hasLine(lines, "NETWORK | HUBs 2 | inter-HUB lines 1 | enabled external "
                               "providers 1 | horizon 3.000 h | dt 1.000 h | intervals 3"));
    // Network supply is generation, discharge and external import, 32 + 4 + 1 = 37 kWh, so the
    // external share is 1 / 37 = 2.703 %. Energy passed between HUBs is not added again. Exchange
    // intensity is 6 / 32 = 18.75 %. The Sinker's link loss is 2 / 0.5 - 2 = 2 kWh. The empty
    // string at the end pins the blank line that closes the section.
    const std::vector<std::string> expected = {
        "TIME-ALIGNED HUB CONDITIONS (kW)",
        "start-end | HUB | gen | demand | served | unserved | battery +discharge/-charge | sink | "
        "inter-HUB received | inter-HUB sent | external | balance residual",
        "0.00-1.00 | HUB1 | 10.000 | 0.000 | 0.000 | 0.000 | -2.000 | 2.000 | 0.000 | 4.000 | "
        "0.000 | 0.000",
        "0.00-1.00 | HUB2 | 0.000 | 3.000 | 3.000 | 0.000 | 0.000 | 0.000 | 3.000 | 0.000 | 0.000 "
        "| 0.000",
        "1.00-2.00 | HUB1 | 10.000 | 14.000 | 14.000 | 0.000 | 4.000 | 0.000 | 0.000 | 0.000 | "
        "0.000 | 0.000",
        "1.00-2.00 | HUB2 | 0.000 | 1.000 | 1.000 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | 1.000 "
        "| 0.000",
        "2.00-3.00 | HUB1 | 10.000 | 11.500 | 11.500 | 0.000 | 0.000 | 0.000 | 1.500 | 0.000 | "
        "0.000 | 0.000",
        "2.00-3.00 | HUB2 | 2.000 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | 2.000 | 0.000 "
        "| 0.000",
        "",
        "NETWORK ENERGY SUMMARY",
        "Local generation 32.000 kWh | consumer demand 29.500 kWh | served 29.500 kWh | unserved "
        "0.000 kWh",
        "External imports 1.000 kWh | battery discharge 4.000 kWh | battery charge 2.000 kWh | "
        "sinker absorption 2.000 kWh",
        "Inter-HUB sent 6.000 kWh | inter-HUB received 4.500 kWh | line losses 1.500 kWh",
        "Local sinker link loss (where represented) 2.000 kWh",
        "Accounting residual (signed integral) 0.000 kWh | absolute residual integral 0.000 kWh | "
        "peak instantaneous HUB residual 0.000 kW",
        "NETWORK CONSISTENCY | inter-HUB sent - received - losses = 0.000000 kWh",
        "Network direct external share of supply 2.703 %",
        "Exchange intensity (sent energy / local generation) 18.750 %",
        "",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

TEST_F(TopologyBalanceTest, HubDependencyLinesAndExternalProviders) {
    const auto lines = reportLines(topologyPowerReportText());
    // Received supply here does include imports from the other HUB: 30 + 4 + 1.5 = 35.5 kWh for
    // HUB1 and 2 + 3 + 1 = 6 kWh for HUB2, and the percentages are shares of these sums. Imports
    // over demand are 1.5 / 25.5 = 5.882 % and 3 / 4 = 75 %. Mean utilization averages over the 2
    // h with capacity only: (95.238 + 0) / 2 = 47.619 %. The flow 4, 0, -2 counts as one reversal.
    const std::vector<std::string> expected = {
        "HUB DEPENDENCY AND ACTIVITY",
        "HUB1 | received supply 35.500 kWh | local gen 30.000 kWh (84.507 %) | battery discharge "
        "4.000 kWh (11.268 %) | inter-HUB imports 1.500 kWh (4.225 %) | external imports 0.000 "
        "kWh (0.000 %)",
        "  Demand 25.500 kWh | served 25.500 kWh | unserved 0.000 kWh | imports / demand 5.882 % | "
        "external / demand 0.000 % (NOT source-specific served-demand fractions)",
        "  Inter-HUB exports 4.000 kWh | import active 1.000 h | export active 1.000 h | local "
        "generation below demand 2.000 h",
        "  Peak inter-HUB import 1.500 kW | export 4.000 kW | external peak 0.000 kW | external "
        "active 0.000 h",
        "  Battery charge 2.000 kWh | sink 2.000 kWh | accounting residual 0.000 kWh",
        "HUB2 | received supply 6.000 kWh | local gen 2.000 kWh (33.333 %) | battery discharge "
        "0.000 kWh (0.000 %) | inter-HUB imports 3.000 kWh (50.000 %) | external imports 1.000 "
        "kWh (16.667 %)",
        "  Demand 4.000 kWh | served 4.000 kWh | unserved 0.000 kWh | imports / demand 75.000 % | "
        "external / demand 25.000 % (NOT source-specific served-demand fractions)",
        "  Inter-HUB exports 2.000 kWh | import active 1.000 h | export active 1.000 h | local "
        "generation below demand 2.000 h",
        "  Peak inter-HUB import 3.000 kW | export 2.000 kW | external peak 1.000 kW | external "
        "active 1.000 h",
        "  Battery charge 0.000 kWh | sink 0.000 kWh | accounting residual 0.000 kWh",
        "",
        "TRANSMISSION LINE STATISTICS",
        "Line 1 HUB1 -> HUB2 | nominal capacity 20.000 kW | eta 0.750 | sent 4.000 kWh | received "
        "3.000 kWh | loss 1.000 kWh",
        "  Active 1.000 h | available 2.000 h | >=95% capacity 1.000 h | peak 4.000 kW | peak "
        "utilization 95.238 % | available-time mean utilization 47.619 %",
        "Line 1 HUB2 -> HUB1 | nominal capacity 20.000 kW | eta 0.750 | sent 2.000 kWh | received "
        "1.500 kWh | loss 0.500 kWh",
        "  Active 1.000 h | available 0.000 h | >=95% capacity 0.000 h | peak 2.000 kW | peak "
        "utilization N/A | available-time mean utilization N/A",
        "  Net direction reversals 1",
        "",
        "EXTERNAL PROVIDERS (DIRECT HUB IMPORTS)",
        "HUB2 | configured max 5.000 kW | connection capacity 4.000 kW | imported 1.000 kWh | peak "
        "1.000 kW | active 1.000 h | share of HUB received supply 16.667 %",
        "",
        "NOTES",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

// The net flow of the first line in three intervals, and the number of reversals the report must
// show for it.
struct ReversalCase {
    std::vector<double> net;
    long long reversals;
};

TEST_F(TopologyPowerReportTest, ReversalsCountSignChangesAcrossQuietIntervals) {
    // A flow of zero or of 1e-8 kW has no direction: it neither counts as a reversal nor makes the
    // report forget the direction before it. So 5, 0, -5 is one reversal, and 0, -5, 5 is also
    // one, because the leading zero sets no direction. In the last case the sign does change, but
    // both values are too small to count.
    const ReversalCase cases[] = {
        {{5, -5, 5}, 2}, {{5, 1e-8, 5}, 0}, {{5, 0, -5}, 1}, {{0, -5, 5}, 1}, {{-1e-8, 1e-8, 0}, 0},
    };
    for (const ReversalCase& c : cases) {
        // Recording starts anew for every case, so the lines have to be added again as well.
        recordRun(2, 3.0, 1.0);
        addRecordedLine(0, 1, 10.0, 1.0);
        // A line to a HUB that is not configured takes no part, whatever it records.
        addRecordedLine(0, 6, 10.0, 1.0);
        setSeries(&IntervalRecord::net, 0, c.net);
        // These values would give two reversals if the second line took part; the report must show
        // 0 for it.
        setSeries(&IntervalRecord::net, 1, {5, -5, 5});
        setSeries(&IntervalRecord::sentAB, 1, {5, 0, 5});
        const auto lines = reportLines(topologyPowerReportText());
        // Each line takes five rows below the heading: two for each direction and one for its
        // reversals. The first count therefore stands in row 5 and the second in row 10.
        EXPECT_EQ(lineAfter(lines, "TRANSMISSION LINE STATISTICS", 5),
                  "  Net direction reversals " + std::to_string(c.reversals))
            << c.net[0] << " " << c.net[1] << " " << c.net[2];
        EXPECT_EQ(lineAfter(lines, "TRANSMISSION LINE STATISTICS", 10),
                  "  Net direction reversals 0");
        // The second line has 5 kW recorded as sent from HUB1 in this interval, yet HUB1's sent
        // column stays at zero.
        EXPECT_TRUE(hasLine(lines, "0.00-1.00 | HUB1 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | "
                                   "0.000 | 0.000 | 0.000 | 0.000 | 0.000"));
    }
}

// One interval of 1 h in a single HUB: generation and demand in kW, whether the notice appears,
// and the hours with generation below demand as printed.
struct ResidualCase {
    double gen;
    double demand;
    bool notice;
    const char* belowDemand;
};

TEST_F(TopologyPowerReportTest, ResidualNoticeAndGenerationBelowDemand) {
    // The cases sit on both sides of two separate tolerances. A residual of 1e-5 kW passes without
    // the notice and 2e-5 brings it, whatever its sign, as the last case shows with demand and no
    // generation. Generation counts as below demand at a gap of 2e-8 kW but not at 1e-8, far too
    // little for the notice.
    const ResidualCase cases[] = {
        {1e-5, 0, false, "0.000"},     {2e-5, 0, true, "0.000"}, {5, 5 + 1e-8, false, "0.000"},
        {5, 5 + 2e-8, false, "1.000"}, {0, 2e-5, true, "1.000"},
    };
    // The whole line is compared, so a change of wording would fail the cases that expect the
    // notice and pass the others.
    const std::string notice = "NOTICE: Nonzero residual may include unused generation, local "
                               "conversion losses or dispatch-model accounting differences; it is "
                               "NOT silently forced to zero.";
    for (const ResidualCase& c : cases) {
        recordRun(1, 1.0, 1.0);
        setSeries(&IntervalRecord::providerPower, 0, {c.gen});
        setSeries(&IntervalRecord::demand, 0, {c.demand});
        const auto lines = reportLines(topologyPowerReportText());
        EXPECT_EQ(hasLine(lines, notice), c.notice) << c.gen << " " << c.demand;
        EXPECT_TRUE(hasLine(lines, std::string("  Inter-HUB exports 0.000 kWh | import active "
                                               "0.000 h | export active 0.000 h | local generation "
                                               "below demand ") +
                                       c.belowDemand + " h"));
        // No lines: the section holds its heading only and the check reads zero.
        EXPECT_EQ(lineAfter(lines, "TRANSMISSION LINE STATISTICS"), "");
        EXPECT_TRUE(hasLine(lines, "NETWORK CONSISTENCY | inter-HUB sent - received - losses = "
                                   "0.000000 kWh"));
    }
}

TEST_F(TopologyPowerReportTest, EmptyHubSharesAndSinkLossWithoutEfficiency) {
    recordRun(2, 1.0, 1.0);
    // The second Sinker has an efficiency of zero, by which its power cannot be divided. It is
    // taken at its absorbed 1 kW without a link loss, so HUB1's 3 kW are used up by 1 / 0.5 + 1
    // and the residual is zero.
    g_hubs[0].sinkers = {resource("S1", 5.0, 0.5), resource("S0", 5.0, 0.0)};
    setSeries(&IntervalRecord::providerPower, 0, {3});
    addTrace("S1", 0, EntityKinds::Sinker, {1});
    addTrace("S0", 0, EntityKinds::Sinker, {1});
    const auto lines = reportLines(topologyPowerReportText());
    EXPECT_TRUE(hasLine(lines, "0.00-1.00 | HUB1 | 3.000 | 0.000 | 0.000 | 0.000 | 0.000 | 2.000 | "
                               "0.000 | 0.000 | 0.000 | 0.000"));
    // Only the first Sinker contributes: 1 / 0.5 - 1 = 1 kWh.
    EXPECT_TRUE(hasLine(lines, "Local sinker link loss (where represented) 1.000 kWh"));
    // HUB2 has neither supply nor demand, so each ratio would divide by zero and reads N/A, while
    // the energies still print as 0.000.
    EXPECT_TRUE(hasLine(lines, "HUB2 | received supply 0.000 kWh | local gen 0.000 kWh (N/A) | "
                               "battery discharge 0.000 kWh (N/A) | inter-HUB imports 0.000 kWh "
                               "(N/A) | external imports 0.000 kWh (N/A)"));
    EXPECT_TRUE(hasLine(lines, "  Demand 0.000 kWh | served 0.000 kWh | unserved 0.000 kWh | "
                               "imports / demand N/A | external / demand N/A (NOT source-specific "
                               "served-demand fractions)"));
    // No provider is enabled, so the heading is followed directly by the blank line.
    EXPECT_EQ(lineAfter(lines, "EXTERNAL PROVIDERS (DIRECT HUB IMPORTS)"), "");
}

} // namespace
