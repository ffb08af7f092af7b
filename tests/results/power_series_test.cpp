/*
 * Checks the power series derived from entity traces and interval records: the balance of each
 * HUB, the signed flow of each line and the labelled columns for HUBs, lines, External Providers
 * and the whole network. The fixture writes a two-interval run into the globals, a build function
 * fills its catalogue from them, and the test reads that catalogue back by index or label.
 * Expected values are small enough to work out by hand. Further tests shorten or remove input to
 * show that gaps count as zero, and two helper functions for Consumers are called directly.
 */
#include "results/power_series.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "results/series_registry.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

// The id is what ties a resource to its trace: a trace finds its link efficiency through a
// resource of the same name on its HUB. Without an argument the link is lossless.
ResourceRecord resource(const char* id, double linkEfficiency = 1.0) {
    ResourceRecord record;
    record.id = id;
    record.linkEfficiency = linkEfficiency;
    return record;
}

EntityTrace trace(const char* name, int hub, int kind, Values power) {
    EntityTrace t;
    t.name = name;
    t.hub = hub;
    t.kind = kind;
    t.power = std::move(power);
    return t;
}

// Returns the first series with exactly this label, or null. One test relies on the null to prove
// that a column was left out.
const SeriesRecord* findSeries(const std::vector<SeriesRecord>& catalogue,
                               const std::string& name) {
    for (const SeriesRecord& series : catalogue) {
        if (series.name == name) {
            return &series;
        }
    }
    return nullptr;
}

// Two HUBs over two intervals. HUB1 has a Provider, a Consumer, a battery, a Sinker behind a
// link of efficiency 0.8 and an enabled External Provider; HUB2 has a Provider, a Consumer, a
// Sinker over a lossless link and a Sinker trace that matches no resource. One line HUB1->HUB2
// (0.9 forward, 0.95 back) sends 10 kW forward, then 4 kW back.
class PowerSeriesTest : public EngineFixture {
protected:
    // Leaves HUB2 without listed Consumers although C2 has a trace there, which the link
    // efficiency test uses.
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_externalProviders[0].enabled = true;
        g_hubs[0].consumers = {resource("C1", 0.8)};
        g_hubs[0].sinkers = {resource("S1", 0.8)};
        g_hubs[1].sinkers = {resource("S2", 1.0)};
        LineRecord line;
        line.hubA = 0;
        line.hubB = 1;
        line.efficiencyAB = 0.9;
        line.efficiencyBA = 0.95;
        g_lines = {line};

        // The sign of battery power gives the direction: B1 charges with 3 kW, then discharges
        // with 2 kW. The stray trace names HUB index 5, which does not exist, so its 100 kW must
        // not appear in any total. Tests address these traces by position, such as 1 for C1 and 6
        // for C2, so new ones belong at the end.
        g_entityTraces = {
            trace("P1", 0, EntityKinds::Provider, {10, 10}),
            trace("C1", 0, EntityKinds::Consumer, {8, 8}),
            trace("B1", 0, EntityKinds::BStorage, {-3, 2}),
            trace("S1", 0, EntityKinds::Sinker, {4, 0}),
            trace("HUB1_External", 0, EntityKinds::ExternalProvider, {5, 5}),
            trace("P2", 1, EntityKinds::Provider, {2, 2}),
            trace("C2", 1, EntityKinds::Consumer, {6, 6}),
            trace("S2", 1, EntityKinds::Sinker, {1, 1}),
            trace("Sx", 1, EntityKinds::Sinker, {2, 2}),
            trace("stray", 5, EntityKinds::Provider, {100, 100}),
        };
        IntervalRecord first;
        first.start = 0.0;
        first.demand = {8, 6};
        first.unserved = {3, 0};
        first.net = {10};
        first.sentAB = {10};
        first.sentBA = {0};
        // Copies the first interval, so the demand of 8 and 6 kW holds in both.
        IntervalRecord second = first;
        second.start = 0.5;
        // More unserved power than HUB1's demand of 8 kW, to show that served power stops at 0
        // instead of becoming -2.
        second.unserved = {10, 0};
        second.net = {-4};
        second.sentAB = {0};
        second.sentBA = {4};
        g_intervals = {first, second};
    }

    // Searches g_resourcePowerSeries only, so buildPowerColumnSeries has to run first. A missing
    // label or wrong length ends this helper but not the calling test, and the remaining columns
    // are still checked. The tolerance absorbs rounding from the efficiencies.
    void expectColumn(const std::string& label, const Values& expected) {
        const SeriesRecord* series = findSeries(g_resourcePowerSeries, label);
        ASSERT_NE(series, nullptr) << label;
        ASSERT_EQ(series->power.size(), expected.size()) << label;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(series->power[i], expected[i], 1e-12) << label << " [" << i << "]";
        }
    }
};

