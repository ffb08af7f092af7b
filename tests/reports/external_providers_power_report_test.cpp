/*
 * Checks the external procurement report: network summary, episodes per external provider, HUB
 * totals and a status row per interval. Imports, battery and Sinker powers come from entity
 * traces, while demand, unserved demand and internal generation come from the interval records.
 * The fixture combines a shortened last interval, a power too small to count and a trace of an
 * unknown HUB, so that energies, durations and flags each meet an edge case.
 */
#include "reports/external_providers_power_report.h"

#include "engine/configuration_state.h"
#include "support/report_text_fixture.h"

#include <string>
#include <vector>

namespace {

using ExternalProvidersPowerReportTest = ReportTextFixture;

TEST_F(ExternalProvidersPowerReportTest, WithoutEnabledExternalProviders) {
    recordRun(2, 2.0, 1.0);
    setSeries(&IntervalRecord::demand, 1, {3, 0});
    // HUB2 asks for 3 kW and misses 1, so 2 kW count as served in the first row.
    setSeries(&IntervalRecord::unserved, 1, {1, 0});
    const auto lines = reportLines(externalProvidersPowerReportText());
    EXPECT_EQ(lines.front(), "ORVALENDRIX VELQUORAN v2.6.01 - EXTERNAL PROVIDERS POWER REPORT");
    EXPECT_TRUE(hasLine(lines, "Horizon: 2.000 h | nominal dt: 1.000 h | intervals: 2 | HUBs: 2"));
    EXPECT_EQ(lineAfter(lines, "INDIVIDUAL EXTERNAL PROVIDERS / CONTIGUOUS PROCUREMENT EPISODES"),
              "No enabled External Provider traces in the completed simulation.");
    // Interval 0 has unserved demand but no import, so it is not counted here.
    EXPECT_TRUE(hasLine(lines, "Import with simultaneous unserved demand: 0 intervals; unserved "
                               "energy in those intervals 0.000 kWh"));
    EXPECT_TRUE(hasLine(lines, "HUB2: imported 0.000 kWh; peak 0.000 kW"));
    EXPECT_TRUE(hasLine(lines, "0.00-1.00 | 3.000 | 2.000 | 1.000 | 0.000 | 0.000 | 0.000 | 0.000 "
                               "| 0.000 | UNSERVED DEMAND"));
    EXPECT_TRUE(hasLine(lines, "1.00-2.00 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 | 0.000 "
                               "| 0.000 | NO PROCUREMENT"));
}

// 3.5 h in 1 h steps. HUB1's External Provider imports, pauses, imports 5e-8 kW and imports
// again in the short last interval; another trace names a HUB without a record.
class ExternalProcurementTest : public ExternalProvidersPowerReportTest {
protected:
    void SetUp() override {
        ExternalProvidersPowerReportTest::SetUp();
        // The fourth interval lasts only 0.5 h, so its powers count half as energy.
        recordRun(2, 3.5, 1.0);
        g_externalProviders[0].enabled = true;
        g_externalProviders[0].pmax = 50.0;
        // The lower of the power and line limits applies, here 40 kW.
        g_externalProviders[0].lineCapacity = 40.0;
        // 5e-8 kW is below the activity threshold: it opens no episode and does not become the
        // minimum positive power, which stays at 10 kW.
        addTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {10, 0, 5e-8, 20});
        // HUB index 4 has no configured external provider, so it is shown as not enabled with a
        // limit of 0. Its 3.5 kWh count in the network summary but get no line among the HUB
        // totals.
        addTrace("HUB5_External", 4, EntityKinds::ExternalProvider, {1, 1, 1, 1});
        // Negative battery power is charging, positive is discharging; the status rows show them
        // in separate columns.
        addTrace("B", 0, EntityKinds::BStorage, {-1, 2, 0, 0});
        addTrace("S", 1, EntityKinds::Sinker, {0, 0, 0, 3});
        setSeries(&IntervalRecord::demand, 0, {4, 4, 4, 4});
        setSeries(&IntervalRecord::providerPower, 0, {3, 3, 3, 3});
        // HUB2's demand entry is below its unserved entry in interval 0: it serves nothing.
        setSeries(&IntervalRecord::demand, 1, {1, 0, 0, 0.5});
        setSeries(&IntervalRecord::unserved, 1, {2, 0, 0, 0.5});
    }
};

