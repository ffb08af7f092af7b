#include "results/energy_balance_audit.h"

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

// Two HUBs joined by a line of efficiency 0.95 over two 1 h intervals, every energy booked so
// that both HUBs balance.
// HUB1: the Providers deliver 30 kW; battery B1 (100 kWh, 50 %, link 0.9) gives 9 kW to the HUB,
// which costs it 10 kWh of stock; Consumer C1 behind a 0.8 link draws 29 kW; 10 kW go to HUB2.
// HUB2: 9.5 kW arrive, the External Provider sells 5 kW, Sinker S2 (link 0.8) absorbs 4 kW,
// Consumer C2 asks for 12 kW and gets 9.5.
// In the second interval B1 charges 10 kW from the HUB (+9 kWh stock), the line is idle.
class EnergyBalanceAuditTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_timeStep = 1.0;
        g_duration = 2.0;
        ResourceRecord battery = makeResource("B1", 0.0, 0.9);
        battery.capacity = 100.0;
        battery.initialSoc = 50.0;
        g_hubs[0].providers = {makeResource("P1")};
        g_hubs[0].consumers = {makeResource("C1", 0.0, 0.8)};
        g_hubs[0].bStorage = {battery};
        g_hubs[1].consumers = {makeResource("C2")};
        g_hubs[1].sinkers = {makeResource("S2", 0.0, 0.8)};
        g_lines = {makeLine(0, 1, 5.0, 0.95, 0.95)};
        g_entityTraces = {
            makeTrace("P1", 0, EntityKinds::Provider, {30, 20}),
            makeTrace("C1", 0, EntityKinds::Consumer, {29, 10}),
            makeTrace("B1", 0, EntityKinds::BStorage, {9, -10}, 0.0, {40, 49}),
            makeTrace("C2", 1, EntityKinds::Consumer, {12, 5}),
            makeTrace("S2", 1, EntityKinds::Sinker, {4, 0}),
            makeTrace("HUB2_External", 1, EntityKinds::ExternalProvider, {5, 5}),
        };
        // Second interval: HUB1 20 kW in, 10 kW to the battery, C1 gets 10 kW of which 8
        // arrive; HUB2 5 kW External for C2.
        g_intervals = {makeInterval(0.0, {29, 12}, {0, 2.5}, {10}, {0}),
                       makeInterval(1.0, {10, 5}, {0, 0}, {0}, {0})};
        g_intervals[0].providerPower = {30, 0};
        g_intervals[1].providerPower = {20, 0};
        g_intervals[0].storedEnergy = {40, 0};
        g_intervals[1].storedEnergy = {49, 0};
        for (IntervalRecord& interval : g_intervals) {
            interval.residualSurplus = {0, 0};
        }
        g_resultsValid = true;
    }
};

TEST_F(EnergyBalanceAuditTest, AConservingRunClosesAtEveryHubAndInterval) {
    const std::vector<EnergyAuditRow> rows = buildEnergyBalanceAudit();
    ASSERT_EQ(rows.size(), 4u);
    const double times[] = {0, 0, 1, 1};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].time, times[r]);
        EXPECT_EQ(rows[r].hub, static_cast<int>(r % 2));
        EXPECT_NEAR(rows[r].balanceResidual, 0.0, 1e-12) << r;
        EXPECT_NEAR(rows[r].peakBatteryResidual, 0.0, 1e-12) << r;
    }
}

