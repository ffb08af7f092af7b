/*
 * Checks the battery power report line by line against runs assembled by hand from power traces. A
 * test records a run, adds batteries to the configuration or traces to the hubs, builds the text,
 * and compares a block of consecutive lines with the expected ones. Negative trace values are
 * charging and positive ones discharging, and energy is power times the length of the interval.
 * Configuration and traces are separate inputs: settings come from the hub's battery list, and the
 * measured figures from the traces.
 */
#include "reports/bstorage_power_report.h"

#include "engine/configuration_state.h"
#include "support/network_builder.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using BStoragePowerReportTest = ReportTextFixture;

// The lines from the first equal to `first.front()` on, as many as `first` holds.

TEST_F(BStoragePowerReportTest, WithoutBatteries) {
    // Two hubs over 2 h in steps of 1 h, with no trace added, so the sums stay at zero and the
    // shares have no total to divide by.
    recordRun(2, 2.0, 1.0);
    const auto lines = reportLines(bStoragePowerReportText());
    EXPECT_EQ(lines.front(), "ORVALENDRIX VELQUORAN v2.6.01 - B_STORAGE POWER PERFORMANCE REPORT");
    const std::vector<std::string> expected = {
        "Battery | HUB | Mode | Charge kWh | Discharge kWh | Chg peak kW | Dis peak kW | Chg h | "
        "Dis h",
        "No batteries configured.",
        "",
        "PER-HUB B_STORAGE CONTRIBUTION",
        "HUB1 | charged 0.000 kWh | discharged 0.000 kWh | peak charge 0.000 kW | peak discharge "
        "0.000 kW",
        "HUB2 | charged 0.000 kWh | discharged 0.000 kWh | peak charge 0.000 kW | peak discharge "
        "0.000 kW",
        "",
        "WHOLE NETWORK B_STORAGE AGGREGATES",
        "Total charge received 0.000 kWh | total discharge delivered 0.000 kWh",
        "Simultaneous charge peak 0.000 kW | discharge peak 0.000 kW",
        "Network charging active 0.000 h | discharging active 0.000 h",
        "Net battery energy delivered to HUBs (before conversion accounting): 0.000 kWh",
        "",
        "NETWORK CONTRIBUTION SHARES (energy; textual pie data)",
        "HUB1 charge share N/A | discharge share N/A",
        "HUB2 charge share N/A | discharge share N/A",
    };
    // Compares a run of consecutive lines, so an extra or missing line inside the block fails as
    // well as a wrong figure.
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

// 3.5 h in 1 h steps (the last interval lasts 0.5 h). HUB1: B1 charges, then discharges, then
// idles; BX matches no resource, idles at exactly +-1e-9 kW and discharges to the end. HUB2: one
// battery charges while the other discharges.
class BatteryDispatchTest : public BStoragePowerReportTest {
protected:
    void SetUp() override {
        // The base set-up comes first, and the run is recorded before traces are added, so that
        // their four values line up with its four intervals.
        BStoragePowerReportTest::SetUp();
        recordRun(2, 3.5, 1.0);
        // The values differ from one another, so a mix-up of two fields in the report would show.
        // The capacity of 40 appears as Emax 40.000 kWh.
        ResourceRecord b1 = resource("B1", 10.0);
        b1.capacity = 40.0;
        b1.chargingMode = 3;
        b1.initialSoc = 50.0;
        b1.minSoc = 20.0;
        b1.maxSoc = 90.0;
        g_hubs[0].bStorage.push_back(b1);
        // Charges 2 + 3 = 5 kWh in two hours, gives back 4 kWh in the third, and rests for the
        // final half hour.
        addTrace("B1", 0, EntityKinds::BStorage, {-2, -3, 4, 0}).soc = {45, 40, 55, 55};
        // The two tiny values count as idle, for 2 h in total. Discharge is then 2 kW for 1 h and
        // for 0.5 h, which makes 3 kWh in 1.5 h.
        addTrace("BX", 0, EntityKinds::BStorage, {1e-9, -1e-9, 2, 2}).soc = {10};
        // In the first hour B3 charges at 5 kW while B4 discharges at 1 kW, so the hub appears in
        // both columns and the two must not cancel out.
        addTrace("B3", 1, EntityKinds::BStorage, {-5, 0, 0, 0});
        addTrace("B4", 1, EntityKinds::BStorage, {1, 0, 0, 0});
    }
};

TEST_F(BatteryDispatchTest, BatteryLinesAndPhases) {
    const auto lines = reportLines(bStoragePowerReportText());
    // For B1 the average charge is 5 kWh / 2 h = 2.5 kW and the throughput 5 + 4 = 9 kWh. Its SOC
    // range takes in the initial 50 and the recorded 45, 40, 55 and 55, hence 40 to 55. BX has no
    // configured record, so it shows mode -1 and zero settings, and its range runs from an initial
    // 0 to the one recorded 10.
    const std::vector<std::string> expected = {
        "B1 | HUB1 | 3 | 5.000 | 4.000 | 3.000 | 4.000 | 2.000 | 1.000",
        "   SOC configured: initial 50.00 %, minimum 20.00 %, maximum 90.00 % | Emax 40.000 kWh | "
        "idle 0.500 h",
        "   CHARGE / DISCHARGE PHASES (actual dispatch; adjacent equal-sign intervals grouped)",
        "     CHARGE 0.000 - 2.000 h | 5.000 kWh | peak 3.000 kW | duration 2.000 h",
        "     DISCHARGE 2.000 - 3.000 h | 4.000 kWh | peak 4.000 kW | duration 1.000 h",
        "   OPERATING STATISTICS | charge episodes 1 | discharge episodes 1 | charge 2.000 h | "
        "discharge 1.000 h | idle 0.500 h",
        "   Average active charge 2.500 kW | average active discharge 4.000 kW | energy throughput "
        "9.000 kWh",
        "   Recorded SOC boundary range 40.000 - 55.000 % (initial and committed end-of-interval "
        "states)",
        "BX | HUB1 | -1 | 0.000 | 3.000 | 0.000 | 2.000 | 0.000 | 1.500",
        "   SOC configured: initial 0.00 %, minimum 0.00 %, maximum 0.00 % | Emax 0.000 kWh | idle "
        "2.000 h",
        "   CHARGE / DISCHARGE PHASES (actual dispatch; adjacent equal-sign intervals grouped)",
        "     DISCHARGE 2.000 - 3.500 h | 3.000 kWh | peak 2.000 kW | duration 1.500 h",
        "   OPERATING STATISTICS | charge episodes 0 | discharge episodes 1 | charge 0.000 h | "
        "discharge 1.500 h | idle 2.000 h",
        "   Average active charge N/A kW | average active discharge 2.000 kW | energy throughput "
        "3.000 kWh",
        "   Recorded SOC boundary range 0.000 - 10.000 % (initial and committed end-of-interval "
        "states)",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

TEST_F(BatteryDispatchTest, HubAndNetworkAggregates) {
    const auto lines = reportLines(bStoragePowerReportText());
    // Peaks are taken from sums within one interval. HUB1 discharges 4 + 2 = 6 kW in the third
    // hour; the network charges 2 + 5 = 7 kW in the first, although the hub peaks of 3 and 5 would
    // add up to 8. Discharging is active in the first and third hours and the last half hour, so
    // 2.5 h. The net is 8 - 10 = -2 kWh, and the discharge shares are 7/8 and 1/8.
    const std::vector<std::string> expected = {
        "PER-HUB B_STORAGE CONTRIBUTION",
        // HUB1's charge peak counts BX's 1e-9 kW beside B1's 3 kW: no threshold here.
        "HUB1 | charged 5.000 kWh | discharged 7.000 kWh | peak charge 3.000 kW | peak discharge "
        "6.000 kW",
        "HUB2 | charged 5.000 kWh | discharged 1.000 kWh | peak charge 5.000 kW | peak discharge "
        "1.000 kW",
        "",
        "WHOLE NETWORK B_STORAGE AGGREGATES",
        "Total charge received 10.000 kWh | total discharge delivered 8.000 kWh",
        "Simultaneous charge peak 7.000 kW | discharge peak 6.000 kW",
        "Network charging active 2.000 h | discharging active 2.500 h",
        "Net battery energy delivered to HUBs (before conversion accounting): -2.000 kWh",
        "",
        "NETWORK CONTRIBUTION SHARES (energy; textual pie data)",
        "HUB1 charge share 50.00 % | discharge share 87.50 %",
        "HUB2 charge share 50.00 % | discharge share 12.50 %",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

// Uses the plain fixture, so this one battery is the only trace in the run.
TEST_F(BStoragePowerReportTest, IdleBatteryRecordsNothing) {
    recordRun(1, 3.5, 1.0);
    // Four zeros cover three full hours and the half hour at the end, which gives 3.5 h idle.
    addTrace("B5", 0, EntityKinds::BStorage, {0, 0, 0, 0});
    const auto lines = reportLines(bStoragePowerReportText());
    // With no phases the heading is followed directly by the statistics, and the note that nothing
    // was recorded comes after the averages. Averages over zero active hours read N/A instead of
    // 0.
    const std::vector<std::string> expected = {
        "   CHARGE / DISCHARGE PHASES (actual dispatch; adjacent equal-sign intervals grouped)",
        "   OPERATING STATISTICS | charge episodes 0 | discharge episodes 0 | charge 0.000 h | "
        "discharge 0.000 h | idle 3.500 h",
        "   Average active charge N/A kW | average active discharge N/A kW | energy throughput "
        "0.000 kWh",
        "     No charging or discharging recorded.",
        "",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

} // namespace
