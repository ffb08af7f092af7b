/*
 * Builds the HUB economics catalogue from a hand-computed two-HUB run and checks the order, labels
 * and values of its series. SetUp fills the configuration, traces, settlement tables and interval
 * records that buildHubEconomicsSeries reads; the builder writes its result to
 * g_hubEconomicsSeries and its messages to the user arrive in notices. The tests cover a run
 * without batteries and Sinkers, one with both but an invalid line, and a call without valid
 * results.
 */
#include "results/hub_economics.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

// Two HUBs, one 1 h interval, 0.01 EUR/(kWh*km). HUB1's Provider P1 (0.1 EUR/kWh) delivers 10
// kW, sold at 0.2 EUR/kWh with 0.5 EUR of unsold-offer compensation; HUB1's External Provider
// imports 4 kW at 0.3 EUR/kWh over 2 km; HUB1's Consumer C1 (1 km link) takes 6 kW and 8 kW
// go over a lossless 10 km line to HUB2's Consumer C2. HUB2's External Provider is disabled;
// there are no batteries and no Sinkers.
class HubEconomicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_externalProviders[0].enabled = true;
        g_externalProviders[0].lineLength = 2.0;
        g_externalProviders[0].tariff = 0.3;
        g_lines = {makeLine(0, 1, 10.0)};
        g_transmissionTariff = 0.01;
        g_timeStep = 1.0;
        g_duration = 1.0;
        g_hubs[0].providers = {makeResource("P1", 0.1)};
        g_hubs[0].consumers = {makeResource("C1", 0.3, 1.0, 1.0)};
        g_hubs[1].consumers = {makeResource("C2", 0.3)};
        // The order matters: the settlement tables below are matched to these traces by index, so
        // P1 is entry 0 and the two Consumers are entries 1 and 3. HUB2's disabled External
        // Provider has no trace.
        g_entityTraces = {
            makeTrace("P1", 0, EntityKinds::Provider, {10}, 0.1),
            makeTrace("C1", 0, EntityKinds::Consumer, {6}, 0.3),
            makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {4}, 0.3),
            makeTrace("C2", 1, EntityKinds::Consumer, {8}, 0.3),
        };
        g_providerSoldPower = {{10}, {}, {}, {}};
        g_providerSettlementPrice = {{0.2}, {}, {}, {}};
        g_providerUnsoldCompensation = {{0.5}, {}, {}, {}};
        g_consumerSettlementPrice = {{}, {0.2}, {}, {0.2}};
        g_intervals = {makeInterval(0.0, {6, 8}, {0, 0}, {8}, {0})};
        g_resultsValid = true;
    }
};

// Searching backwards from position 0 can match only at the start of a label. "PROVIDERS"
// therefore leaves out "EXTERNAL PROVIDERS", while "NETWORK" also takes in "NETWORK AUDIT".
std::vector<std::string> labelsStartingWith(const std::string& prefix) {
    std::vector<std::string> labels;
    for (const std::string& label : seriesLabels(g_hubEconomicsSeries)) {
        if (label.rfind(prefix, 0) == 0) {
            labels.push_back(label);
        }
    }
    return labels;
}

