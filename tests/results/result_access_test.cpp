/*
 * Reads a recorded run back through its accessors: interval snapshots, flow traces with unit
 * prices, and the event log. Snapshots take their entries per HUB and per line from the recorded
 * intervals and are refused as a whole if a checked length does not fit. Flow traces join
 * g_entityTraces with the price tables, by trace position for Providers and Consumers and by HUB
 * and battery position for batteries, so traces and tables have to be edited together. The second
 * fixture builds on the first and adds resources, traces and prices in HUB1.
 */
#include "results/result_access.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Two HUBs and one line over two intervals of 1 h and 0.5 h.
class ResultAccessTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_lines = {makeLine(0, 1, 5.0)};
        g_timeStep = 1.0;
        g_duration = 1.5;
        // The lists are demand and unserved power per HUB, then the power sent A to B and B to A
        // per line; the second interval sends 3 kW in reverse.
        g_intervals = {makeInterval(0.0, {4, 1}, {0, 1}, {2}, {0}),
                       makeInterval(1.0, {2, 0}, {1, 0}, {0}, {3})};
        for (IntervalRecord& interval : g_intervals) {
            interval.providerPower = {6, 0};
            interval.storedEnergy = {5, 0};
            interval.limitAB = {10};
            interval.limitBA = {8};
        }
        g_resultsValid = true;
    }
};

TEST_F(ResultAccessTest, SnapshotsCopyEachIntervalWithItsEnd) {
    const std::vector<IntervalSnapshot> snapshots = getIntervalSnapshots();
    ASSERT_EQ(snapshots.size(), 2u);
    const IntervalSnapshot& last = snapshots[1];
    EXPECT_EQ(last.startTime(), 1.0);
    // A full step from 1.0 would end at 2.0; the duration of 1.5 h cuts it.
    EXPECT_EQ(last.endTime(), 1.5);
    EXPECT_EQ(snapshots[0].end, 1.0);
    EXPECT_EQ(last.lineSentForward, (Values{0}));
    EXPECT_EQ(last.lineSentReverse, (Values{3}));
    EXPECT_EQ(last.hubGeneration, (Values{6, 0}));
    EXPECT_EQ(last.hubDemand, (Values{2, 0}));
    EXPECT_EQ(last.hubUnserved, (Values{1, 0}));
    EXPECT_EQ(last.hubStoredEnergy, (Values{5, 0}));
    EXPECT_EQ(last.lineCapacityForward, (Values{10}));
    EXPECT_EQ(last.lineCapacityReverse, (Values{8}));
}

TEST_F(ResultAccessTest, OneIncompleteIntervalGivesNoSnapshotAtAll) {
    // Each fault breaks one condition on its own: a list that is too long, too short or empty, or
    // the validity flag.
    const std::vector<std::function<void()>> faults = {
        [] { g_intervals[1].sentAB.push_back(1.0); },
        [] { g_intervals[1].sentBA.clear(); },
        [] { g_intervals[1].providerPower.pop_back(); },
        [] { g_intervals[0].demand.pop_back(); },
        [] { g_intervals[1].unserved.clear(); },
        [] { g_intervals[1].storedEnergy.push_back(0.0); },
        [] { g_resultsValid = false; },
    };
    for (std::size_t f = 0; f < faults.size(); ++f) {
        // The fixture is rebuilt before each fault so that the faults do not add up.
        SetUp();
        faults[f]();
        EXPECT_TRUE(getIntervalSnapshots().empty()) << f;
    }
    // The capacities are copied as recorded, whatever their length.
    SetUp();
    g_intervals[0].limitBA.clear();
    EXPECT_EQ(getIntervalSnapshots().size(), 2u);
}

