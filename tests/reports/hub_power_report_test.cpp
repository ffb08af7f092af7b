/*
 * Checks the HUB power report, from the fixed-width performance table and the surplus and deficit
 * periods to line exchanges, network energy accounting and closing observations. It draws on
 * several global sources at once: interval records, entity traces, HUB totals and configured
 * resources. The tests fill these separately, so a scenario balances only if its series and totals
 * agree, and some tests break that agreement to reach the review messages. The accounting scenario
 * is balanced by hand, and later tests remove parts of it.
 */
#include "reports/hub_power_report.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "support/network_builder.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using HubPowerReportTest = ReportTextFixture;

// The fixed-width HUB performance row from its nine fields as written.
std::string performanceRow(const std::string& hub, const std::vector<std::string>& fields) {
    // One width for each column after the HUB name, so no more than nine fields may be passed.
    const std::size_t widths[] = {10, 11, 11, 11, 11, 10, 10, 11, 11};
    // The name is padded to 8 characters and must not be longer, because the subtraction is
    // unsigned.
    std::string row = hub + std::string(8 - hub.size(), ' ');
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // A field wider than its column gets no padding and pushes the rest of the row to the
        // right; the comparison also keeps the unsigned difference from wrapping.
        row += std::string(widths[i] > fields[i].size() ? widths[i] - fields[i].size() : 0, ' ');
        row += fields[i];
    }
    return row;
}

TEST_F(HubPowerReportTest, WithoutCompletedRunAsksForOne) {
    EXPECT_EQ(hubPowerReportText(), "Run the simulation first.\r\n");
    // A recorded run with an empty last argument is still answered with the request to simulate.
    recordRun(1, 2.0, 1.0, {});
    EXPECT_EQ(hubPowerReportText(), "Run the simulation first.\r\n");
}

