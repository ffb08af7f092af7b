/*
 * Builds a small hand-computed market in the engine's global result tables and compares the rows
 * of buildEconomicBalanceAudit with it. SetUp writes the market, addBattery optionally extends it,
 * and some tests then alter a global before building the audit. Rows are addressed by position:
 * seven per interval, or eight once a battery adds its own. The builder takes no arguments, so the
 * globals must agree with one another before the call; otherwise the result is empty.
 */
#include "results/economic_balance_audit.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

struct ExpectedRow {
    std::string account;
    double recorded;
    double expected;
    bool assessed;
};

// Compares consecutive rows from index first and ignores what follows, so callers check the total
// count themselves. The ASSERT leaves only this helper, before an index can run past the end; the
// calling test carries on.
void expectRows(const std::vector<EconomicAuditRow>& rows, std::size_t first, double time,
                const std::vector<ExpectedRow>& expected) {
    ASSERT_GE(rows.size(), first + expected.size());
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const EconomicAuditRow& row = rows[first + r];
        const ExpectedRow& want = expected[r];
        EXPECT_EQ(row.time, time) << want.account;
        EXPECT_EQ(row.account, want.account);
        EXPECT_NEAR(row.recorded, want.recorded, 1e-12) << want.account;
        EXPECT_NEAR(row.expected, want.expected, 1e-12) << want.account;
        EXPECT_NEAR(row.difference, want.recorded - want.expected, 1e-12) << want.account;
        EXPECT_EQ(row.assessed, want.assessed) << want.account;
    }
}

// One HUB over two 1 h intervals. Consumer C1 (reference 0.3 EUR/kWh, link 0.9, 2 km) is fully
// served 10 kW in the first interval and not at all in the second, at an attributed price of
// 0.25 EUR/kWh: 9 kWh at its terminal cost 2.25 EUR, plus 0.9 EUR Provider compensation, 0.4
// EUR Sinker remuneration (S1 absorbs 4 kW at 0.1 EUR/kWh) and 0.2 EUR for its 2 km link at
// 0.01 EUR/(kWh*km): a bill of 3.75 EUR. Provider P1 sold 9 kW at 0.25 EUR/kWh and is owed
// 0.9, then 0.5 EUR of unsold-offer compensation; the External Provider sells 2 kW at 0.3
// EUR/kWh in the first interval. The funding balance is 0.1, then -0.2 EUR.
class EconomicBalanceAuditTest : public EngineFixture {
protected:
    // Entity tables run parallel to g_entityTraces: P1 is entry 0, C1 entry 1, S1 entry 2 and the
    // External Provider added here entry 3. An entity without data in a table still needs an empty
    // entry there.
    void SetUp() override {
        EngineFixture::SetUp();
        installOneHubMarket();
        g_entityTraces.push_back(
            makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {2, 0}, 0.3));
        g_providerOfferedPower = {{14, 10}, {}, {}, {}};
        g_providerSoldPower = {{9, 0}, {}, {}, {}};
        g_providerSettlementPrice = {{0.25, 0.25}, {}, {}, {}};
        g_providerUnsoldCompensation.push_back({});
        g_consumerSettlementPrice.push_back({});
        // Battery tables are nested by HUB, battery and interval; the one HUB needs its entry even
        // with no battery.
        for (BatterySeriesTable* table :
             {&g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
              &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batterySellingOffer}) {
            table->assign(1, {});
        }
        g_procurementFundingBalance = {0.1, -0.2};
    }

    // Battery B1 (10 kWh at 50 %, 0.2 EUR/kWh, link 0.9, 5 % markup) charges for 1 EUR, then
    // sells stock of 0.5 EUR cost basis for 0.7 EUR.
    double addBattery() {
        ResourceRecord battery = makeResource("B1", 0.2, 0.9);
        battery.capacity = 10.0;
        battery.initialSoc = 50.0;
        battery.sellProfit = 5.0;
        g_hubs[0].bStorage = {battery};
        g_entityTraces.push_back(makeTrace("B1", 0, EntityKinds::BStorage, {-5, 3}, 0.0, {90, 60}));
        for (EntitySeriesTable* table :
             {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
              &g_providerUnsoldCompensation}) {
            table->push_back({});
        }
        // Opening stock is 50 % of 10 kWh, so 5 kWh at 0.2 * 0.9 EUR/kWh, divided by the 1.05
        // markup: about 0.857 EUR. The inventory is then about 1.857 EUR after charging and 1.357
        // EUR after the sale.
        const double opening = 5.0 * 0.2 * 0.9 / 1.05;
        g_batteryChargingExpenditure = {{{1.0, 0.0}}};
        g_batteryDischargeCostBasis = {{{0.0, 0.5}}};
        g_batteryDischargeRevenue = {{{0.0, 0.7}}};
        g_batteryInventoryValue = {{{opening + 1.0, opening + 0.5}}};
        g_batterySellingOffer = {{{0.2, 0.2}}};
        return opening;
    }
};

