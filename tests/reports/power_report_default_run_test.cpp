/*
 * Runs the default network anew for each test and compares selected lines of the report texts with
 * figures worked out by hand. The set-up simulates, and `text` then turns the recorded results
 * into the lines of one report, so the test bodies just read. The flows are the same in all four
 * intervals, which makes each energy its power times 2 h. Several reports print the same flows, so
 * a change in the dispatch moves figures in more than one test.
 */
#include "reports/power_report_kind.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/entity_name_annotation.h"
#include "support/report_text_fixture.h"
#include "support/run_fixture.h"

#include <string>
#include <vector>

namespace {

// The default two-HUB network run for 2 h in 0.5 h steps. Worked out from the dispatch rules:
// HUB1 generates 120 kW for its 100 kW Consumer; HUB2 generates 55 kW for 110 kW, discharges
// its battery at its 20 kW limit and needs 35 kW over the line (efficiency 0.98), which HUB1
// sends as 35 / 0.98 = 35.714 kW: its 20 kW surplus and 15.714 kW from its battery.
class PowerReportDefaultRunTest : public RunFixture {
protected:
    // The base set-up comes first, then the duration, then the run that uses it. A failed
    // assertion here makes GoogleTest skip the test body, so the bodies can count on valid results
    // and four intervals.
    void SetUp() override {
        RunFixture::SetUp();
        g_duration = 2.0;
        ezuRun({});
        ASSERT_TRUE(g_resultsValid);
        ASSERT_EQ(g_intervals.size(), 4u);
        // The expected rows carry bare names such as HUB1_Prov1, so the flag has to be set before
        // a test asks for its text.
        g_plainEntityLabels = true;
    }