TEST_F(EnergyBalanceAuditTest, RowFieldsOfALossyLineAConsumerLinkASinkerAndABattery) {
    const std::vector<EnergyAuditRow> rows = buildEnergyBalanceAudit();
    ASSERT_EQ(rows.size(), 4u);
    const EnergyAuditRow& a = rows[0];
    EXPECT_DOUBLE_EQ(a.supply, 30.0);
    EXPECT_DOUBLE_EQ(a.consumerLoss, 0.2 * 29);
    EXPECT_DOUBLE_EQ(a.servedTerminal, 29 - 0.2 * 29);
    EXPECT_DOUBLE_EQ(a.storageChange, -10.0);
    EXPECT_NEAR(a.storageLoss, 1.0, 1e-12); // u / 9 while discharging
    EXPECT_DOUBLE_EQ(a.exports, 10.0);
    EXPECT_DOUBLE_EQ(a.imports, 0.0);
    EXPECT_DOUBLE_EQ(a.lineLoss, 0.5);
    ASSERT_EQ(a.batteryResiduals.size(), 1u);
    EXPECT_NEAR(a.batteryResiduals[0], 0.0, 1e-12);

    const EnergyAuditRow& b = rows[1];
    EXPECT_DOUBLE_EQ(b.supply, 5.0);
    EXPECT_DOUBLE_EQ(b.imports, 9.5);
    EXPECT_DOUBLE_EQ(b.exports, 0.0);
    EXPECT_DOUBLE_EQ(b.lineLoss, 0.0);
    EXPECT_DOUBLE_EQ(b.servedTerminal, 9.5);
    EXPECT_DOUBLE_EQ(b.sinker, 4.0);
    EXPECT_NEAR(b.sinkerLoss, 1.0, 1e-12);
    EXPECT_TRUE(b.batteryResiduals.empty());

    const EnergyAuditRow& charging = rows[2];
    EXPECT_DOUBLE_EQ(charging.storageChange, 9.0);
    EXPECT_NEAR(charging.storageLoss, 1.0, 1e-12); // (1 - eta) * |u| while charging
}

TEST_F(EnergyBalanceAuditTest, ImbalancesShowInTheResiduals) {
    g_intervals[0].residualSurplus = {1.5, 0}; // recorded, never inferred
    g_entityTraces[2].soc[0] = 41.0;           // 1 kWh more stock than the power explains
    g_intervals[0].storedEnergy[0] = 41.0;
    const std::vector<EnergyAuditRow> rows = buildEnergyBalanceAudit();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_NEAR(rows[0].residualSurplus, 1.5, 1e-12);
    EXPECT_NEAR(rows[0].balanceResidual, -2.5, 1e-12);
    EXPECT_NEAR(rows[0].peakBatteryResidual, 1.0, 1e-12);
    EXPECT_NEAR(rows[0].batteryResiduals[0], 1.0, 1e-12);
    EXPECT_NEAR(rows[2].batteryResiduals[0], -1.0, 1e-12);
}

TEST_F(EnergyBalanceAuditTest, TheLastIntervalIsCutToTheDuration) {
    g_duration = 1.5;
    const std::vector<EnergyAuditRow> rows = buildEnergyBalanceAudit();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_DOUBLE_EQ(rows[2].supply, 10.0);
    EXPECT_DOUBLE_EQ(rows[3].supply, 2.5);
}

TEST_F(EnergyBalanceAuditTest, AnyInconsistencyEmptiesTheWholeAudit) {
    const std::vector<std::pair<std::string, std::function<void()>>> faults = {
        {"results invalid", [] { g_resultsValid = false; }},
        {"no interval", [] { g_intervals.clear(); }},
        {"short power series", [] { g_entityTraces[0].power.pop_back(); }},
        {"trace of no HUB", [] { g_entityTraces[0].hub = 2; }},
        {"short SOC series", [] { g_entityTraces[2].soc.pop_back(); }},
        {"unknown battery", [] { g_entityTraces[2].name = "B9"; }},
        {"two batteries of one id", [] { g_hubs[0].bStorage.push_back(g_hubs[0].bStorage[0]); }},
        {"unknown Sinker", [] { g_entityTraces[4].name = "S9"; }},
        {"Sinker without efficiency", [] { g_hubs[1].sinkers[0].linkEfficiency = 0.0; }},
        {"interval past the duration", [] { g_duration = 1.0; }},
        {"missing stored energy", [] { g_intervals[1].storedEnergy.pop_back(); }},
        {"missing residual surplus", [] { g_intervals[1].residualSurplus.clear(); }},
        {"missing line entry", [] { g_intervals[1].sentBA.clear(); }},
        {"line to no HUB", [] { g_lines[0].hubB = 2; }},
        {"non-finite power", [] { g_entityTraces[5].power[1] = std::nan(""); }},
        {"non-finite demand", [] { g_intervals[1].demand[1] = INFINITY; }},
    };
    for (const auto& [name, fault] : faults) {
        SetUp();
        ASSERT_EQ(buildEnergyBalanceAudit().size(), 4u) << name;
        fault();
        EXPECT_TRUE(buildEnergyBalanceAudit().empty()) << name;
    }
}

} // namespace