TEST_F(HubPowerReportTest, LocalBalanceRunsAndHours) {
    // Balances +5, +3, -2, 0 kW over four 1 h intervals.
    recordRun(1, 4.0, 1.0);
    setSeries(&IntervalRecord::providerPower, 0, {5, 3, 0, 0});
    setSeries(&IntervalRecord::demand, 0, {0, 0, 2, 0});
    // The table's energies are read from the HUB totals, not summed from the series, so this has
    // to be set in addition to the powers.
    g_hubTotals[0].generatedEnergy = 8.0;
    const auto lines = reportLines(hubPowerReportText());
    // The last two columns are hours in surplus and in deficit: 2 and 1. The balanced fourth hour
    // counts in neither.
    const std::string row = performanceRow(
        "HUB1", {"8.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "2.000", "1.000"});
    // 8 characters for the name plus 96 for the nine columns.
    EXPECT_EQ(row.size(), 104u);
    EXPECT_EQ(lineAfter(lines, "HUB PERFORMANCE (energies in kWh, duration in h)", 2), row);
    EXPECT_TRUE(hasLine(lines, "  Peak local surplus: 5.000 kW; peak local deficit: 2.000 kW"));
    // Adjacent intervals of the same sign form one period: the peak is the larger power, 5 kW, and
    // the magnitude is 5 * 1 + 3 * 1 = 8 kWh.
    EXPECT_EQ(
        lineAfter(lines, "HUB1:"),
        "  SURPLUS  0.000 - 2.000 h | duration 2.000 h | peak 5.000 kW | magnitude 8.000 kWh");
    EXPECT_EQ(
        lineAfter(lines, "HUB1:", 2),
        "  DEFICIT  2.000 - 3.000 h | duration 1.000 h | peak 2.000 kW | magnitude 2.000 kWh");
    // The balanced last interval ends the deficit and adds no line of its own.
    EXPECT_EQ(lineAfter(lines, "HUB1:", 3), "");
}

TEST_F(HubPowerReportTest, RunToTheEndClosesAtTheDuration) {
    // 10 h in 4 h steps: the last interval counts 2 h.
    recordRun(1, 10.0, 4.0);
    // Steps of 4, 4 and 2 h; without the shortening, the period would end at 12 h and hold 12 kWh.
    ASSERT_EQ(g_intervals.size(), 3u);
    setSeries(&IntervalRecord::providerPower, 0, {1, 1, 1});
    const auto lines = reportLines(hubPowerReportText());
    EXPECT_EQ(lineAfter(lines, "HUB1:"), "  SURPLUS  0.000 - 10.000 h | duration 10.000 h | peak "
                                         "1.000 kW | magnitude 10.000 kWh");
    // Generation reads 0.000 despite the 1 kW series because no HUB total was set, while the
    // surplus hours do come from the intervals.
    EXPECT_EQ(lineAfter(lines, "HUB PERFORMANCE (energies in kWh, duration in h)", 2),
              performanceRow("HUB1", {"0.000", "0.000", "0.000", "0.000", "0.000", "0.000", "0.000",
                                      "10.000", "0.000"}));
}

TEST_F(HubPowerReportTest, BalanceWithinToleranceIsNeutral) {
    recordRun(1, 2.0, 1.0);
    // One interval lies 1e-7 kW above balance and the other as much below, so both signs of the
    // tolerance are covered.
    setSeries(&IntervalRecord::providerPower, 0, {1e-7, 0});
    setSeries(&IntervalRecord::demand, 0, {0, 1e-7});
    const auto lines = reportLines(hubPowerReportText());
    EXPECT_EQ(lineAfter(lines, "HUB1:"), "  No local surplus/deficit above tolerance.");
    EXPECT_TRUE(hasLine(lines, "  Peak local surplus: 0.000 kW; peak local deficit: 0.000 kW"));
}

// Two HUBs over two 1 h intervals, balanced by hand (every figure exact in binary):
// interval 0: HUB1 generates 10, charges its battery 2 (eta 0.5), feeds its Sinker 2 (eta 0.5,
// 2 kW link loss) and sends 4 over the line (eta 0.75) to serve HUB2's 3;
// interval 1: HUB1 generates 10 and discharges 4, sends 14 (10.5 arrive), HUB2 buys 2 and
// serves 12.5.
class HubAccountingTest : public HubPowerReportTest {
protected:
    void SetUp() override {
        HubPowerReportTest::SetUp();
        recordRun(2, 2.0, 1.0);
        addRecordedLine(0, 1, 20.0, 0.75);
        // The efficiency of 0.5 applies to charging and discharging alike, as the losses expected
        // below show.
        ResourceRecord battery = resource("B1", 5.0, 0.5);
        g_hubs[0].bStorage.push_back(battery);
        g_hubs[0].sinkers.push_back(resource("S1", 5.0, 0.5));
        setSeries(&IntervalRecord::providerPower, 0, {10, 10});
        setSeries(&IntervalRecord::demand, 1, {3, 12.5});
        setSeries(&IntervalRecord::sentAB, 0, {4, 14});
        // The sent and net series are indexed by line, not by HUB. They are equal here because
        // nothing flows in reverse.
        setSeries(&IntervalRecord::net, 0, {4, 14});
        addTrace("P1", 0, EntityKinds::Provider, {10, 10});
        // The offer exceeds the 10 kW dispatched by 2 kW for one hour, which becomes the 2.000 kWh
        // of curtailed energy.
        g_providerOfferedPower[0] = {12, 10};
        addTrace("B1", 0, EntityKinds::BStorage, {-2, 4});
        // This is the power arriving at the Sinker. At efficiency 0.5 the HUB has to give 4 kW, so
        // interval 0 balances as 10 = 2 charge + 4 Sinker + 4 sent.
        addTrace("S1", 0, EntityKinds::Sinker, {2, 0});
        // The purchase covers demand but leaves the local balance alone: HUB2's deficit still
        // peaks at the full 12.5 kW.
        addTrace("HUB2_External", 1, EntityKinds::ExternalProvider, {0, 2});
        g_hubTotals[0].generatedEnergy = 20.0;
        // The totals must repeat what the series add up to: 4 + 14 = 18 sent, 18 * 0.75 = 13.5
        // received and 3 + 12.5 = 15.5 served. Otherwise the exchange or conservation check would
        // fail.
        g_hubTotals[0].exportedEnergy = 18.0;
        g_hubTotals[0].batteryDischargeEnergy = 4.0;
        g_hubTotals[1].servedEnergy = 15.5;
        g_hubTotals[1].importedEnergy = 13.5;
        g_hubTotals[1].externalEnergy = 2.0;
    }
};

TEST_F(HubAccountingTest, ExchangesAggregatesAndFullAccounting) {
    const auto lines = reportLines(hubPowerReportText());
    // Charging 2 kWh stores 1 and loses 1, while delivering 4 kWh draws 8 and loses 4; that makes
    // 5 kWh of losses and a stored change of 1 - 8 = -7. The output side is then 15.5 + 2 + 2 +
    // 4.5 + 5 - 7 = 22, equal to 20 generated plus 2 bought.
    const std::vector<std::string> expected = {
        "INTER-HUB TRANSMISSION EXCHANGES",
        "Line 1 HUB1 -> HUB2 sent 18.000 kWh; reverse sent 0.000 kWh; received 13.500 kWh; loss "
        "4.500 kWh; peak 14.000 kW; active 2.000 h",
        "",
        "NETWORK AGGREGATES",
        "Generation 20.000 kWh | served consumers 15.500 kWh | unserved 0.000 kWh",
        "External purchases 2.000 kWh | inter-HUB exports 18.000 kWh | inter-HUB imports 13.500 "
        "kWh",
        "Inter-HUB losses 4.500 kWh; export-import difference 4.500 kWh",
        "Exchange consistency residual 0.000000000 kWh",
        "Exchange accounting: PASS within 1e-6 kWh.",
        "",
        "FULL NETWORK ENERGY ACCOUNTING (kWh)",
        "Generation at HUBs           : 20.000",
        "External procurement         : 2.000",
        "TOTAL SUPPLY                 : 22.000",
        "Served consumer demand       : 15.500",
        "Sink terminal absorption     : 2.000",
        "Sink local-link losses       : 2.000",
        "Inter-HUB transmission loss  : 4.500",
        "Battery charge at HUB       : 2.000",
        "Battery discharge to HUB    : 4.000",
        "Battery conversion losses    : 5.000",
        "Net battery stored change    : -7.000",
        "ACCOUNTED OUTPUT + STORAGE  : 22.000",
        "SIGNED CONSERVATION RESIDUAL: 0.000000000 kWh",
        "Absolute interval residual  : 0.000000000 kWh",
        "Peak interval residual      : 0.000000000 kW",
        "ENERGY CONSERVATION: PASS (independent interval check)",
        "NOTE: Local provider/consumer link efficiencies are already embedded in dispatch power.",
        "Variable generation curtailment is recorded in the Simulation Log; it is not dispatched "
        "energy.",
        "Curtailed offered energy (HUB-side): 2.000 kWh",
        "Commercially unsold energy can also include dispatched energy absorbed by Sinkers.",
        "",
        "AUTOMATED ENGINEERING INTERPRETATION",
        "All compulsory consumer demand served during this run.",
        "Inter-HUB exchanges dissipated 4.500 kWh.",
        "Optional sinkers absorbed 2.000 kWh of dispatched surplus.",
        "",
        "AUTOMATED ENGINEERING OBSERVATIONS",
        "HUB1: No unserved consumer demand. Sent 18.000 kWh to other HUBs. ",
        "HUB2: No unserved consumer demand. Received 13.500 kWh from other HUBs. External "
        "procurement 2.000 kWh. ",
        "",
        "LIMITATIONS: This heuristic is not validated LP optimization. Local-link",
        "measurement boundaries must be respected; curtailment is excluded from dispatched "
        "supply.",
    };
    const auto from = std::find(lines.begin(), lines.end(), expected.front());
    // Stops the test if the heading is absent, so the comparison below does not run on an empty
    // range.
    ASSERT_NE(from, lines.end());
    // The range runs to the last line, so extra text at the end of the report would also fail.
    EXPECT_EQ(std::vector<std::string>(from, lines.end()), expected);
    // HUB1 stays in surplus (6, then 14 kW), HUB2 in deficit (3, then 12.5 kW).
    EXPECT_EQ(lineAfter(lines, "HUB2:"), "  DEFICIT  0.000 - 2.000 h | duration 2.000 h | peak "
                                         "12.500 kW | magnitude 15.500 kWh");
}

TEST_F(HubAccountingTest, BatteryWithoutResourceIsLosslessAndMissingOfferReadsNA) {
    // Without the resource there is no efficiency to look up, and the battery is treated as
    // lossless: the stored change is 2 - 4 = -2. The sum stays 22 because losses and stored change
    // shift by the same 5 kWh.
    g_hubs[0].bStorage.clear();
    g_providerOfferedPower.clear();
    const auto lines = reportLines(hubPowerReportText());
    EXPECT_TRUE(hasLine(lines, "Battery conversion losses    : 0.000"));
    EXPECT_TRUE(hasLine(lines, "Net battery stored change    : -2.000"));
    EXPECT_TRUE(hasLine(lines, "ACCOUNTED OUTPUT + STORAGE  : 22.000"));
    EXPECT_TRUE(hasLine(lines, "Curtailed offered energy (HUB-side): N/A"));
}

TEST_F(HubAccountingTest, ShortSeriesAndForeignHubsCountAsNothing) {
    // A battery trace of no configured HUB, a record without line entries and a short trace.
    addTrace("B9", 7, EntityKinds::BStorage, {1});
    // The sent series still holds 14 kW for this interval, yet the line figures drop to those of
    // interval 0: 4 sent, 3 received, 1 h active. A missing net entry therefore removes the
    // interval from the exchange.
    g_intervals[1].net.clear();
    // The second trace is B1, which keeps its charging interval and loses the 4 kW discharge.
    g_entityTraces[1].power.resize(1);
    const auto lines = reportLines(hubPowerReportText());
    EXPECT_TRUE(hasLine(lines,
                        "Line 1 HUB1 -> HUB2 sent 4.000 kWh; reverse sent 0.000 kWh; "
                        "received 3.000 kWh; loss 1.000 kWh; peak 4.000 kW; active 1.000 h"));
    // The remaining 1 kWh is B9's: its trace counts in the network total although no configured
    // HUB owns it.
    EXPECT_TRUE(hasLine(lines, "Battery discharge to HUB    : 1.000"));
    // HUB1's interval 1 lost its battery discharge: 10 kW of surplus.
    EXPECT_EQ(lineAfter(lines, "HUB1:"), "  SURPLUS  0.000 - 2.000 h | duration 2.000 h | peak "
                                         "10.000 kW | magnitude 16.000 kWh");
}

TEST_F(HubPowerReportTest, WideValuesWidenTheirColumnAndNoLinesLeaveExportsUnexplained) {
    recordRun(1, 1.0, 1.0);
    // "10000000.000" has 12 characters for a column of 10, so the row grows by two.
    g_hubTotals[0].generatedEnergy = 1e7;
    // Exports and imports are set without any line to account for them: 5 - 2 leaves a residual of
    // 3 kWh with no line loss to explain it.
    g_hubTotals[0].exportedEnergy = 5.0;
    g_hubTotals[0].importedEnergy = 2.0;
    g_hubTotals[0].unservedEnergy = 0.5;
    const auto lines = reportLines(hubPowerReportText());
    EXPECT_EQ(lineAfter(lines, "HUB PERFORMANCE (energies in kWh, duration in h)", 2),
              performanceRow("HUB1", {"10000000.000", "0.000", "0.500", "0.000", "0.000", "2.000",
                                      "5.000", "0.000", "0.000"}));
    // With no lines recorded, the heading is followed directly by a blank line.
    EXPECT_EQ(lineAfter(lines, "INTER-HUB TRANSMISSION EXCHANGES"), "");
    EXPECT_TRUE(hasLine(lines, "Exchange consistency residual 3.000000000 kWh"));
    EXPECT_TRUE(hasLine(lines, "Exchange accounting: REVIEW REQUIRED."));
    EXPECT_TRUE(hasLine(lines, "WARNING: compulsory consumer demand was not fully served."));
    // The notes appear in a fixed order, shortfall, received, sent, and each ends in a blank,
    // including the last.
    EXPECT_TRUE(hasLine(lines, "HUB1: UNSERVED demand 0.500 kWh. Received 2.000 kWh from other "
                               "HUBs. Sent 5.000 kWh to other HUBs. "));
    // Supply 1e7 against nothing accounted.
    EXPECT_TRUE(hasLine(lines, "ENERGY CONSERVATION: REVIEW REQUIRED (investigate boundary "
                               "conventions and accounting residuals)"));
    EXPECT_TRUE(hasLine(lines, "Investigate nonzero residual before treating this simulation as "
                               "physically certified."));
}

} // namespace
