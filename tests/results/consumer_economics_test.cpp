#include "results/consumer_economics.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

// One HUB over two 1 h intervals. Consumer C1 (reference 0.3 EUR/kWh, link 0.9, 2 km) is fully
// served 10 kW at its HUB in the first interval and asks for 5 kW in vain in the second; its
// attributed price is 0.25 EUR/kWh. The Provider got 0.9 EUR, then 0.5 EUR of unsold-offer
// compensation; the Sinker (0.1 EUR/kWh) absorbs 4 kW in the first interval; the tariff is
// 0.01 EUR/(kWh*km), so C1's own link is the only charged transmission.
class ConsumerEconomicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installOneHubMarket();
    }
};

TEST_F(ConsumerEconomicsTest, FourteenSeriesForAServedAndAnUnservedInterval) {
    ASSERT_TRUE(buildConsumerEconomicsSeries());
    // Served 9 kWh: X = 2.25, P = 0.9, K = 0.4, T = 10 kWh * 2 km * 0.01 = 0.2, Tot = 3.75.
    const double billed = 3.75 / 9.0;
    const std::vector<std::pair<std::string, Values>> expected = {
        {"Willingness-to-pay reference [EUR/kWh]", {0.3, 0.3}},
        {"Attributed supply procurement tariff [EUR/kWh]", {0.25, 0.25}},
        {"Energy procurement expenditure [EUR/interval]", {2.25, 0.0}},
        {"Provider compensation share [EUR/interval]", {0.9, 0.0}},
        {"Sinker remuneration share [EUR/interval]", {0.4, 0.0}},
        {"Total estimated expenditure [EUR/interval]", {3.75, 0.0}},
        {"Gross reference-price advantage [EUR/interval]", {0.45, 0.0}},
        {"Net reference-price advantage [EUR/interval]", {-1.05, 0.0}},
        {"Cumulative net advantage [EUR]", {-1.05, -1.05}},
        {"Effective billed price proxy [EUR/kWh]", {billed, 0.0}},
        {"Actual served energy [kWh/interval]", {9.0, 0.0}},
        {"Unserved demand [kWh/interval]", {0.0, 4.5}},
        {"Effective price deviation from reference [%]", {(billed - 0.3) * 100.0 / 0.3, -100.0}},
        {"Transmission line charge [EUR/interval]", {0.2, 0.0}},
    };
    expectCatalogue(g_consumerEconomicsSeries, "C1 | ", expected);
    EXPECT_EQ(g_consumerEconomicsSeries[0].hub, 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ConsumerEconomicsTest, UnsoldOfferCompensationIsSharedByServedEnergy) {
    // A second Consumer with a lossless link served 3 kW beside C1's 9 kWh at the terminal:
    // 12 kWh share the 0.9 EUR as 0.675 and 0.225.
    g_hubs[0].consumers.push_back(makeResource("C2", 0.0));
    g_entityTraces.push_back(makeTrace("C2", 0, EntityKinds::Consumer, {3, 0}));
    g_consumerSettlementPrice.push_back({0.2, 0.2});
    g_providerUnsoldCompensation.push_back({});
    g_intervals[0].demand = {13};
    ASSERT_TRUE(buildConsumerEconomicsSeries());
    expectSeries(g_consumerEconomicsSeries, "C1 | Provider compensation share [EUR/interval]",
                 {0.675, 0.0});
    expectSeries(g_consumerEconomicsSeries, "C2 | Provider compensation share [EUR/interval]",
                 {0.225, 0.0});
    // A reference tariff of 0 gives no deviation and a gross advantage of minus what it paid.
    expectSeries(g_consumerEconomicsSeries, "C2 | Effective price deviation from reference [%]",
                 {0.0, 0.0});
    expectSeries(g_consumerEconomicsSeries, "C2 | Gross reference-price advantage [EUR/interval]",
                 {-0.6, 0.0});
}

TEST_F(ConsumerEconomicsTest, RefusalsWithoutResultsKeepAndWithoutConsumersEmptyTheCatalogue) {
    ASSERT_TRUE(buildConsumerEconomicsSeries());
    g_resultsValid = false;
    EXPECT_FALSE(buildConsumerEconomicsSeries());
    EXPECT_EQ(g_consumerEconomicsSeries.size(), 14u);

    // A later run without Consumers must not keep showing the earlier run's.
    g_resultsValid = true;
    g_entityTraces.erase(g_entityTraces.begin() + 1);
    clearDerivedResults(); // the recorded run changed in place
    EXPECT_FALSE(buildConsumerEconomicsSeries());
    EXPECT_TRUE(g_consumerEconomicsSeries.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Run a completed simulation before Consumer Economics graphs.",
                           "No Consumers in completed simulation."}));
}

} // namespace
