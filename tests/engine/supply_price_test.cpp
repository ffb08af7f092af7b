/*
 * Checks that a HUB's supply price in one interval is the mean tariff of its Providers and
 * External Provider, weighted by their recorded power. The powers are written straight into the
 * entity traces, so no run is needed, but the network must be complete before
 * resetRecordedResultsForRun lays those traces out.
 */
#include "engine/supply_price.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

namespace {

using SupplyPriceTest = EngineFixture;

TEST_F(SupplyPriceTest, GenerationWeightedMeanTariffPerHub) {
    installEmptyHubs(3);
    ResourceRecord cheap = resource("P1", 100.0);
    cheap.tariff = 0.10;
    ResourceRecord dear = resource("P2", 100.0);
    dear.tariff = 0.40;
    g_hubs[0].providers = {cheap, dear};
    g_hubs[1].providers = {cheap};
    g_hubs[1].providers[0].id = "P3";
    g_hubs[1].consumers = {resource("C1", 10.0)};
    g_externalProviders[1] = ExternalProviderRecord{false, "", true, 50.0, 0.25, 50.0, 0.0};
    resetRecordedResultsForRun(g_configuration);
    const std::vector<std::vector<double>> powers{
        {30.0, 10.0}, // HUB1: P1, P2
        {-5.0, 7.0},  // HUB2: P3 (a negative power counts as 0), C1
        {20.0},       // HUB2_External
    };
    std::size_t row = 0;
    for (EntityTrace& trace : g_entityTraces) {
        // Interval 0 stays at zero everywhere, which gives the case without generation; the powers
        // under test become interval 1.
        trace.power = {0.0};
    }
    for (const auto& hubPowers : powers) {
        for (double p : hubPowers) {
            // The flattened list must match the trace order, HUB by HUB with the External Provider
            // last.
            g_entityTraces[row++].power.push_back(p);
        }
    }
    const std::vector<double> price = hubSupplyPrices(1);
    ASSERT_EQ(price.size(), 3u);
    // This is (3 + 4) / 40 = 0.175, where a plain mean of the tariffs would be 0.25.
    EXPECT_DOUBLE_EQ(price[0], (30.0 * 0.10 + 10.0 * 0.40) / 40.0);
    EXPECT_DOUBLE_EQ(price[1], 0.25); // the Consumer's power does not count
    // Without supply the price is 0, not the result of 0 / 0.
    EXPECT_EQ(price[2], 0.0);
    EXPECT_EQ(hubSupplyPrices(0), (std::vector<double>{0.0, 0.0, 0.0}));
}

} // namespace
