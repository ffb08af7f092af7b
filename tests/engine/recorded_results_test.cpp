/*
 * Checks the tables a run records into: how the entity list is ordered, how a reset shapes the
 * tables, how an unfinished interval is rolled back and how invalidation clears everything. The
 * tables are globals, so tests that append first call the reset, which creates the rows that the
 * append helper then extends. The helper can leave out the interval record, and this is what
 * distinguishes an abandoned interval from a finished one.
 */
#include "engine/recorded_results.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "support/engine_fixture.h"

namespace {

using RecordedResultsTest = EngineFixture;

std::vector<std::string> names(const std::vector<EntityTrace>& traces) {
    std::vector<std::string> result;
    for (const EntityTrace& trace : traces) {
        result.push_back(trace.name);
    }
    return result;
}

// Appends one interval's values to every series, as the run does.
void appendInterval(bool withRecord) {
    for (EntityTrace& trace : g_entityTraces) {
        trace.power.push_back(1.0);
        // Only storage entities get a state-of-charge value; the length check below relies on the
        // others keeping an empty series.
        if (trace.kind == EntityKinds::BStorage) {
            trace.soc.push_back(50.0);
        }
    }
    for (auto* table : {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
                        &g_providerUnsoldCompensation, &g_providerUnsoldValue,
                        &g_consumerSettlementPrice}) {
        for (auto& row : *table) {
            row.push_back(2.0);
        }
    }
    // Battery tables are nested one level deeper than the provider and consumer tables: hub, then
    // battery, then one value per interval.
    for (auto* table : {&g_batterySellingOffer, &g_batteryChargingExpenditure,
                        &g_batteryDischargeCostBasis, &g_batteryDischargeRevenue,
                        &g_batteryInventoryValue, &g_batteryChargedEnergy,
                        &g_batteryDischargedEnergy}) {
        for (auto& hub : *table) {
            for (auto& battery : hub) {
                battery.push_back(3.0);
            }
        }
    }
    g_procurementFundingBalance.push_back(4.0);
    // Totals accumulate in place instead of growing, so undoing an interval means restoring the
    // earlier number, not shortening a series.
    for (HubRunTotals& totals : g_hubTotals) {
        totals.generatedEnergy += 10.0;
    }
    if (withRecord) {
        g_intervals.push_back(IntervalRecord{});
    }
}

// Reads one provider table, one consumer table and one battery table as samples of their groups,
// along with the records, funding balance and entity traces. A change that affects a single other
// table needs its own check here.
void expectAllSeriesHaveLength(std::size_t n) {
    EXPECT_EQ(g_intervals.size(), n);
    EXPECT_EQ(g_procurementFundingBalance.size(), n);
    for (const EntityTrace& trace : g_entityTraces) {
        EXPECT_EQ(trace.power.size(), n) << trace.name;
        EXPECT_EQ(trace.soc.size(), trace.kind == EntityKinds::BStorage ? n : 0u) << trace.name;
    }
    for (const auto& row : g_providerSoldPower) {
        EXPECT_EQ(row.size(), n);
    }
    for (const auto& row : g_consumerSettlementPrice) {
        EXPECT_EQ(row.size(), n);
    }
    for (const auto& hub : g_batteryDischargedEnergy) {
        for (const auto& battery : hub) {
            EXPECT_EQ(battery.size(), n);
        }
    }
}

// The order is provider, consumer, battery, then external provider, hub by hub, so index 3 is the
// first hub's external provider and index 4 already belongs to the second hub. Rows matched to
// entities by index depend on this order.
TEST_F(RecordedResultsTest, EntityListFollowsEachHubWithItsExternalProvider) {
    g_externalProviders[0].enabled = true;
    g_externalProviders[0].tariff = 0.3;
    g_externalProviders[1].enabled = true;
    const auto traces = buildEntityList(g_configuration);
    EXPECT_EQ(names(traces),
              (std::vector<std::string>{"HUB1_Prov1", "HUB1_Cons1", "HUB1_Bat1", "HUB1_External",
                                        "HUB2_Prov1", "HUB2_Cons1", "HUB2_Bat1",
                                        "HUB2_External"}));
    EXPECT_EQ(traces[3].kind, EntityKinds::ExternalProvider);
    EXPECT_EQ(traces[3].hub, 0);
    EXPECT_EQ(traces[3].tariff, 0.3);
    EXPECT_EQ(traces[4].tariff, 0.13);
}

// Enabling only the second hub's external provider gives seven entries instead of eight, with no
// placeholder for the first hub.
TEST_F(RecordedResultsTest, DisabledExternalProviderHasNoEntry) {
    g_externalProviders[1].enabled = true;
    EXPECT_EQ(names(buildEntityList(g_configuration)),
              (std::vector<std::string>{"HUB1_Prov1", "HUB1_Cons1", "HUB1_Bat1", "HUB2_Prov1",
                                        "HUB2_Cons1", "HUB2_Bat1", "HUB2_External"}));
}

// Uneven hubs tell the table shapes apart. The first hub has a provider, a consumer and two
// batteries, the second a provider and a consumer, which makes 4 + 2 = 6 entities. Provider and
// consumer tables get a row for every entity, whatever its kind, while battery tables get one
// entry per hub, even for a hub without batteries.
TEST_F(RecordedResultsTest, RunResetShapesEveryTable) {
    g_hubs[1].bStorage.clear();
    g_hubs[0].bStorage.push_back(g_hubs[0].bStorage[0]);
    resetRecordedResultsForRun(g_configuration);
    EXPECT_EQ(g_entityTraces.size(), 6u);
    EXPECT_EQ(g_providerOfferedPower.size(), 6u);
    EXPECT_EQ(g_consumerSettlementPrice.size(), 6u);
    EXPECT_EQ(g_hubTotals.size(), 2u);
    // Stops the test here on a wrong size, because the next lines index both hubs.
    ASSERT_EQ(g_batteryInventoryValue.size(), 2u);
    EXPECT_EQ(g_batteryInventoryValue[0].size(), 2u);
    EXPECT_TRUE(g_batteryInventoryValue[1].empty());
}

TEST_F(RecordedResultsTest, AbandonedIntervalLeavesNoTrace) {
    resetRecordedResultsForRun(g_configuration);
    for (int i = 0; i < 2; ++i) {
        // The checkpoint must exist before anything is appended, and it takes effect when it goes
        // out of scope at the end of the iteration. Since the interval record was added by then,
        // the values stay.
        RunCheckpoint checkpoint;
        appendInterval(true);
    }
    {
        RunCheckpoint checkpoint;
        appendInterval(false); // stopped before its record was appended
    }
    // Three intervals were appended but only two have a record, so the third one's values must be
    // gone from the series. The totals must be back at 2 x 10 = 20, not 30.
    expectAllSeriesHaveLength(2);
    EXPECT_EQ(g_hubTotals[0].generatedEnergy, 20.0);
    EXPECT_EQ(g_hubTotals[1].generatedEnergy, 20.0);
}

// Each flag is first set to the opposite of what is expected afterwards, and the log gets an
// entry, so the checks can't pass on leftover defaults.
TEST_F(RecordedResultsTest, InvalidateResultsEmptiesEveryTable) {
    resetRecordedResultsForRun(g_configuration);
    appendInterval(true);
    g_eventLog.push_back("t=0.000 h | INFO | x");
    g_resultsValid = true;
    g_configValidated = true;
    g_unsavedChanges = false;

    invalidateResults();

    EXPECT_FALSE(g_resultsValid);
    EXPECT_FALSE(g_configValidated);
    EXPECT_TRUE(g_unsavedChanges);
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(g_hubTotals.empty());
    EXPECT_TRUE(g_entityTraces.empty());
    // Checks the outer tables, so clearing only the values inside the rows made by the reset would
    // not be enough.
    for (auto* table : {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
                        &g_providerUnsoldCompensation, &g_providerUnsoldValue,
                        &g_consumerSettlementPrice}) {
        EXPECT_TRUE(table->empty());
    }
    for (auto* table : {&g_batterySellingOffer, &g_batteryChargingExpenditure,
                        &g_batteryDischargeCostBasis, &g_batteryDischargeRevenue,
                        &g_batteryInventoryValue, &g_batteryChargedEnergy,
                        &g_batteryDischargedEnergy}) {
        EXPECT_TRUE(table->empty());
    }
    EXPECT_TRUE(g_procurementFundingBalance.empty());
    EXPECT_TRUE(g_eventLog.empty());
}

} // namespace
