#include "results/transmission_charges.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace {

// Two HUBs over two 1 h intervals at 0.01 EUR/(kWh*km). A 10 km line sends 50 kW from HUB1 to
// HUB2, then 20 kW back. HUB1 has a Provider delivering 9 kW over a link of 0.9 (2 km), a
// battery charging 4 kW and then discharging 2 kW over a link of 0.5 (3 km), a Sinker at a
// negative distance and an enabled External Provider importing 10 kW, then nothing, over 5 km.
// HUB2's Consumer (link 0.8, 1 km) is fully served 10 kW at its HUB, then has no demand.
class TransmissionChargesTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_externalProviders[0].enabled = true;
        g_externalProviders[0].lineLength = 5.0;
        g_externalProviders[0].lineCapacity = 30.0;
        g_transmissionTariff = 0.01;
        g_timeStep = 1.0;
        g_duration = 2.0;
        LineRecord line = makeLine(0, 1, 10.0, 0.9, 0.8);
        line.capacityAB = 100.0;
        line.capacityBA = 90.0;
        g_lines = {line};
        g_hubs[0].providers = {makeResource("P1", 0.1, 0.9, 2.0)};
        g_hubs[0].bStorage = {makeResource("B1", 0.0, 0.5, 3.0)};
        g_hubs[0].sinkers = {makeResource("S1", 0.0, 1.0, -1.0)};
        g_hubs[1].consumers = {makeResource("C1", 0.3, 0.8, 1.0)};
        g_entityTraces = {
            makeTrace("P1", 0, EntityKinds::Provider, {9, 9}),
            makeTrace("B1", 0, EntityKinds::BStorage, {-4, 2}),
            makeTrace("S1", 0, EntityKinds::Sinker, {3, 3}),
            makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {10, 0}),
            makeTrace("C1", 1, EntityKinds::Consumer, {10, 0}),
        };
        g_intervals = {makeInterval(0.0, {0, 10}, {0, 0}, {50}, {0}),
                       makeInterval(1.0, {0, 0}, {0, 0}, {0}, {20})};
    }
};

TEST_F(TransmissionChargesTest, ChargesEveryTransmissionOnItsSendingEndEnergy) {
    const TransmissionChargeLedger ledger = allocateTransmissionCharges();
    EXPECT_EQ(ledger.name,
              (std::vector<std::string>{"L1 HUB1 -> HUB2", "L1 HUB2 -> HUB1", "H1 / P1", "H1 / B1",
                                        "H1 / S1", "H2 / C1", "H1 / External Provider"}));
    EXPECT_EQ(ledger.kind,
              (std::vector<std::string>{"Inter-HUB direction", "Inter-HUB direction", "Provider",
                                        "Battery", "Sinker", "Consumer", "External"}));
    EXPECT_EQ(ledger.distance, (Values{10, 10, 2, 3, -1, 1, 5}));
    EXPECT_EQ(ledger.capacity, (Values{100, 90, 0, 0, 0, 0, 30}));
    EXPECT_EQ(ledger.efficiency, (Values{0.9, 0.8, 0.9, 0.5, 1.0, 0.8, 1.0}));

    const std::vector<Values> energy = {{50, 0}, {0, 20}, {10, 10}, {4, 4},
                                        {3, 3},  {10, 0}, {10, 0}};
    const std::vector<Values> charge = {{5, 0}, {0, 2},   {0.2, 0.2}, {0.12, 0.12},
                                        {0, 0}, {0.1, 0}, {0.5, 0}};
    ASSERT_EQ(ledger.energy.size(), energy.size());
    for (std::size_t e = 0; e < energy.size(); ++e) {
        for (std::size_t j = 0; j < 2; ++j) {
            EXPECT_NEAR(ledger.energy[e][j], energy[e][j], 1e-12) << ledger.name[e];
            EXPECT_NEAR(ledger.charge[e][j], charge[e][j], 1e-12) << ledger.name[e];
        }
        EXPECT_NEAR(ledger.cumulativeCharge[e][1], charge[e][0] + charge[e][1], 1e-12);
    }
    EXPECT_NEAR(ledger.totalCharge[0], 5.92, 1e-12);
    EXPECT_NEAR(ledger.totalCharge[1], 2.32, 1e-12);
    EXPECT_NEAR(ledger.totalChargeSum, 8.24, 1e-12);
}

TEST_F(TransmissionChargesTest, PassesEachIntervalsTotalToTheServedConsumers) {
    const TransmissionChargeLedger ledger = allocateTransmissionCharges();
    EXPECT_EQ(ledger.consumerEntries, (std::vector<std::size_t>{4}));
    EXPECT_NEAR(ledger.consumerWeight[0], 8.0, 1e-12);
    EXPECT_EQ(ledger.consumerWeight[1], 0.0);
    ASSERT_EQ(ledger.consumerAllocation.size(), 1u);
    EXPECT_NEAR(ledger.consumerAllocation[0][0], 5.92, 1e-12);
    EXPECT_EQ(ledger.consumerAllocation[0][1], 0.0);
    EXPECT_NEAR(ledger.allocated[0], 5.92, 1e-12);
    EXPECT_NEAR(ledger.unallocated[0], 0.0, 1e-12);
    EXPECT_EQ(ledger.allocated[1], 0.0);
    EXPECT_NEAR(ledger.unallocated[1], 2.32, 1e-12); // nobody was served
    EXPECT_NEAR(ledger.totalAllocated, 5.92, 1e-12);
    EXPECT_NEAR(ledger.totalUnallocated, 2.32, 1e-12);
}

TEST_F(TransmissionChargesTest, ZeroTariffKeepsEveryEntryAndChargesNothing) {
    g_transmissionTariff = 0.0;
    g_externalProviders[0].enabled = false;
    const TransmissionChargeLedger ledger = allocateTransmissionCharges();
    EXPECT_EQ(ledger.name.size(), 6u); // no entry for the disabled External Provider
    EXPECT_EQ(ledger.energy[0], (Values{50, 0}));
    for (const Values& charge : ledger.charge) {
        EXPECT_EQ(charge, (Values{0, 0}));
    }
    EXPECT_EQ(ledger.totalCharge, (Values{0, 0}));
    EXPECT_EQ(ledger.totalChargeSum, 0.0);
}

TEST_F(TransmissionChargesTest, ResourcesWithoutEntriesAndShortRecordsCountAsNothing) {
    g_entityTraces.erase(g_entityTraces.begin() + 3); // the External Provider's entry
    g_entityTraces[0].power.resize(1);                // P1 has no value for the second interval
    g_intervals[1].net.clear(); // the line has no entry in the second interval's record
    const TransmissionChargeLedger ledger = allocateTransmissionCharges();
    EXPECT_EQ(ledger.energy[1], (Values{0, 0}));
    EXPECT_NEAR(ledger.energy[2][0], 10.0, 1e-12);
    EXPECT_EQ(ledger.energy[2][1], 0.0);
    EXPECT_EQ(ledger.name.back(), "H1 / External Provider");
    EXPECT_EQ(ledger.energy.back(), (Values{0, 0}));
}

} // namespace