TEST_F(HubEconomicsTest, BlocksInOrderWithNetworkTotalsAndAZeroResidual) {
    ASSERT_TRUE(buildHubEconomicsSeries());
    const auto& c = g_hubEconomicsSeries;
    // 8 valuation + 28 Consumer + 4 Provider + 2 External + 6 * 3 transmission + 9 network.
    ASSERT_EQ(c.size(), 69u);
    // The block sizes fix the indices used below: valuation takes 0 to 7 with four series per HUB,
    // Consumers 8 to 35 with fourteen each, Provider 36 to 39, External 40 and 41, transmission 42
    // to 59 and network 60 to 68. A series added to one block shifts the later ones.
    EXPECT_EQ(c[0].name,
              "HUB ECONOMICS | HUB1 | HUB1 | Weighted average acquisition cost [EUR/kWh]");
    EXPECT_EQ(c[8].name, "CONSUMERS | HUB1 | C1 | Willingness-to-pay reference [EUR/kWh]");
    EXPECT_EQ(c[22].name, "CONSUMERS | HUB2 | C2 | Willingness-to-pay reference [EUR/kWh]");
    EXPECT_EQ(c[4].hub, 1); // copied series keep their HUB
    EXPECT_EQ(c[22].hub, 1);
    EXPECT_EQ(labelsStartingWith("PROVIDERS"),
              (std::vector<std::string>{"PROVIDERS | HUB1 / P1 | Sales revenue [EUR/interval]",
                                        "PROVIDERS | HUB1 / P1 | Unsold-offer compensation "
                                        "[EUR/interval]",
                                        "PROVIDERS | HUB1 / P1 | Total receipts [EUR/interval]",
                                        "PROVIDERS | HUB1 / P1 | Cumulative receipts [EUR]"}));
    EXPECT_EQ(c[36].name, "PROVIDERS | HUB1 / P1 | Sales revenue [EUR/interval]");
    // Provider series carry no HUB index; their HUB appears only in the label.
    EXPECT_EQ(c[36].hub, -1);
    EXPECT_EQ(c[40].name,
              "EXTERNAL PROVIDERS | HUB1 / HUB1_External | Procurement expenditure [EUR/interval]");
    // Both directions of a line get three series, even though nothing flows from HUB2 to HUB1
    // here.
    EXPECT_EQ(c[42].name, "TRANSMISSION | L1 HUB1 -> HUB2 | Charge [EUR/interval]");
    EXPECT_EQ(c[45].name, "TRANSMISSION | L1 HUB2 -> HUB1 | Charge [EUR/interval]");
    EXPECT_EQ(c[48].name, "TRANSMISSION | H1 / P1 | Charge [EUR/interval]");
    EXPECT_EQ(c[59].name, "TRANSMISSION | H1 / External Provider | Sent energy [kWh/interval]");
    EXPECT_EQ(labelsStartingWith("NETWORK"),
              (std::vector<std::string>{
                  "NETWORK | Provider receipts [EUR/interval]",
                  "NETWORK | External procurement [EUR/interval]",
                  "NETWORK | Transmission charges [EUR/interval]",
                  "NETWORK | Cumulative transmission charges [EUR]",
                  "NETWORK | Transmission charges allocated to Consumers [EUR/interval]",
                  "NETWORK | Cumulative Consumer transmission allocation [EUR]",
                  "NETWORK | Unallocated transmission charges [EUR/interval]",
                  "NETWORK | Cumulative unallocated charges [EUR]",
                  "NETWORK AUDIT | Transmission reconciliation residual [EUR/interval]",
              }));

    // Sales use the settlement price, 10 kWh * 0.2 = 2.0 EUR, not P1's own tariff of 0.1. The 0.5
    // EUR of compensation brings the receipts to 2.5.
    expectSeries(c, "PROVIDERS | HUB1 / P1 | Sales revenue [EUR/interval]", {2.0});
    expectSeries(c, "PROVIDERS | HUB1 / P1 | Total receipts [EUR/interval]", {2.5});
    expectSeries(c,
                 "EXTERNAL PROVIDERS | HUB1 / HUB1_External | Procurement expenditure "
                 "[EUR/interval]",
                 {1.2});
    // Line 8 kWh * 10 km, C1's link 6 kWh * 1 km, the import line 4 kWh * 2 km.
    expectSeries(c, "TRANSMISSION | L1 HUB1 -> HUB2 | Charge [EUR/interval]", {0.8});
    expectSeries(c, "TRANSMISSION | H1 / C1 | Charge [EUR/interval]", {0.06});
    expectSeries(c, "TRANSMISSION | H1 / External Provider | Cumulative charge [EUR]", {0.08});
    expectSeries(c, "TRANSMISSION | L1 HUB1 -> HUB2 | Sent energy [kWh/interval]", {8.0});
    expectSeries(c, "NETWORK | Provider receipts [EUR/interval]", {2.5});
    expectSeries(c, "NETWORK | External procurement [EUR/interval]", {1.2});
    // The charges add up to 0.8 + 0.06 + 0.08 = 0.94 EUR.
    expectSeries(c, "NETWORK | Transmission charges [EUR/interval]", {0.94});
    // Both Consumers are fully served, so the whole 0.94 is passed on in proportion to energy,
    // 6/14 to C1 and 8/14 to C2, and nothing stays unallocated.
    expectSeries(c, "NETWORK | Transmission charges allocated to Consumers [EUR/interval]", {0.94});
    expectSeries(c, "NETWORK | Unallocated transmission charges [EUR/interval]", {0.0});
    expectSeries(c, "NETWORK AUDIT | Transmission reconciliation residual [EUR/interval]", {0.0},
                 0.0);
    // HUB2 takes 8 of HUB1's 14 kWh, bought for 2.2 EUR.
    expectSeries(c, "HUB ECONOMICS | HUB2 | HUB2 | Cumulative gross acquisition cost [EUR]",
                 {8.0 * 2.2 / 14.0});
    expectSeries(c, "CONSUMERS | HUB2 | C2 | Transmission line charge [EUR/interval]",
                 {0.94 * 8.0 / 14.0});

    // No batteries and no Sinkers: their messages, once each, and no blocks.
    EXPECT_EQ(notices,
              (std::vector<std::string>{"No B_Storage resources in the completed simulation.",
                                        "No Sinkers in the completed simulation."}));
    EXPECT_TRUE(labelsStartingWith("BATTERIES").empty());
    EXPECT_TRUE(labelsStartingWith("SINKERS").empty());
}