TEST_F(EconomicBalanceAuditTest, SevenRowsPerIntervalWithoutBatteries) {
    const std::vector<EconomicAuditRow> rows = buildEconomicBalanceAudit();
    ASSERT_EQ(rows.size(), 14u);
    // The funding reconciliation sets the 2.25 EUR energy payment against 0.6 of External
    // purchases, 2.25 of Provider sales and the 0.1 balance, together 2.95. Its difference of -0.7
    // is reported in an assessed row, not dropped.
    expectRows(rows, 0, 0.0,
               {
                   {"Consumer bill components", 3.75, 0.9 + 2.25 + 0.4 + 0.2, true},
                   {"Provider compensation allocation", 0.9, 0.9, true},
                   {"Sinker compensation allocation", 0.4, 0.4, true},
                   {"Transmission charge allocation", 0.2, 0.2, true},
                   {"Procurement funding balance (signed, informational)", 0.1, 0.0, false},
                   {"Procurement funding reconciliation", 2.25, 0.6 + 2.25 + 0.1, true},
                   {"Unallocated compensation and transmission (informational)", 1.5, 1.5, false},
               });
    // Nothing served: nothing is expected to be passed on, the compensation stays unallocated.
    expectRows(rows, 7, 1.0,
               {
                   {"Consumer bill components", 0.0, 0.0, true},
                   {"Provider compensation allocation", 0.0, 0.0, true},
                   {"Sinker compensation allocation", 0.0, 0.0, true},
                   {"Transmission charge allocation", 0.0, 0.0, true},
                   {"Procurement funding balance (signed, informational)", -0.2, 0.0, false},
                   {"Procurement funding reconciliation", 0.0, -0.2, true},
                   {"Unallocated compensation and transmission (informational)", 0.5, 0.0, false},
               });
}

TEST_F(EconomicBalanceAuditTest, EachBatteryAddsItsInventoryRowFirst) {
    // With eight rows per interval the reconciliation sits at offset 6, hence indices 6 and 14.
    // Charging spend of 1 EUR joins the recorded side; discharge revenue of 0.7 EUR joins the
    // expected side, where the balance of -0.2 leaves 0.5.
    const double opening = addBattery();
    const std::vector<EconomicAuditRow> rows = buildEconomicBalanceAudit();
    ASSERT_EQ(rows.size(), 16u);
    expectRows(rows, 0, 0.0,
               {{"Battery inventory / HUB 1 / B1", opening + 1.0, opening + 1.0, true}});
    expectRows(rows, 6, 0.0,
               {{"Procurement funding reconciliation", 2.25 + 1.0, 0.6 + 2.25 + 0.1, true}});
    expectRows(rows, 8, 1.0,
               {{"Battery inventory / HUB 1 / B1", opening + 0.5, opening + 0.5, true}});
    expectRows(rows, 14, 1.0, {{"Procurement funding reconciliation", 0.0, 0.7 - 0.2, true}});
}

