/*
 * Checks how the compensation paid to Sinkers is charged to Consumers, first as a bare split by
 * weight and then over a small recorded run. The fixture writes configuration, traces and
 * intervals straight into the global state and marks the results valid, so no simulation has to
 * run. The allocation turns Sinker power into money per interval and divides it by the energy
 * served to each Consumer, and the builder publishes the outcome as labelled series. The remaining
 * tests change that state to reach the refusals and the case with nobody to charge.
 */
#include "results/sinker_economics.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

#include <string>
#include <vector>

namespace {

TEST(AllocateProportionally, SplitsByWeightOrLeavesTheAmountUnallocated) {
    struct Case {
        double amount;
        Values weights;
        Values shares;
        double allocated, unallocated, rate;
    };
    // With 8.0 over weights 1 and 3 the rate is 8 / 4 = 2, giving shares 2 and 6. Without usable
    // weight the whole amount moves to unallocated and the rate stays 0, so allocated plus
    // unallocated still equals the amount. Shares keep one entry per weight even then.
    const Case cases[] = {
        {8.0, {1.0, 3.0}, {2.0, 6.0}, 8.0, 0.0, 2.0},
        {5.0, {}, {}, 0.0, 5.0, 0.0},
        {5.0, {0.0, 0.0}, {0.0, 0.0}, 0.0, 5.0, 0.0},
        {5.0, {1e-13}, {0.0}, 0.0, 5.0, 0.0}, // a weight total at the guard counts as none
    };
    for (const Case& c : cases) {
        const ProportionalAllocation split = allocateProportionally(c.amount, c.weights);
        EXPECT_EQ(split.shares, c.shares);
        EXPECT_DOUBLE_EQ(split.allocated, c.allocated);
        EXPECT_DOUBLE_EQ(split.unallocated, c.unallocated);
        EXPECT_DOUBLE_EQ(split.rate, c.rate);
    }
}

// One HUB over two intervals, the second cut to 0.5 h by the duration. Consumers C1 (link 1.0)
// and C2 (link 0.5) are served 1 and 3 kWh at their terminals in the first interval and have
// no demand in the second. Sinker S1 (0.4 EUR/kWh, 20 kW) absorbs 20 kW, then 5 kW; a Sinker
// entry that matches no configured Sinker and a negative power count for nothing.
class SinkerEconomicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(1);
        g_timeStep = 1.0;
        // The second interval starts at 1.0 h, so only 1.5 - 1.0 = 0.5 h of its step counts, which
        // halves its energy but not its power.
        g_duration = 1.5;
        g_hubs[0].consumers = {makeResource("C1", 0.3, 1.0), makeResource("C2", 0.3, 0.5)};
        ResourceRecord sinker = makeResource("S1", 0.4);
        sinker.power = 20.0;
        g_hubs[0].sinkers = {sinker, makeResource("S2", 0.4)};
        // C2 is recorded at 6 kW, but its link of 0.5 delivers 3 kWh in the first hour; that
        // terminal figure, not the 6, becomes its weight.
        g_entityTraces = {
            makeTrace("C1", 0, EntityKinds::Consumer, {1, 0}),
            makeTrace("C2", 0, EntityKinds::Consumer, {6, 0}),
            makeTrace("S1", 0, EntityKinds::Sinker, {20, 5}),
            makeTrace("S2", 0, EntityKinds::Sinker, {-3, 0}),
            makeTrace("Sx", 0, EntityKinds::Sinker, {7, 7}),
        };
        g_intervals = {makeInterval(0.0, {7}, {0}), makeInterval(1.0, {0}, {0})};
        g_resultsValid = true;
    }
};

TEST_F(SinkerEconomicsTest, PoolIsSharedByServedTerminalEnergy) {
    const SinkerCompensationAllocation allocation = allocateSinkerCompensation();
    EXPECT_EQ(allocation.consumerEntries, (std::vector<std::size_t>{0, 1}));
    // S1 earns 20 kW * 1 h * 0.4 = 8 EUR, then 5 kW * 0.5 h * 0.4 = 1 EUR.
    EXPECT_EQ(allocation.pool, (Values{8.0, 1.0}));
    EXPECT_EQ(allocation.totalWeight, (Values{4.0, 0.0}));
    EXPECT_EQ(allocation.consumerShares, (std::vector<Values>{{2.0, 0.0}, {6.0, 0.0}}));
    EXPECT_EQ(allocation.surchargeRate, (Values{2.0, 0.0}));
    EXPECT_EQ(allocation.allocated, (Values{8.0, 0.0}));
    // Nobody is served in the second interval, so its 1 EUR stays unallocated and is not carried
    // over to the first.
    EXPECT_EQ(allocation.unallocated, (Values{0.0, 1.0}));
    EXPECT_DOUBLE_EQ(allocation.totalPool, 9.0);
    EXPECT_DOUBLE_EQ(allocation.totalAllocated, 8.0);
    EXPECT_DOUBLE_EQ(allocation.totalUnallocated, 1.0);
}