TEST_F(HubEconomicsTest, BatteryAndSinkerBlocksAndAFailedValuation) {
    ResourceRecord battery = makeResource("B1");
    battery.capacity = 10.0;
    g_hubs[1].bStorage = {battery};
    g_hubs[1].sinkers = {makeResource("S1", 0.1)};
    g_entityTraces.push_back(makeTrace("B1", 1, EntityKinds::BStorage, {0}, 0.0, {50}));
    g_entityTraces.push_back(makeTrace("S1", 1, EntityKinds::Sinker, {0}));
    // Two traces were appended, so the settlement tables grow to six entries to stay parallel.
    for (EntitySeriesTable* table : {&g_providerSoldPower, &g_providerSettlementPrice,
                                     &g_providerUnsoldCompensation, &g_consumerSettlementPrice}) {
        table->resize(g_entityTraces.size());
    }
    // HUB1 gets an empty entry and HUB2 one battery with a single interval, matching the
    // configuration above.
    for (BatterySeriesTable* table :
         {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
          &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
          &g_batteryDischargedEnergy}) {
        *table = {{}, {{0.0}}};
    }
    g_lines[0].efficiencyAB = 2.0; // an invalid line leaves the valuation out
    // The build still succeeds: a failed valuation costs its own block and a message, while the
    // battery and Sinker blocks are still produced.
    ASSERT_TRUE(buildHubEconomicsSeries());
    EXPECT_TRUE(labelsStartingWith("HUB ECONOMICS").empty());
    EXPECT_EQ(labelsStartingWith("BATTERIES").size(), 14u);
    EXPECT_EQ(labelsStartingWith("BATTERIES")[0],
              "BATTERIES | HUB2 | B1 | End-of-interval selling offer [EUR/kWh]");
    const std::vector<std::string> sinkers = labelsStartingWith("SINKERS");
    // Six series for S1 come first, so index 6 is the first of the nine network series, which are
    // labelled HUB0. Four more follow.
    ASSERT_EQ(sinkers.size(), 6u + 9u + 2u * 2u);
    EXPECT_EQ(sinkers[6], "SINKERS | HUB0 | NETWORK | Total Sinker absorption [kWh/interval]");
    // The messages about absent batteries and Sinkers must not appear, since HUB2 now has one of
    // each.
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "HUB acquisition valuation failed: singular or invalid flow network."}));
}

TEST_F(HubEconomicsTest, WithoutResultsTheCatalogueStays) {
    ASSERT_TRUE(buildHubEconomicsSeries());
    const std::size_t built = g_hubEconomicsSeries.size();
    // The first build leaves its messages about absent batteries and Sinkers here; without
    // clearing them the exact comparison below would fail.
    notices.clear();
    g_resultsValid = false;
    EXPECT_FALSE(buildHubEconomicsSeries());
    // A refused build returns before touching the catalogue, so the series of the earlier build
    // stay available.
    EXPECT_EQ(g_hubEconomicsSeries.size(), built);
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Run a completed simulation before Topology Economics graphs."}));
}

} // namespace