// The balance is generation minus demand, plus battery power with its sign, minus Sinker power.
TEST_F(PowerSeriesTest, HubBalanceLeavesExternalProvidersOut) {
    buildHubBalanceSeries();
    ASSERT_EQ(g_hubBalanceSeries.size(), 2u);
    EXPECT_EQ(g_hubBalanceSeries[0].name, "HUB1 - Power HUB Balance");
    EXPECT_EQ(g_hubBalanceSeries[0].hub, 0);
    EXPECT_EQ(g_hubBalanceSeries[0].kind, SeriesKinds::HubBalance);
    // With the 5 kW of the External Provider included, the results would be 0 and 9 instead of -5
    // and 4.
    EXPECT_EQ(g_hubBalanceSeries[0].power, (Values{10 - 8 - 3 - 4, 10 - 8 + 2 - 0}));
    EXPECT_EQ(g_hubBalanceSeries[1].name, "HUB2 - Power HUB Balance");
    // 2 - 6 - 1 - 2 = -7: the Sinker trace without a resource counts like the others.
    EXPECT_EQ(g_hubBalanceSeries[1].power, (Values{-7, -7}));
}

TEST_F(PowerSeriesTest, LineSentSeriesIsTheSignedNet) {
    g_intervals[1].net.clear(); // a line missing from a record counts as 0
    buildLineSentSeries();
    ASSERT_EQ(g_linePowerSeries.size(), 1u);
    EXPECT_EQ(g_linePowerSeries[0].name, "Line 1: HUB1 -> HUB2 (signed sent)");
    // A line belongs to no single HUB, hence -1.
    EXPECT_EQ(g_linePowerSeries[0].hub, -1);
    EXPECT_EQ(g_linePowerSeries[0].kind, SeriesKinds::LineSent);
    EXPECT_EQ(g_linePowerSeries[0].power, (Values{10, 0}));
}

