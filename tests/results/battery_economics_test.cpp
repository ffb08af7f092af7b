/*
 * Checks the series that describe what a battery paid, earned and still holds in each interval of
 * a recorded run. The fixture writes one battery's accounts into the g_battery tables and its
 * power and state of charge into a trace; buildBatteryEconomicsSeries() combines them into
 * g_batteryEconomicsSeries. Tests that edit the records after a build call clearDerivedResults()
 * before building again. Refusals are told apart by the notices and by what is left in the
 * catalogue.
 */
#include "results/battery_economics.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

#include <limits>
#include <string>
#include <vector>

namespace {

// Expected where a unit price has no energy to divide by. NaN is unequal to itself, so such series
// are compared through the expect helpers and not with EXPECT_EQ on the values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One HUB over two intervals with a 10 kWh battery B1. First it charges 4 kWh for 0.8 EUR and
// ends half full holding 1 EUR of inventory; then it discharges 5 kWh for 1.5 EUR against a
// cost basis of 1 EUR and ends empty.
class BatteryEconomicsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(1);
        g_timeStep = 1.0;
        g_duration = 2.0;
        ResourceRecord battery = makeResource("B1");
        battery.capacity = 10.0;
        g_hubs[0].bStorage = {battery};
        // Negative power charges and positive power discharges. The last list is the state of
        // charge in percent at the end of each interval.
        g_entityTraces = {makeTrace("B1", 0, EntityKinds::BStorage, {-4, 5}, 0.0, {50, 0})};
        // This table and those below are indexed by HUB, battery and interval, with batteries in
        // the order of bStorage.
        g_batterySellingOffer = {{{0.25, 0.0}}};
        g_batteryChargingExpenditure = {{{0.8, 0.0}}};
        g_batteryDischargeCostBasis = {{{0.0, 1.0}}};
        g_batteryDischargeRevenue = {{{0.0, 1.5}}};
        g_batteryInventoryValue = {{{1.0, 0.0}}};
        g_batteryChargedEnergy = {{{4.0, 0.0}}};
        g_batteryDischargedEnergy = {{{0.0, 5.0}}};
        g_intervals = {makeInterval(0.0, {0}, {0}), makeInterval(1.0, {0}, {0})};
        g_resultsValid = true;
    }

    // Adds a second battery to the HUB with accounts of `length` values each.
    void addSecondBattery(const std::string& id, std::size_t length) {
        // Adds the resource and its accounts but no trace. A length other than the two recorded
        // intervals makes the history incomplete.
        ResourceRecord battery = makeResource(id);
        battery.capacity = 10.0;
        g_hubs[0].bStorage.push_back(battery);
        for (BatterySeriesTable* table :
             {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
              &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
              &g_batteryDischargedEnergy}) {
            (*table)[0].push_back(Values(length, 1.0));
        }
    }
};

TEST_F(BatteryEconomicsTest, FourteenSeriesWithUndefinedUnitPrices) {
    ASSERT_TRUE(buildBatteryEconomicsSeries());
    // Unit prices are quotients: 1.5 EUR / 5 kWh = 0.3 on discharge and 0.8 / 4 = 0.2 on charging.
    // The stored cost divides 1 EUR by the energy held, 50 % of 10 kWh, which gives 0.2. The
    // realized gain is 1.5 - 1.0 = 0.5. Where the energy is 0 the quotient is NaN, while sums stay
    // 0.
    const std::vector<std::pair<std::string, Values>> expected = {
        {"End-of-interval selling offer [EUR/kWh]", {0.25, 0.0}},
        {"Discharge transaction tariff [EUR/kWh]", {kNaN, 0.3}},
        {"Average stored acquisition cost [EUR/kWh]", {0.2, kNaN}},
        {"Charging transaction unit price [EUR/kWh]", {0.2, kNaN}},
        {"Charging expenditure [EUR/interval]", {0.8, 0.0}},
        {"Discharge sales revenue [EUR/interval]", {0.0, 1.5}},
        {"Cumulative charging expenditure [EUR]", {0.8, 0.8}},
        {"Cumulative sales revenue [EUR]", {0.0, 1.5}},
        {"Realized gross trading gain/loss [EUR/interval]", {0.0, 0.5}},
        {"Cumulative gross trading gain/loss [EUR]", {0.0, 0.5}},
        {"Remaining stored-energy inventory value [EUR]", {1.0, 0.0}},
        {"State of charge [%]", {50.0, 0.0}},
        {"Energy charged [kWh/interval]", {4.0, 0.0}},
        {"Energy delivered on discharge [kWh/interval]", {0.0, 5.0}},
    };
    expectCatalogue(g_batteryEconomicsSeries, "B1 | ", expected);
    EXPECT_EQ(g_batteryEconomicsSeries[0].hub, 0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(BatteryEconomicsTest, BatteryWithoutEntryHasNoStateOfCharge) {
    addSecondBattery("B2", 2);
    ASSERT_TRUE(buildBatteryEconomicsSeries());
    EXPECT_EQ(g_batteryEconomicsSeries.size(), 28u);
    expectSeries(g_batteryEconomicsSeries, "B2 | State of charge [%]", {0.0, 0.0});
    // A state of charge of 0 means no stored energy, so the average is undefined although the
    // inventory account holds 1 EUR.
    expectSeries(g_batteryEconomicsSeries, "B2 | Average stored acquisition cost [EUR/kWh]",
                 {kNaN, kNaN});
    // Needs only the accounts, 1 EUR over 1 kWh, and so does not depend on the missing trace.
    expectSeries(g_batteryEconomicsSeries, "B2 | Charging transaction unit price [EUR/kWh]",
                 {1.0, 1.0});
}

TEST_F(BatteryEconomicsTest, Refusals) {
    ASSERT_TRUE(buildBatteryEconomicsSeries());

    g_resultsValid = false;
    EXPECT_FALSE(buildBatteryEconomicsSeries());
    EXPECT_EQ(g_batteryEconomicsSeries.size(), 14u); // left as it was
    g_resultsValid = true;

    // The accounts of a later battery are short: the batteries before it stay registered.
    addSecondBattery("B2", 1);
    // Has to follow an edit of the records, so that the next build reads them afresh and does not
    // rely on what was derived before.
    clearDerivedResults(); // the recorded run changed in place
    EXPECT_FALSE(buildBatteryEconomicsSeries());
    EXPECT_EQ(g_batteryEconomicsSeries.size(), 14u);

    // A battery that has no accounts at all is incomplete as well.
    g_batterySellingOffer[0].pop_back();
    clearDerivedResults();
    EXPECT_FALSE(buildBatteryEconomicsSeries());

    // Without batteries the catalogue ends up empty, unlike the refusal for missing results.
    g_hubs[0].bStorage.clear();
    clearDerivedResults();
    EXPECT_FALSE(buildBatteryEconomicsSeries());
    EXPECT_TRUE(g_batteryEconomicsSeries.empty());
    // Notices accumulate over the four refusals in call order; the successful first build adds
    // none.
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Run a completed simulation before B_Storage Economics graphs.",
                           "Incomplete battery transaction history; rerun simulation.",
                           "Incomplete battery transaction history; rerun simulation.",
                           "No B_Storage resources in the completed simulation."}));
}

} // namespace