TEST_F(EconomicBalanceAuditTest, AnOpeningValueBelowTheMarkupFloorDividesBy1e9) {
    addBattery();
    // A markup of -100 % would make the divisor 0, so the audit uses 1e-9. The opening value
    // becomes 9e8 EUR, where neighbouring doubles lie about 1e-7 apart, hence the wider tolerance
    // below.
    g_hubs[0].bStorage[0].sellProfit = -100.0;
    const double opening = 5.0 * 0.2 * 0.9 / 1e-9;
    const std::vector<EconomicAuditRow> rows = buildEconomicBalanceAudit();
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_NEAR(rows[0].expected, opening + 1.0, 1e-3);
}

TEST_F(EconomicBalanceAuditTest, ARunWithoutConsumersStillReconcilesTheFunding) {
    addBattery();
    // Entry 1 is C1. Its trace and its entries in the Provider tables must go together, or the
    // later entities would read each other's series.
    g_entityTraces.erase(g_entityTraces.begin() + 1);
    for (EntitySeriesTable* table : {&g_providerOfferedPower, &g_providerSoldPower,
                                     &g_providerSettlementPrice, &g_providerUnsoldCompensation}) {
        table->erase(table->begin() + 1);
    }
    g_hubs[0].consumers.clear();
    const std::vector<EconomicAuditRow> rows = buildEconomicBalanceAudit();
    ASSERT_EQ(rows.size(), 16u);
    // The bill row and the three allocation rows remain, at zero. In the reconciliation the
    // recorded side keeps just the 1 EUR of battery charging.
    for (std::size_t r : {1u, 2u, 3u, 4u}) {
        EXPECT_EQ(rows[r].recorded, 0.0) << rows[r].account;
        EXPECT_EQ(rows[r].expected, 0.0) << rows[r].account;
    }
    expectRows(rows, 6, 0.0, {{"Procurement funding reconciliation", 1.0, 0.6 + 2.25 + 0.1, true}});
    EXPECT_TRUE(notices.empty());
}

TEST_F(EconomicBalanceAuditTest, AnyGapEmptiesTheWholeAudit) {
    // Entry 2 is the Sinker and entry 3 the External Provider. With a single HUB, hub index 1 is
    // out of range, and a duration of 1 h ends where the second interval starts.
    const std::vector<std::pair<std::string, std::function<void()>>> faults = {
        {"results invalid", [] { g_resultsValid = false; }},
        {"no interval", [] { g_intervals.clear(); }},
        {"Provider table short of an entry", [] { g_providerSoldPower.pop_back(); }},
        {"Provider series short", [] { g_providerSettlementPrice[0].pop_back(); }},
        {"Provider value not finite", [] { g_providerUnsoldCompensation[0][1] = NAN; }},
        {"entry of no HUB", [] { g_entityTraces[2].hub = 1; }},
        {"power series short", [] { g_entityTraces[3].power.pop_back(); }},
        {"demand missing", [] { g_intervals[1].demand.clear(); }},
        {"battery table of no HUB", [] { g_batteryInventoryValue.clear(); }},
        {"battery missing from a table", [] { g_hubs[0].bStorage.push_back(makeResource("B1")); }},
        {"funding balance short", [] { g_procurementFundingBalance.pop_back(); }},
        {"interval past the duration", [] { g_duration = 1.0; }},
        {"Sinker of no configured id", [] { g_entityTraces[2].name = "S9"; }},
        {"non-finite tariff", [] { g_entityTraces[3].tariff = INFINITY; }},
    };
    for (const auto& [name, fault] : faults) {
        // Rebuilds the globals so that the previous fault does not carry over. The 14-row check
        // shows that the audit was complete beforehand, so the empty result comes from the new
        // fault alone.
        SetUp();
        ASSERT_EQ(buildEconomicBalanceAudit().size(), 14u) << name;
        fault();
        EXPECT_TRUE(buildEconomicBalanceAudit().empty()) << name;
    }
}

} // namespace
