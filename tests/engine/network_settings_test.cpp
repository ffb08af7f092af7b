/*
 * Checks the setters for the HUB count, market settlement and report options. A refused or
 * unchanged value must leave the configuration and the results alone, while an accepted change
 * marks the project as unsaved. The HUB count and the settlement also discard the results of the
 * last run; the report options do not.
 */
#include "engine/configuration_state.h"
#include "engine/network_settings.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/engine_fixture.h"

#include <limits>

namespace {

class NetworkSettingsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Stands in for a completed run, so that a setter that discards results has something to
        // clear.
        g_intervals.resize(1);
        g_resultsValid = true;
        g_configValidated = true;
    }

    bool resultsKept() const {
        return g_resultsValid && g_configValidated && !g_unsavedChanges && g_intervals.size() == 1;
    }
};

TEST_F(NetworkSettingsTest, HubCountOutsideOneToThirtyTwoOrUnchangedKeepsEverything) {
    const ConfigurationAggregate before = g_configuration;
    EXPECT_FALSE(ezuSetHubCount(0));
    EXPECT_FALSE(ezuSetHubCount(33));
    // The current count is 2, so this succeeds without counting as a change.
    EXPECT_TRUE(ezuSetHubCount(2));
    EXPECT_TRUE(g_configuration == before);
    EXPECT_TRUE(resultsKept());
    EXPECT_TRUE(notices.empty());
}

TEST_F(NetworkSettingsTest, FewerHubsDropWhatReferredToTheRemovedOnes) {
    ASSERT_TRUE(ezuSetHubCount(3));
    g_deratingWindows = {DeratingWindow{0, 0, 1, 0.5}, DeratingWindow{2, 0, 1, 0.5}};
    g_performanceEvents = {PerformanceEvent{2, 4, 0, {}, true},
                           PerformanceEvent{0, 4, 0, {}, true}};
    // Each of these lines touches HUB index 2 at a different end, so both ends have to be checked
    // when that HUB goes.
    g_lines.push_back(LineRecord{2, 0, 1, 1, 1, 1, 1, true});
    g_lines.push_back(LineRecord{1, 2, 1, 1, 1, 1, 1, true});

    ASSERT_TRUE(ezuSetHubCount(3)) << "the same count changes nothing";
    EXPECT_EQ(g_performanceEvents.size(), 2u);

    ASSERT_TRUE(ezuSetHubCount(1));
    EXPECT_EQ(ezuHubCount(), 1);
    EXPECT_EQ(g_externalProviders.size(), 1u);
    EXPECT_TRUE(g_hubs[0] == defaultConfiguration().hubs[0]);
    // With one HUB left no line can remain, which also removes the default line between the first
    // two HUBs.
    EXPECT_TRUE(g_lines.empty());
    EXPECT_EQ(g_deratingWindows, (std::vector<DeratingWindow>{DeratingWindow{0, 0, 1, 0.5}}));
    EXPECT_EQ(g_performanceEvents,
              (std::vector<PerformanceEvent>{PerformanceEvent{0, 4, 0, {}, true}}));
    EXPECT_FALSE(g_resultsValid);
    EXPECT_FALSE(g_configValidated);
    EXPECT_TRUE(g_unsavedChanges);
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(notices.empty()) << "a new HUB count posts no message";
}

TEST_F(NetworkSettingsTest, MoreHubsAddEmptyOnesWithDisabledExternalProviders) {
    // This event refers to HUB index 1, which survives the growth to three, so it must be kept.
    g_performanceEvents = {PerformanceEvent{1, 4, 0, {}, true}};
    ASSERT_TRUE(ezuSetHubCount(3));
    ASSERT_EQ(ezuHubCount(), 3);
    EXPECT_TRUE(g_hubs[2] == HubRecord{});
    EXPECT_EQ(ezuExternalProvider(2), ExternalProviderRecord{});
    EXPECT_EQ(g_lines, defaultConfiguration().lines);
    EXPECT_EQ(g_performanceEvents.size(), 1u);
    EXPECT_FALSE(g_resultsValid);
}

// The percentage must lie between 0 and 100 and the tariff must be finite and not negative. NaN
// needs its own case, because every ordered comparison with it is false and a plain range test
// could let it through.
TEST_F(NetworkSettingsTest, MarketSettlementIsCheckedByItsOwnRanges) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const MarketSettlement refused[] = {
        {true, true, 100.5, 0.0},
        {true, true, -0.5, 0.0},
        {true, true, kNaN, 0.0},
        {true, true, 50.0, -0.01},
        {true, true, 50.0, std::numeric_limits<double>::infinity()},
    };
    for (const MarketSettlement& settings : refused) {
        EXPECT_FALSE(ezuSetMarketSettlement(settings)) << settings.compensationPercent;
    }
    // A refused record is refused as a whole: its two flags were true, yet the stored ones are
    // still false.
    EXPECT_EQ(ezuMarketSettlement(), (MarketSettlement{false, false, 20.0, 0.0}));
    EXPECT_TRUE(resultsKept());

    const MarketSettlement accepted{true, false, 100.0, 0.002};
    ASSERT_TRUE(ezuSetMarketSettlement(accepted));
    EXPECT_EQ(ezuMarketSettlement(), accepted);
    EXPECT_EQ(g_transmissionTariff, 0.002);
    EXPECT_FALSE(g_resultsValid);
    EXPECT_TRUE(g_unsavedChanges);
}

// Each mask has four bits, so 15 is the largest value and 0 selects nothing. The options change
// the saved project but no computed value, which is why the interval and the valid flag survive.
TEST_F(NetworkSettingsTest, ReportOptionsKeepTheResultsAndRefuseMasksAboveFifteen) {
    EXPECT_FALSE(ezuSetReportOptions(16, 0));
    EXPECT_FALSE(ezuSetReportOptions(0, 16));
    EXPECT_EQ(ezuReportOptions().power, 15u);
    EXPECT_TRUE(resultsKept());

    ASSERT_TRUE(ezuSetReportOptions(3, 0));
    const auto [power, economics] = ezuReportOptions();
    EXPECT_EQ(power, 3u);
    EXPECT_EQ(economics, 0u);
    EXPECT_TRUE(g_unsavedChanges);
    EXPECT_TRUE(g_resultsValid);
    EXPECT_EQ(g_intervals.size(), 1u);
}

} // namespace