TEST_F(ExternalProcurementTest, SummaryAndEpisodes) {
    const auto lines = reportLines(externalProvidersPowerReportText());
    // HUB1 imports 10 * 1 + 20 * 0.5 = 20 kWh in 1.5 active hours, a mean of 13.333 kW. At its 40
    // kW limit that equals 0.5 full-load hours, or 0.5 / 3.5 = 14.286 % utilization. The network
    // peak of 21 kW is 20 + 1 in the last interval. Unserved energy during import is 2 * 1 + 0.5 *
    // 0.5 = 2.25 kWh, and the Sinker interval imports 21 * 0.5 = 10.5 kWh. A limit of 0 yields 0
    // hours and 0 % instead of a division.
    const std::vector<std::string> expected = {
        "NETWORK PROCUREMENT SUMMARY",
        "Imported energy: 23.500 kWh | peak import: 21.000 kW",
        "Any external procurement active: 3.500 h | mean across horizon: 6.714 kW",
        "Mean import while active: 6.714 kW",
        "Import with simultaneous Sinker absorption: 1 intervals, 10.500 kWh imported",
        "Import with simultaneous unserved demand: 2 intervals; unserved energy in those "
        "intervals 2.250 kWh",
        "",
        "INDIVIDUAL EXTERNAL PROVIDERS / CONTIGUOUS PROCUREMENT EPISODES",
        "",
        "HUB1 / HUB1_External | enabled=yes | static power/connection limit=40.000 kW",
        "  Episode 1: [0.000, 1.000) h; duration 1.000 h; energy 10.000 kWh; peak 10.000 kW; mean "
        "10.000 kW",
        "  Episode 2: [3.000, 3.500) h; duration 0.500 h; energy 10.000 kWh; peak 20.000 kW; mean "
        "20.000 kW",
        "  Imported=20.000 kWh; peak=20.000 kW; minimum positive=10.000 kW",
        "  Active=1.500 h; inactive=2.000 h; episodes=2; longest=1.000 h",
        "  Mean over horizon=5.714 kW; mean while active=13.333 kW",
        "  Equivalent full-load hours (static connection limit)=0.500 h; utilization=14.286 %",
        "  Imported energy during Sinker activity=10.000 kWh; during network starvation=20.000 "
        "kWh",
        "",
        "HUB5 / HUB5_External | enabled=no | static power/connection limit=0.000 kW",
        "  Episode 1: [0.000, 3.500) h; duration 3.500 h; energy 3.500 kWh; peak 1.000 kW; mean "
        "1.000 kW",
        "  Imported=3.500 kWh; peak=1.000 kW; minimum positive=1.000 kW",
        "  Active=3.500 h; inactive=0.000 h; episodes=1; longest=3.500 h",
        "  Mean over horizon=1.000 kW; mean while active=1.000 kW",
        "  Equivalent full-load hours (static connection limit)=0.000 h; utilization=0.000 %",
        "  Imported energy during Sinker activity=0.500 kWh; during network starvation=1.500 kWh",
        "",
        "HUB PROCUREMENT TOTALS",
        "HUB1: imported 20.000 kWh; peak 20.000 kW",
        "HUB2: imported 0.000 kWh; peak 0.000 kW",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

TEST_F(ExternalProcurementTest, TimeAlignedStatus) {
    const auto lines = reportLines(externalProvidersPowerReportText());
    // Served power is worked out for each HUB and floored at zero before adding: interval 0 gives
    // 4 + 0 = 4, not 5 - 2 = 3. Interval 3 has both unserved demand and Sinker absorption during
    // import, and the Sinker flag takes precedence.
    const std::vector<std::string> expected = {
        "Start-End | Demand | Served | Unserved | Internal generation | Battery discharge | "
        "Battery charging | External import | Sinker | Flag",
        "0.00-1.00 | 5.000 | 4.000 | 2.000 | 3.000 | 0.000 | 1.000 | 11.000 | 0.000 | IMPORT + "
        "UNSERVED",
        "1.00-2.00 | 4.000 | 4.000 | 0.000 | 3.000 | 2.000 | 0.000 | 1.000 | 0.000 | EXTERNAL "
        "PROCUREMENT",
        "2.00-3.00 | 4.000 | 4.000 | 0.000 | 3.000 | 0.000 | 0.000 | 1.000 | 0.000 | EXTERNAL "
        "PROCUREMENT",
        "3.00-3.50 | 4.500 | 4.000 | 0.500 | 3.000 | 0.000 | 0.000 | 21.000 | 3.000 | IMPORT + "
        "SINK",
        "",
        "INTERPRETATION AND LIMITATIONS",
    };
    EXPECT_EQ(linesFrom(lines, expected), expected);
}

} // namespace