// Fixes the order of the columns as well as their values: nine per HUB, then the lines, the
// enabled External Providers and eleven for the network. HUB columns also carry the HUB number -1,
// so only the label tells whose they are.
TEST_F(PowerSeriesTest, PowerColumnsOfHubsLineExternalProviderAndNetwork) {
    buildPowerColumnSeries();
    std::vector<std::string> labels;
    for (const SeriesRecord& series : g_resourcePowerSeries) {
        labels.push_back(series.name);
        EXPECT_EQ(series.hub, -1);
    }
    const std::vector<std::string> hubTitles = {"internal generation [kW]",
                                                "consumer demand [kW]",
                                                "served consumer demand [kW]",
                                                "battery discharge [kW]",
                                                "battery charging [kW]",
                                                "sinker absorbed power [kW]",
                                                "incoming inter-HUB received [kW]",
                                                "outgoing inter-HUB sent [kW]",
                                                "power-balance residual [kW]"};
    std::vector<std::string> expected;
    for (const char* hub : {"HUB1 | ", "HUB2 | "}) {
        for (const std::string& title : hubTitles) {
            expected.push_back(hub + title);
        }
    }
    expected.push_back("Line 1: HUB1 -> HUB2 signed sent [kW]");
    expected.push_back("HUB1 | External Provider imported power [kW]");
    for (const char* title :
         {"total internal generation [kW]", "total external procurement [kW]",
          "total consumer demand [kW]", "served consumer demand [kW]", "unserved demand [kW]",
          "battery discharge [kW]", "battery charging [kW]", "sinker absorption [kW]",
          "inter-HUB transmission losses [kW]", "sinker local-link losses [kW]",
          "power-balance residual [kW]"}) {
        expected.push_back(std::string("NETWORK | ") + title);
    }
    EXPECT_EQ(labels, expected);
    // Index 18 is the first column after the 2 * 9 HUB columns, the line; the External Provider
    // follows at 19.
    EXPECT_EQ(g_resourcePowerSeries[18].kind, SeriesKinds::LineSent);
    EXPECT_EQ(g_resourcePowerSeries[19].kind, SeriesKinds::Derived);

    expectColumn("HUB1 | internal generation [kW]", {10, 10});
    expectColumn("HUB1 | consumer demand [kW]", {8, 8});
    expectColumn("HUB1 | served consumer demand [kW]", {5, 0}); // never negative
    expectColumn("HUB1 | battery discharge [kW]", {0, 2});
    expectColumn("HUB1 | battery charging [kW]", {3, 0});
    expectColumn("HUB1 | sinker absorbed power [kW]", {4, 0});
    // The receiver sees the sent power after losses: 4 kW sent back at 0.95 arrive as 3.8 kW. The
    // sender's column shows the full amount.
    expectColumn("HUB1 | incoming inter-HUB received [kW]", {0, 4 * 0.95});
    expectColumn("HUB1 | outgoing inter-HUB sent [kW]", {10, 0});
    // X + G + BD + IN - SV - BC - S - SL - OUT, with SL = (1/0.8 - 1) * 4 = 1
    expectColumn("HUB1 | power-balance residual [kW]", {5 + 10 - 5 - 3 - 4 - 1 - 10, 20.8});
    expectColumn("HUB2 | sinker absorbed power [kW]", {3, 3});
    expectColumn("HUB2 | incoming inter-HUB received [kW]", {9, 0});
    expectColumn("HUB2 | outgoing inter-HUB sent [kW]", {0, 4});
    // No local-link loss appears here: S2 has a lossless link, and Sx, without a resource, is
    // taken as lossless too.
    expectColumn("HUB2 | power-balance residual [kW]", {2 + 9 - 6 - 3, 2 - 6 - 3 - 4});
    expectColumn("Line 1: HUB1 -> HUB2 signed sent [kW]", {10, -4});
    expectColumn("HUB1 | External Provider imported power [kW]", {5, 5});

    expectColumn("NETWORK | total internal generation [kW]", {12, 12});
    expectColumn("NETWORK | total external procurement [kW]", {5, 5});
    expectColumn("NETWORK | total consumer demand [kW]", {14, 14});
    // Adds the HUBs' served power after each has been held at 0 or above: 0 + 6 = 6 in the second
    // interval. Network demand minus unserved power would give 14 - 10 = 4.
    expectColumn("NETWORK | served consumer demand [kW]", {11, 6});
    expectColumn("NETWORK | unserved demand [kW]", {3, 10});
    expectColumn("NETWORK | battery discharge [kW]", {0, 2});
    expectColumn("NETWORK | battery charging [kW]", {3, 0});
    expectColumn("NETWORK | sinker absorption [kW]", {7, 3});
    // 10 * (1 - 0.9) = 1 kW forward, then 4 * (1 - 0.95) = 0.2 kW back.
    expectColumn("NETWORK | inter-HUB transmission losses [kW]", {1.0, 0.2});
    expectColumn("NETWORK | sinker local-link losses [kW]", {1, 0});
    // The sum of the HUB residuals: -8 + 2 = -6 and 20.8 - 11 = 9.8.
    expectColumn("NETWORK | power-balance residual [kW]", {-6, 9.8});
}