// A Provider, a Consumer, a battery, a Sinker and an External Provider in HUB1.
class FlowTraceTest : public ResultAccessTest {
protected:
    void SetUp() override {
        ResultAccessTest::SetUp();
        ResourceRecord battery = makeResource("B1", 0.2);
        battery.capacity = 10.0;
        g_hubs[0].providers = {makeResource("P1", 0.1)};
        // B1 is the second battery of the HUB, so its prices must come from position 1 of the
        // battery tables; B0 has no trace.
        g_hubs[0].bStorage = {makeResource("B0"), battery};
        g_hubs[0].sinkers = {makeResource("S1", 0.05)};
        g_entityTraces = {
            makeTrace("P1", 0, EntityKinds::Provider, {6, 6}, 0.1),
            makeTrace("B1", 0, EntityKinds::BStorage, {2, -1}, 0.0, {40, 45}),
            makeTrace("S1", 0, EntityKinds::Sinker, {0, 1}, 0.05),
            makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {1, 0}, 0.3),
        };
        g_providerSettlementPrice = {{0.1, 0.12}, {}, {}, {}};
        // Battery tables are indexed by HUB, battery and interval. The realised price is revenue
        // over delivered energy, 0.7 / 2.0 = 0.35 EUR/kWh in the first interval; the second
        // delivers nothing and keeps its offer of 0.26.
        g_batterySellingOffer = {{{0.3, 0.3}, {0.25, 0.26}}, {}};
        g_batteryDischargedEnergy = {{{0, 0}, {2.0, 0.0}}, {}};
        g_batteryDischargeRevenue = {{{0, 0}, {0.7, 0.0}}, {}};
    }

    // Puts C1 at trace position 1 and an empty row at the same place in the Provider table, so
    // that the rows behind it still belong to their traces. C1's 4 and 2 kW are the HUB1 demand
    // recorded in the intervals.
    void addConsumer() {
        g_hubs[0].consumers = {makeResource("C1", 0.3)};
        g_entityTraces.insert(g_entityTraces.begin() + 1,
                              makeTrace("C1", 0, EntityKinds::Consumer, {4, 2}, 0.3));
        g_providerSettlementPrice.insert(g_providerSettlementPrice.begin() + 1, Values{});
        g_consumerSettlementPrice = {{}, {0.25, 0.5}, {}, {}, {}};
    }
};

TEST_F(FlowTraceTest, UnitPricesPerKindWithoutAMessage) {
    const FlowTraceList traces = getFlowTraces();
    ASSERT_EQ(traces.size(), 4u);
    EXPECT_EQ(traces[0].name, "P1");
    EXPECT_EQ(traces[0].unitPrice, (Values{0.1, 0.12}));
    EXPECT_TRUE(traces[0].soc.empty());
    // The selling offer, replaced by the realised 0.35 EUR/kWh where the battery delivered.
    EXPECT_EQ(traces[1].kind, EntityKinds::BStorage);
    EXPECT_EQ(traces[1].endSoc(), (Values{40, 45}));
    EXPECT_EQ(traces[1].power, (Values{2, -1}));
    EXPECT_EQ(traces[1].unitPrice, (Values{0.35, 0.26}));
    // A Sinker has no price per interval, only a fixed one.
    EXPECT_TRUE(traces[2].unitPrice.empty());
    EXPECT_EQ(traces[2].fixedPrice(), 0.05);
    EXPECT_EQ(traces[3].hub, 0);
    EXPECT_TRUE(traces[3].unitPrice.empty());
    // Without a Consumer nothing asks for the Consumer economics, so nothing pops up.
    EXPECT_TRUE(notices.empty());
}

TEST_F(FlowTraceTest, ConsumersGetTheirBilledPriceProxy) {
    addConsumer();
    const FlowTraceList traces = getFlowTraces();
    ASSERT_EQ(traces.size(), 5u);
    EXPECT_EQ(traces[1].name, "C1");
    // Demand 4 kW fully served at 0.25 EUR/kWh; then 2 kW half served for 0.5 h at 0.5 EUR/kWh,
    // and the 0.025 EUR the Sinker earns fall on those 0.5 kWh.
    ASSERT_EQ(traces[1].unitPrice.size(), 2u);
    // Interval 0 has no Sinker power, so the settlement price stands alone. In interval 1 the bill
    // is 0.5 kWh * 0.5 + 0.025 = 0.275 EUR, and 0.275 / 0.5 = 0.55.
    EXPECT_NEAR(traces[1].unitPrice[0], 0.25, 1e-12);
    EXPECT_NEAR(traces[1].unitPrice[1], 0.55, 1e-12);
}

TEST_F(FlowTraceTest, ShortSeriesAndUnmatchedBatteriesAreHandled) {
    g_entityTraces[0].power.pop_back(); // left out
    g_entityTraces[2].name = "S9";      // a Sinker needs no match
    g_entityTraces[1].name = "B9";      // kept, but without a price
    FlowTraceList traces = getFlowTraces();
    // P1 is gone, so the other three move up and the renamed battery comes first.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[0].name, "B9");
    EXPECT_TRUE(traces[0].unitPrice.empty());

    // Undoes the three edits above before the next one is made.
    SetUp();
    g_entityTraces[1].soc.pop_back(); // a battery with a short SOC series is left out
    traces = getFlowTraces();
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_EQ(traces[1].name, "S1");

    g_resultsValid = false;
    EXPECT_TRUE(getFlowTraces().empty());
}

TEST_F(FlowTraceTest, TheEventLogIsCopiedInOrder) {
    g_eventLog = {"t=0.000 h | INFO | a", "t=1.000 h | WARNING | b"};
    // Not const, so that clearing the copy can show that the log itself is untouched.
    std::vector<std::string> copy = copyEventLog();
    EXPECT_EQ(copy, g_eventLog);
    copy.clear();
    EXPECT_EQ(g_eventLog.size(), 2u);
}

} // namespace
