/*
 * Runs the Provider economics derivation on a small hand-made recorded run and compares the
 * catalogue, the notices and the window state with worked numbers. The global tables are filled
 * first; showProviderEconomicsGraphs then fills g_providerEconomicsSeries, and its argument
 * chooses between deriving only (true) and also opening a window (false).
 * providerEconomicsWindowState reads that same catalogue, so a derivation has to come before it.
 * Derived results are kept between calls, so a test that edits the traces calls
 * clearDerivedResults before asking again.
 */
#include "results/provider_economics.h"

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

// One Provider (offer 0.15 EUR/kWh) in HUB2 over two intervals, the second cut to 0.5 h: it
// sells 10 kW at 0.2 EUR/kWh with 0.5 EUR of compensation, then 4 kW at 0.25 EUR/kWh with
// none, forgoing 1.0 and 0.3 EUR of offer value.
class ProviderEconomicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_timeStep = 1.0;
        g_duration = 1.5;
        g_entityTraces = {
            makeTrace("C1", 0, EntityKinds::Consumer, {1, 1}, 0.3),
            makeTrace("P1", 1, EntityKinds::Provider, {10, 4}, 0.15),
        };
        // The settlement tables run parallel to g_entityTraces: row 0 belongs to C1 and stays
        // empty, row 1 holds P1's two intervals.
        g_providerSoldPower = {{}, {10, 4}};
        g_providerSettlementPrice = {{}, {0.2, 0.25}};
        g_providerUnsoldCompensation = {{}, {0.5, 0.0}};
        g_providerUnsoldValue = {{}, {1.0, 0.3}};
        g_intervals = {makeInterval(0.0, {1, 0}, {0, 0}), makeInterval(1.0, {1, 0}, {0, 0})};
        g_resultsValid = true;
    }
};

TEST_F(ProviderEconomicsTest, EightSeriesPerProviderTheSameOnEveryCall) {
    // Revenue is power times price times hours: 10 * 0.2 * 1 = 2.0, then 4 * 0.25 * 0.5 = 0.5.
    // Receipts add the compensation, giving 2.5 and 0.5, with a running sum of 2.5 and 3.0. The
    // benchmark row equals compensation minus forgone value: 0.5 - 1.0 and 0.0 - 0.3.
    const std::vector<std::pair<std::string, Values>> expected = {
        {"Offered tariff [EUR/kWh]", {0.15, 0.15}},
        {"Settlement tariff [EUR/kWh]", {0.2, 0.25}},
        {"Allocated sales revenue per interval [EUR]", {2.0, 0.5}},
        {"Unsold-offer compensation per interval [EUR]", {0.5, 0.0}},
        {"Total receipts per interval (excl. activation) [EUR]", {2.5, 0.5}},
        {"Foregone offer revenue per interval [EUR]", {1.0, 0.3}},
        {"Receipts minus offer-value benchmark [EUR]", {-0.5, -0.3}},
        {"Cumulative receipts (excl. activation) [EUR]", {2.5, 3.0}},
    };
    std::vector<std::string> labels;
    for (const auto& [title, values] : expected) {
        labels.push_back("P1 | " + title);
    }
    // Repeated calls must replace the catalogue, not append to it, and the window branch must
    // leave the same series in the same order.
    for (bool deriveOnly : {true, true, false}) {
        showProviderEconomicsGraphs(deriveOnly);
        EXPECT_EQ(seriesLabels(g_providerEconomicsSeries), labels);
        for (const auto& [title, values] : expected) {
            expectSeries(g_providerEconomicsSeries, "P1 | " + title, values);
        }
    }
    // HUB indices count from 0, so 1 is HUB2.
    EXPECT_EQ(g_providerEconomicsSeries[0].hub, 1);
    EXPECT_EQ(g_providerEconomicsSeries[0].kind, 8);
    EXPECT_TRUE(notices.empty());
}

TEST_F(ProviderEconomicsTest, WithoutResultsTheCatalogueStays) {
    showProviderEconomicsGraphs(true);
    // Only the flag drops here; the catalogue derived just before is still filled, and the refused
    // request must not empty it.
    g_resultsValid = false;
    showProviderEconomicsGraphs(false);
    EXPECT_EQ(g_providerEconomicsSeries.size(), 8u);
    EXPECT_EQ(notices,
              (std::vector<std::string>{
                  "Run a completed simulation before requesting Provider Economics graphs."}));

    // A run without Providers leaves the catalogue empty.
    g_resultsValid = true;
    g_entityTraces.pop_back();
    clearDerivedResults(); // the recorded run changed in place
    showProviderEconomicsGraphs(true);
    EXPECT_TRUE(g_providerEconomicsSeries.empty());
}

TEST_F(ProviderEconomicsTest, WindowBranchOpensTheInstalledWindowOrSaysWhyNot) {
    int opened = 0;
    // The lambda refers to the local counter, so the opener is taken out again before this test
    // returns.
    installProviderEconomicsWindowOpener([&] { ++opened; });
    showProviderEconomicsGraphs(true);
    EXPECT_EQ(opened, 0);
    showProviderEconomicsGraphs(false);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(notices.empty());

    g_entityTraces.pop_back();
    clearDerivedResults(); // the recorded run changed in place
    showProviderEconomicsGraphs(false);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(notices, std::vector<std::string>{"No Provider traces are available."});

    // Headless, without an opener, the derivation is all that happens.
    installProviderEconomicsWindowOpener(nullptr);
    // P1 goes back to position 1, in line again with row 1 of the settlement tables.
    g_entityTraces.push_back(makeTrace("P1", 1, EntityKinds::Provider, {10, 4}, 0.15));
    clearDerivedResults();
    showProviderEconomicsGraphs(false);
    EXPECT_EQ(g_providerEconomicsSeries.size(), 8u);
}

TEST_F(ProviderEconomicsTest, WindowStateCopiesOnlyTheChosenSeries) {
    showProviderEconomicsGraphs(true);
    // These are the names the selector saw; they must still match the names at the given positions
    // when the state is built.
    const std::vector<std::string> labels = {g_providerEconomicsSeries[1].name,
                                             g_providerEconomicsSeries[6].name};
    const std::unique_ptr<GraphWindowState> state = providerEconomicsWindowState({1, 6}, labels);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->series.size(), 2u);
    EXPECT_EQ(state->series[0].name, "P1 | Settlement tariff [EUR/kWh]");
    EXPECT_EQ(state->series[1].power, (Values{-0.5, -0.3}));
    // The selection counts within the copied series, so catalogue positions 1 and 6 become 0 and
    // 1.
    EXPECT_EQ(state->selected, (std::vector<int>{0, 1}));
    EXPECT_EQ(state->intervalStarts, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(state->timeSpan, 1.5);
    EXPECT_EQ(state->quantity, 0);
    EXPECT_TRUE(state->hubEconomicsFamily);
    EXPECT_FALSE(state->stabilityFamily || state->externalSalesFamily ||
                 state->lineEconomicsFamily || state->topologyFamily);

    // A catalogue that changed under the selector, a position past its end, or results that
    // are gone give no window.
    EXPECT_EQ(providerEconomicsWindowState({1, 6}, {labels[1], labels[0]}), nullptr);
    // With eight series, position 7 is the last and 8 is just past it.
    EXPECT_EQ(providerEconomicsWindowState({8}, {labels[0]}), nullptr);
    EXPECT_EQ(providerEconomicsWindowState({-1}, {labels[0]}), nullptr);
    g_resultsValid = false;
    EXPECT_EQ(providerEconomicsWindowState({1, 6}, labels), nullptr);
}

} // namespace