// Short or empty lists read as 0 where an entry is missing, so the columns keep the length of the
// run. A disabled External Provider is different: its column is dropped, not filled with zeros.
TEST_F(PowerSeriesTest, MissingRecordEntriesCountAsNothing) {
    g_externalProviders[0].enabled = false;
    g_entityTraces[0].power = {10}; // shorter than the run
    // With no unserved entry the whole demand counts as served, which is why the second value
    // below is 8 rather than 0.
    g_intervals[1].unserved.clear();
    g_intervals[1].net.clear();
    buildPowerColumnSeries();
    EXPECT_EQ(g_resourcePowerSeries.size(), 9u * 2 + 1 + 11);
    EXPECT_EQ(findSeries(g_resourcePowerSeries, "HUB1 | External Provider imported power [kW]"),
              nullptr);
    expectColumn("HUB1 | internal generation [kW]", {10, 0});
    expectColumn("HUB1 | served consumer demand [kW]", {5, 8});
    expectColumn("HUB2 | incoming inter-HUB received [kW]", {9, 0});
    expectColumn("Line 1: HUB1 -> HUB2 signed sent [kW]", {10, 0});
}

// The number of records depends on the HUBs, lines and External Providers, not on the intervals;
// without intervals only the values are missing.
TEST_F(PowerSeriesTest, WithoutIntervalsEveryRecordIsEmpty) {
    g_intervals.clear();
    buildHubBalanceSeries();
    buildLineSentSeries();
    buildPowerColumnSeries();
    EXPECT_EQ(g_hubBalanceSeries.size(), 2u);
    EXPECT_EQ(g_linePowerSeries.size(), 1u);
    EXPECT_EQ(g_resourcePowerSeries.size(), 9u * 2 + 1 + 1 + 11);
    for (const auto* catalogue :
         {&g_hubBalanceSeries, &g_linePowerSeries, &g_resourcePowerSeries}) {
        for (const SeriesRecord& series : *catalogue) {
            EXPECT_TRUE(series.power.empty()) << series.name;
        }
    }
}

TEST_F(PowerSeriesTest, ConsumerLinkEfficiencyAndServedShare) {
    // C1 is found among HUB1's Consumers. The two cases after it, an unknown name and a HUB
    // without Consumers, fall back to 1.
    EXPECT_EQ(consumerLinkEfficiency(g_entityTraces[1]), 0.8);
    EXPECT_EQ(consumerLinkEfficiency(trace("C9", 0, EntityKinds::Consumer, {})), 1.0);
    EXPECT_EQ(consumerLinkEfficiency(g_entityTraces[6]), 1.0); // HUB2 has no Consumers listed

    // The HUB serves (10 - 2) / 10 = 0.8 of its demand, and each Consumer gets that share of its
    // own power: 5 * 0.8 = 4 kW. C1's link efficiency is not applied on top, as that would give
    // 3.2.
    g_intervals[0].demand = {10, 0};
    g_intervals[0].unserved = {2, 0};
    const EntityTrace drawing = trace("C1", 0, EntityKinds::Consumer, {5, 5});
    EXPECT_DOUBLE_EQ(servedConsumerPower(drawing, 0), 4.0);
    // HUB2's demand is 0 here, so there is no share to divide out and the result is 0.
    EXPECT_EQ(servedConsumerPower(trace("C2", 1, EntityKinds::Consumer, {5}), 0), 0.0);
    EXPECT_EQ(servedConsumerPower(drawing, 1), 0.0); // 10 kW unserved of 8 kW demand
    // Interval 7 lies beyond both the run and the trace.
    EXPECT_EQ(servedConsumerPower(drawing, 7), 0.0);
    EXPECT_EQ(servedConsumerPower(trace("C1", 0, EntityKinds::Consumer, {-5}), 0), 0.0);
}

} // namespace