    // The text is built at the time of the call, from the results and flags as they then stand.
    std::vector<std::string> text(PowerReportKind kind) {
        return reportLines(powerReportText(kind));
    }
};

TEST_F(PowerReportDefaultRunTest, EveryKindHasItsFileNameAndFirstLine) {
    // Whole first lines are compared because the titles don't follow one pattern: the version text
    // ends in "_demo" for some kinds and not for others.
    const std::pair<PowerReportKind, const char*> kinds[] = {
        {PowerReportKind::Hubs, "ORVALENDRIX VELQUORAN v2.6.01 - AUTOMATED HUB POWER PERFORMANCE "
                                "REPORT"},
        {PowerReportKind::Providers,
         "ORVALENDRIX VELQUORAN v2.6.01 - PROVIDER POWER PERFORMANCE REPORT"},
        {PowerReportKind::Consumers,
         "ORVALENDRIX VELQUORAN v2.6.01 - CONSUMER POWER PERFORMANCE REPORT"},
        {PowerReportKind::BStorage,
         "ORVALENDRIX VELQUORAN v2.6.01 - B_STORAGE POWER PERFORMANCE REPORT"},
        {PowerReportKind::ExternalProviders,
         "ORVALENDRIX VELQUORAN v2.6.01 - EXTERNAL PROVIDERS POWER REPORT"},
        {PowerReportKind::TransmissionLines,
         "ORVALENDRIX VELQUORAN v2.6.01_demo - INTER-HUB TRANSMISSION POWER REPORT"},
        {PowerReportKind::Topology, "ORVALENDRIX VELQUORAN v2.6.01_demo - TOPOLOGY POWER REPORT"},
        {PowerReportKind::Sinkers,
         "ORVALENDRIX VELQUORAN v2.6.01_demo - SINKER POWER PERFORMANCE REPORT"},
    };
    // Ordered by the numeric value of the kind, which the loop uses as index. A kind inserted in
    // the middle of the enumeration needs its file name at the same place here; the order of
    // `kinds` is free.
    const char* files[] = {"Hubs_power.pdf",
                           "Providers_power.pdf",
                           "Consumers_power.pdf",
                           "BStorage_power.pdf",
                           "ExternalProviders_power.pdf",
                           "TransmissionLines_power.pdf",
                           "Topology_power.pdf",
                           "Sinkers_power.pdf"};
    for (const auto& [kind, first] : kinds) {
        EXPECT_EQ(text(kind).front(), first);
        EXPECT_STREQ(powerReportFileName(kind), files[static_cast<unsigned int>(kind)]);
    }
    // 8 is one past the last kind. The answer must be an empty string and not a null pointer,
    // which EXPECT_STREQ tells apart.
    EXPECT_STREQ(powerReportFileName(static_cast<PowerReportKind>(8)), "");
    EXPECT_EQ(powerReportText(static_cast<PowerReportKind>(8)), "");
}

// The energies follow from the powers over 2 h: HUB1 generates 2 x 120 = 240 kWh and discharges 2
// x 15.714 = 31.429 kWh, HUB2 receives 2 x 35 = 70 kWh. The last two columns are hours of surplus
// and of deficit, so each HUB fills one of them.
TEST_F(PowerReportDefaultRunTest, HubAndTransmissionFigures) {
    const auto hubs = text(PowerReportKind::Hubs);
    EXPECT_TRUE(hasLine(hubs, "HUB1       240.000    200.000      0.000     31.429      0.000     "
                              "0.000    71.429      2.000      0.000"));
    EXPECT_TRUE(hasLine(hubs, "HUB2       110.000    220.000      0.000     40.000      0.000    "
                              "70.000     0.000      0.000      2.000"));
    // The surplus is what HUB1 sends out, battery share included: 35.714 kW, not the 20 kW by
    // which its generation exceeds its Consumer.
    EXPECT_EQ(lineAfter(hubs, "HUB1:"), "  SURPLUS  0.000 - 2.000 h | duration 2.000 h | peak "
                                        "35.714 kW | magnitude 71.429 kWh");
    // The deficit is counted after the HUB's own battery: 110 - 55 - 20 = 35 kW.
    EXPECT_EQ(lineAfter(hubs, "HUB2:"), "  DEFICIT  0.000 - 2.000 h | duration 2.000 h | peak "
                                        "35.000 kW | magnitude 70.000 kWh");
    EXPECT_TRUE(hasLine(hubs, "Line 1 HUB1 -> HUB2 sent 71.429 kWh; reverse sent 0.000 kWh; "
                              "received 70.000 kWh; loss 1.429 kWh; peak 35.714 kW; active 2.000 "
                              "h"));
    EXPECT_TRUE(hasLine(hubs, "ENERGY CONSERVATION: PASS (independent interval check)"));
    EXPECT_TRUE(hasLine(hubs, "Curtailed offered energy (HUB-side): 0.000 kWh"));

    const auto lines = text(PowerReportKind::TransmissionLines);
    // Utilization is measured on the sending side: 35.714 of 50 kW is 71.429 %. The loss is 71.429
    // - 70 = 1.429 kWh.
    EXPECT_TRUE(hasLine(lines, "LINE 1 HUB1 -> HUB2 | nominal capacity 50.000 kW | efficiency "
                               "0.980 | sent 71.429 kWh | received 70.000 kWh | loss 1.429 kWh | "
                               "peak 35.714 kW | peak utilization 71.429 % | active 2.000 h | near "
                               "capacity 0.000 h | violations 0"));
    // Four adjoining active intervals make one episode, with its end excluded.
    EXPECT_TRUE(hasLine(lines, "  Episode 1: [0.000, 2.000) h | sent 71.429 kWh | peak 35.714 kW"));
}

// The last column of the Provider and Consumer rows is the share of the network total: 240 of 350
// kWh is 68.57 %, 220 of 420 kWh is 52.38 %. The tolerances grow with the same totals, at one
// millionth of them: 0.000350 and 0.000420 kWh.
TEST_F(PowerReportDefaultRunTest, ResourceReports) {
    const auto providers = text(PowerReportKind::Providers);
    EXPECT_TRUE(hasLine(providers, "HUB1_Prov1             1           240.000    120.000    "
                                   "120.000      2.000     100.00      68.57"));
    EXPECT_TRUE(hasLine(providers, "RESULT: PASS | max abs error 0.000000000 kWh | tolerance "
                                   "0.000350000 kWh"));
    const auto consumers = text(PowerReportKind::Consumers);
    EXPECT_TRUE(hasLine(consumers, "HUB2_Cons1              2           220.000    110.000    "
                                   "110.000      2.000     100.00      52.38"));
    EXPECT_TRUE(hasLine(consumers, "REQUESTED = SERVED + UNSERVED: PASS | max HUB error "
                                   "0.000000000 kWh | tolerance 0.000420000 kWh"));
    // HUB1's battery: 95 kWh of 100 less 4 x 7.857 kWh; HUB2's: 66.5 kWh of 70 less 4 x 10 kWh.
    const auto batteries = text(PowerReportKind::BStorage);
    EXPECT_TRUE(hasLine(batteries, "HUB1_Bat1 | HUB1 | 2 | 0.000 | 31.429 | 0.000 | 15.714 | "
                                   "0.000 | 2.000"));
    EXPECT_TRUE(hasLine(batteries, "   Recorded SOC boundary range 63.571 - 95.000 % (initial and "
                                   "committed end-of-interval states)"));
    // The upper bound is the initial state, as both batteries discharge throughout; the lower one
    // is 26.5 of 70 kWh, or 37.857 %.
    EXPECT_TRUE(hasLine(batteries, "   Recorded SOC boundary range 37.857 - 95.000 % (initial and "
                                   "committed end-of-interval states)"));
    // Kinds with nothing to list still give a text, with a line that says so.
    EXPECT_TRUE(hasLine(text(PowerReportKind::ExternalProviders),
                        "No enabled External Provider traces in the completed simulation."));
    EXPECT_TRUE(hasLine(text(PowerReportKind::Sinkers), "No Sinkers configured."));
}

// Rows hold powers in kW for one interval, here the last. Each HUB must balance: 120 + 15.714 =
// 100 + 35.714 for HUB1, and 55 + 20 + 35 = 110 for HUB2.
TEST_F(PowerReportDefaultRunTest, TopologyRows) {
    const auto topology = text(PowerReportKind::Topology);
    EXPECT_TRUE(hasLine(topology, "1.50-2.00 | HUB1 | 120.000 | 100.000 | 100.000 | 0.000 | "
                                  "15.714 | 0.000 | 0.000 | 35.714 | 0.000 | 0.000"));
    EXPECT_TRUE(hasLine(topology, "1.50-2.00 | HUB2 | 55.000 | 110.000 | 110.000 | 0.000 | 20.000 "
                                  "| 0.000 | 35.000 | 0.000 | 0.000 | 0.000"));
    EXPECT_TRUE(hasLine(topology, "NETWORK CONSISTENCY | inter-HUB sent - received - losses = "
                                  "0.000000 kWh"));
}

} // namespace