TEST_F(SinkerEconomicsTest, SeriesOfSinkersNetworkAndConsumers) {
    ASSERT_TRUE(buildSinkerEconomicsSeries());
    const std::vector<std::string> sinkerTitles = {
        "Residual energy absorbed [kWh/interval]",  "Cumulative residual energy absorbed [kWh]",
        "Configured compensation tariff [EUR/kWh]", "Compensation received [EUR/interval]",
        "Cumulative compensation received [EUR]",   "Absorbed power / configured Pmax [%]",
    };
    const std::vector<std::string> networkTitles = {
        "Total Sinker absorption [kWh/interval]",
        "Cumulative Sinker absorption [kWh]",
        "Stabilization compensation [EUR/interval]",
        "Cumulative stabilization compensation [EUR]",
        "Consumer Sinker surcharge [EUR/served kWh; 0=no served energy]",
        "Compensation allocated to Consumers [EUR/interval]",
        "Cumulative compensation allocated [EUR]",
        "Unallocated Sinker compensation [EUR/interval]",
        "Cumulative unallocated compensation [EUR]",
    };
    // The whole ordered list is compared, so a series that is added, dropped or moved fails here:
    // six per configured Sinker, nine for the network and two per Consumer, 25 in all. Sx has a
    // trace but no configuration and must not appear.
    std::vector<std::string> expected;
    for (const char* sinker : {"S1", "S2"}) {
        for (const std::string& title : sinkerTitles) {
            expected.push_back(std::string(sinker) + " | " + title);
        }
    }
    for (const std::string& title : networkTitles) {
        expected.push_back("NETWORK | " + title);
    }
    for (const char* consumer : {"C1", "C2"}) {
        expected.push_back(std::string(consumer) +
                           " | Allocated Sinker compensation [EUR/interval]");
        expected.push_back(std::string(consumer) +
                           " | Cumulative allocated Sinker compensation [EUR]");
    }
    EXPECT_EQ(seriesLabels(g_sinkerEconomicsSeries), expected);

    const auto& c = g_sinkerEconomicsSeries;
    expectSeries(c, "S1 | Residual energy absorbed [kWh/interval]", {20.0, 2.5});
    expectSeries(c, "S1 | Cumulative residual energy absorbed [kWh]", {20.0, 22.5});
    expectSeries(c, "S1 | Configured compensation tariff [EUR/kWh]", {0.4, 0.4});
    expectSeries(c, "S1 | Compensation received [EUR/interval]", {8.0, 1.0});
    expectSeries(c, "S1 | Cumulative compensation received [EUR]", {8.0, 9.0});
    // A ratio of powers, 5 / 20 = 25 %, so the shortened interval does not enter it, whereas the
    // absorbed energy does shrink to 5 * 0.5 = 2.5 kWh.
    expectSeries(c, "S1 | Absorbed power / configured Pmax [%]", {100.0, 25.0});
    // The recorded -3 kW counts as zero, so it cannot pull the network total below the 20 kWh of
    // S1.
    expectSeries(c, "S2 | Residual energy absorbed [kWh/interval]", {0.0, 0.0});
    expectSeries(c, "S2 | Absorbed power / configured Pmax [%]", {0.0, 0.0});
    expectSeries(c, "NETWORK | Total Sinker absorption [kWh/interval]", {20.0, 2.5});
    expectSeries(c, "NETWORK | Stabilization compensation [EUR/interval]", {8.0, 1.0});
    expectSeries(c, "NETWORK | Cumulative stabilization compensation [EUR]", {8.0, 9.0});
    expectSeries(c, "NETWORK | Consumer Sinker surcharge [EUR/served kWh; 0=no served energy]",
                 {2.0, 0.0});
    expectSeries(c, "NETWORK | Compensation allocated to Consumers [EUR/interval]", {8.0, 0.0});
    expectSeries(c, "NETWORK | Unallocated Sinker compensation [EUR/interval]", {0.0, 1.0});
    expectSeries(c, "NETWORK | Cumulative unallocated compensation [EUR]", {0.0, 1.0});
    expectSeries(c, "C1 | Allocated Sinker compensation [EUR/interval]", {2.0, 0.0});
    expectSeries(c, "C2 | Allocated Sinker compensation [EUR/interval]", {6.0, 0.0});
    expectSeries(c, "C2 | Cumulative allocated Sinker compensation [EUR]", {6.0, 6.0});
    EXPECT_EQ(c[0].hub, 0);
    EXPECT_EQ(findSeries(c, "NETWORK | Total Sinker absorption [kWh/interval]")->hub, -1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(SinkerEconomicsTest, RefusesWithoutResultsAndKeepsTheCatalogue) {
    ASSERT_TRUE(buildSinkerEconomicsSeries());
    const std::size_t built = g_sinkerEconomicsSeries.size();
    // Only the validity flag changes after a successful build, so the size check shows that a
    // refusal leaves the earlier series in place.
    g_resultsValid = false;
    EXPECT_FALSE(buildSinkerEconomicsSeries());
    EXPECT_EQ(g_sinkerEconomicsSeries.size(), built);
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Run a completed simulation before Sinkers Economics graphs."}));
}

TEST_F(SinkerEconomicsTest, NoConfiguredSinkerEmptiesTheCatalogue) {
    ASSERT_TRUE(buildSinkerEconomicsSeries());
    // The traces of S1 and S2 remain, so it is the configured list that decides there are no
    // Sinkers. Unlike the refusal for missing results, this path ends with no series.
    g_hubs[0].sinkers.clear();
    clearDerivedResults(); // the recorded run changed in place
    EXPECT_FALSE(buildSinkerEconomicsSeries());
    EXPECT_TRUE(g_sinkerEconomicsSeries.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{"No Sinkers in the completed simulation."}));
}

TEST_F(SinkerEconomicsTest, WithoutConsumersAllCompensationIsUnallocated) {
    g_hubs[0].consumers.clear();
    // The first two traces are C1 and C2; they go together with the configured Consumers so that
    // neither source still names one.
    g_entityTraces.erase(g_entityTraces.begin(), g_entityTraces.begin() + 2);
    ASSERT_TRUE(buildSinkerEconomicsSeries());
    expectSeries(g_sinkerEconomicsSeries,
                 "NETWORK | Unallocated Sinker compensation [EUR/interval]", {8.0, 1.0});
    EXPECT_EQ(g_sinkerEconomicsSeries.size(), 2 * 6 + 9u);
}

} // namespace
