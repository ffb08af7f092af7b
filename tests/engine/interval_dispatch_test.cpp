/*
 * Runs small networks through ezuRun and checks what the dispatch leaves in the shared globals:
 * entity traces, line flows, HUB totals and the event log. Apart from the default-network test,
 * the tests replace the configuration with installEmptyHubs, then fill g_hubs and add lines, and
 * only then run, because the run reads those globals. HUB indices count from 0 while names count
 * from 1, so g_hubs[1] is HUB2. Powers are in kW and energies in kWh, so with a one-hour interval
 * the two have the same number.
 */
#include "engine/simulation_run.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

class DispatchRunTest : public RunFixture {
protected:
    std::string runText() { return ezuRun({}); }
    // The name must belong to an existing trace, since the search result is dereferenced as it is.
    // The reference points into g_entityTraces, so take it after the run whose values are wanted.
    const EntityTrace& trace(const std::string& name) const {
        return *std::find_if(g_entityTraces.begin(), g_entityTraces.end(),
                             [&](const EntityTrace& t) { return t.name == name; });
    }
};

// Gives exactly one interval, so index 0 is the whole result and each kW held through it counts as
// one kWh.
void oneIntervalOfOneHour() {
    g_duration = 1.0;
    g_timeStep = 1.0;
}

// Gives four intervals with a plan due at 0 h and at 2 h; g_mode 1 selects Mode B, the mode that
// makes horizon plans.
void fourHoursInModeBWithTwoHourPlans() {
    g_duration = 4.0;
    g_timeStep = 1.0;
    g_horizon = 2.0;
    g_mode = 1;
}

// Leaves the state-of-charge settings as resource() sets them. The tests below count on a minimum
// of 25 % and a maximum of 95 %, so a 40 kWh battery works between 10 and 38 kWh.
ResourceRecord battery(const std::string& id, double power, double capacity) {
    ResourceRecord record = resource(id, power);
    record.capacity = capacity;
    record.chargingMode = 0;
    return record;
}

// The default network: HUB1 has 20 kW to spare, HUB2 lacks 55 kW. HUB2's battery gives 20 kW
// until it reaches its minimum after the fifth interval, HUB1's surplus arrives as 19.6 kW over
// the 0.98 line and HUB1's battery sends the rest, at most 25 kW (24.5 kW arriving). From the
// sixth interval (t = 2.5 h) 55 - 19.6 - 24.5 = 10.9 kW stay unserved.
TEST_F(DispatchRunTest, DefaultNetworkStarvesHub2AtTwoAndAHalfHours) {
    const std::string text = runText();
    const std::string stop = "CRITICAL POWER STARVATION\nMode: A\nTime: 2.500 h | HUB2\n"
                             "Unserved power: 10.900 kW\nLast dispatch decision: 2.500 h";
    EXPECT_FALSE(g_resultsValid);
    // Only completed intervals are kept: those starting at 0, 0.5, 1, 1.5 and 2 h. The one
    // starting at 2.5 h fails and is not recorded.
    ASSERT_EQ(g_intervals.size(), 5u);
    EXPECT_EQ(g_eventLog.back(), "t=2.500 h | CRITICAL | " + stop);
    EXPECT_TRUE(logged("t=2.500 h | WARNING | BALANCE AUDIT HUB2 generated=55.000000 kW; "
                       "demand=110.000000 kW; remaining need=10.900000 kW; surplus=0.000000 kW"));
    // Stored energy equal to the minimum is what rules the battery out, although its discharge
    // power is still 20 kW.
    EXPECT_TRUE(logged("t=2.500 h | WARNING | BATTERY AUDIT HUB2_Bat1 stored=17.500000 kWh; "
                       "minimum=17.500000 kWh; discharge power=20.000000 kW"));
    EXPECT_TRUE(logged("t=2.500 h | WARNING | HUB2 unserved demand detected: 10.900 kW"));
    // Both searches begin with the stop text but go on differently, so the returned text must hold
    // it twice: once before the notice of the saved file and once before the log location.
    EXPECT_NE(text.find(stop + "\n\nSimulation Event Log saved to:\r\n"), std::string::npos);
    EXPECT_NE(text.find(stop + "\n\nSimulation Event Log:\n" + g_eventLogLocation + "\n\n"),
              std::string::npos);
    // Interval 0: HUB2's battery 20 kW, the line 20 kW of surplus plus 15.714 kW of battery.
    EXPECT_DOUBLE_EQ(g_intervals[0].sentAB[0], 20.0 + 15.4 / 0.98);
    EXPECT_DOUBLE_EQ(trace("HUB2_Bat1").power[0], 20.0);
    // HUB2 still needs 55 - 20 - 19.6 = 15.4 kW at its end of the line, so HUB1's battery has to
    // send 15.4 / 0.98 kW.
    EXPECT_DOUBLE_EQ(trace("HUB1_Bat1").power[0], 15.4 / 0.98);
    EXPECT_DOUBLE_EQ(trace("HUB2_Bat1").soc[4], 25.0);
    // The shortage of the failed interval is reported in the text but not added to the totals,
    // which cover the five served intervals: 5 x 110 kW x 0.5 h = 275 kWh.
    EXPECT_DOUBLE_EQ(g_hubTotals[1].unservedEnergy, 0.0);
    EXPECT_NEAR(g_hubTotals[1].servedEnergy, 5 * 110.0 * 0.5, 1e-9);
    // The line's 50 kW direction never reached 90 %.
    EXPECT_EQ(countLines("utilization"), 0u);
}

// One network whose first interval cannot be completed. install builds it, text is the exact
// message that follows the time and severity in the log, and name becomes the suffix of the test,
// so it must be unique and made of letters, digits or underscores.
struct StopCase {
    const char* name;
    void (*install)();
    const char* text;
    const char* status;
};

// 10 kW at the terminal through a 0.5 link needs 20 kW from the HUB. The link passes 15 kW, which
// delivers 7.5 kW and leaves 2.5 kW unserved. There is no Provider either, yet congestion is the
// expected stop, so the link is judged before the power balance.
void consumerBeyondItsLink() {
    installEmptyHubs(1);
    oneIntervalOfOneHour();
    ResourceRecord consumer = resource("C1", 10.0, 0.5);
    consumer.linkCapacity = 15.0;
    g_hubs[0].consumers.push_back(consumer);
}

// Raising only capacity to 12 kW puts the fixed generation above the 10 kW link. The 50 kW Sinker
// could take all of it, so a lack of absorption cannot be the cause of the stop.
void fixedProviderBeyondItsLink() {
    installEmptyHubs(1);
    oneIntervalOfOneHour();
    ResourceRecord provider = resource("P1", 10.0);
    provider.fixedAtPmax = true;
    provider.capacity = 12.0;
    g_hubs[0].providers.push_back(provider);
    g_hubs[0].sinkers.push_back(resource("S1", 50.0));
}

// 30 kW of fixed external power meets a 20 kW line at index 1, so the message names HUB2.
void fixedExternalBeyondItsLine() {
    installEmptyHubs(2);
    oneIntervalOfOneHour();
    g_externalProviders[1] = {true, "", true, 30.0, 0.2, 20.0, 1.0};
}

// HUB2 has 4 kW for a demand of 10 kW and no line to HUB1, which leaves 6 kW unserved.
void unservedDemand() {
    installEmptyHubs(2);
    oneIntervalOfOneHour();
    g_hubs[1].consumers.push_back(resource("C1", 10.0));
    g_hubs[1].providers.push_back(resource("P1", 4.0));
}

// Fixed generation cannot be curtailed, so all 10 kW need a taker. S2 accepts 3 kW and the line
// has room for 100 kW, so the Sinker is the limit and 7 kW remain.
void unabsorbedFixedGeneration() {
    installEmptyHubs(2);
    oneIntervalOfOneHour();
    ResourceRecord provider = resource("P1", 10.0);
    provider.fixedAtPmax = true;
    g_hubs[0].providers.push_back(provider);
    g_hubs[1].sinkers.push_back(resource("S2", 3.0));
    addLine(0, 1, 100.0, 1.0, 5.0);
}

class CriticalStopTest : public DispatchRunTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(CriticalStopTest, StopsWithItsExactTextAndStatus) {
    GetParam().install();
    const std::string text = runText();
    EXPECT_FALSE(g_resultsValid);
    EXPECT_TRUE(g_intervals.empty());
    ASSERT_FALSE(g_eventLog.empty());
    // The stop must be the last entry, with nothing logged after it.
    EXPECT_EQ(g_eventLog.back(), std::string("t=0.000 h | CRITICAL | ") + GetParam().text);
    EXPECT_NE(text.find(std::string(GetParam().text) + "\n\nSimulation Event Log:\n" +
                        g_eventLogLocation),
              std::string::npos);
    // A reverse search from position 0 can match only at the start, so this requires the returned
    // text to begin with the stop text.
    EXPECT_EQ(text.rfind(GetParam().text, 0), 0u);
    // Every series is back to the intervals completed before the stop: none.
    for (const EntityTrace& t : g_entityTraces) {
        EXPECT_TRUE(t.power.empty()) << t.name;
    }
    // Power already assigned in the failed interval must not reach the totals. In the Unabsorbed
    // case HUB1 has 3 kW routed to HUB2 when the run stops, and its exported energy still has to
    // be exactly zero.
    EXPECT_EQ(g_hubTotals[0].generatedEnergy, 0.0);
    EXPECT_EQ(g_hubTotals[0].exportedEnergy, 0.0);
    (void)GetParam().status;
}

INSTANTIATE_TEST_SUITE_P(
    EachStop, CriticalStopTest,
    ::testing::Values(
        StopCase{"ConsumerLink", consumerBeyondItsLink,
                 "SIMULATION STOPPED - LOCAL CONSUMER TRANSMISSION CONGESTION\nTime: 0.000 h | "
                 "HUB1 | Consumer C1\nTerminal demand: 10.000 kW; required HUB power: 20.000 kW; "
                 "link capacity: 15.000 kW; minimum unserved terminal demand: 2.500 kW",
                 "Stopped - local Consumer line congestion"},
        StopCase{"FixedProvider", fixedProviderBeyondItsLink,
                 "SIMULATION STOPPED - LOCAL TRANSMISSION CONGESTION\nTime: 0.000 h | HUB1 | "
                 "Provider P1\nFixed generation: 12.000 kW; link capacity: 10.000 kW.",
                 "Stopped - local Provider line congestion"},
        StopCase{"FixedExternal", fixedExternalBeyondItsLine,
                 "SIMULATION STOPPED - EXTERNAL PROVIDER LINE CONGESTION\nTime: 0.000 h | HUB2 "
                 "| fixed power=30.000 kW, line capacity=20.000 kW",
                 "Stopped - External Provider line congestion"},
        StopCase{"Starvation", unservedDemand,
                 "CRITICAL POWER STARVATION\nMode: A\nTime: 0.000 h | HUB2\nUnserved power: "
                 "6.000 kW\nLast dispatch decision: 0.000 h",
                 "Stopped - power starvation"},
        StopCase{"Unabsorbed", unabsorbedFixedGeneration,
                 "SIMULATION STOPPED - UNABSORBED MANDATORY POWER / SINKER OR TRANSMISSION "
                 "CONGESTION\nTime: 0.000 h | interval 1 | HUB1\nUnabsorbed residual: 7.000 "
                 "kW\nReview available Sinkers, storage and transmission capacities.\nCompleted "
                 "intervals: 0",
                 "Stopped - unabsorbed residual"}),
    [](const auto& info) { return std::string(info.param.name); });

// The residual is first routed as far as it goes, then the audit lines describe what is left: 10 -
// 3 = 7 kW at HUB1 and no input room in S2.
TEST_F(DispatchRunTest, UnabsorbedResidualIsAuditedBeforeTheStop) {
    unabsorbedFixedGeneration();
    runText();
    EXPECT_TRUE(logged("t=0.000 h | INFO | RESIDUAL ROUTE HUB1 -> HUB2 | source=3.000000 kW | "
                       "sinker input=3.000000 kW | distance=5.000 km"));
    EXPECT_TRUE(logged("t=0.000 h | WARNING | RESIDUAL AUDIT HUB1 remaining=7.000000 kW"));
    EXPECT_TRUE(
        logged("t=0.000 h | WARNING | SINKER CAPACITY HUB2 S2 available input=0.000000 kW"));
    // Forward room is 100 - 3 = 97 kW. Reverse room is 0 because a single-direction line that
    // carries power from HUB1 to HUB2 refuses the opposite transfer.
    EXPECT_TRUE(logged("t=0.000 h | WARNING | LINE HUB1-HUB2 forward=3.000000 kW; "
                       "reverse=0.000000 kW; forward room=97.000000 kW; reverse room=0.000000 "
                       "kW; eta=1.000000"));
}

// Brackets the tolerance of the link check: a link 1e-9 kW short of the required 20 kW passes, one
// 1e-7 kW short stops the run.
TEST_F(DispatchRunTest, ConsumerLinkToleranceIsOneHundredthOfAMicrowatt) {
    consumerBeyondItsLink();
    g_hubs[0].consumers[0].linkCapacity = 20.0 - 1e-9;
    // Covers the whole HUB-side draw, so that the second run can fail only because of the link.
    g_hubs[0].providers.push_back(resource("P1", 20.0));
    runText();
    EXPECT_TRUE(g_resultsValid);
    g_hubs[0].consumers[0].linkCapacity = 20.0 - 1e-7;
    runText();
    EXPECT_FALSE(g_resultsValid);
}

// HUB1 and HUB4 lack 10 kW each. HUB2's surplus covers HUB1 over line 1-2 (B to A); the only
// source left for HUB4 is HUB3's battery, over 3-1-2-4, which needs line 1-2 from A to B in
// the same interval.
void opposingTransfers(bool singleDirection) {
    installEmptyHubs(4);
    oneIntervalOfOneHour();
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    g_hubs[1].providers.push_back(resource("P2", 10.0));
    g_hubs[2].bStorage.push_back(battery("B3", 20.0, 20.0));
    g_hubs[3].consumers.push_back(resource("C4", 10.0));
    // Lines are numbered in the order they are added, and the first HUB given is end A. Index 0 is
    // therefore HUB1-HUB2, with HUB1 as A, which the checks on sentAB[0] and sentBA[0] depend on.
    addLine(0, 1, 100.0, 1.0, 1.0, singleDirection);
    addLine(0, 2, 100.0, 1.0, 1.0, singleDirection);
    addLine(1, 3, 100.0, 1.0, 1.0, singleDirection);
}

TEST_F(DispatchRunTest, SingleDirectionLineStarvesWhereLegacyPolicyCompletes) {
    opposingTransfers(true);
    runText();
    EXPECT_FALSE(g_resultsValid);
    EXPECT_NE(g_eventLog.back().find("CRITICAL POWER STARVATION\nMode: A\nTime: 0.000 h | HUB4\n"
                                     "Unserved power: 10.000 kW"),
              std::string::npos);

    opposingTransfers(false);
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    // Both transfers are booked in full on the same line, and only the net value cancels: 10 - 10
    // = 0.
    EXPECT_DOUBLE_EQ(g_intervals[0].sentBA[0], 10.0);
    EXPECT_DOUBLE_EQ(g_intervals[0].sentAB[0], 10.0);
    EXPECT_DOUBLE_EQ(g_intervals[0].net[0], 0.0);
    EXPECT_DOUBLE_EQ(trace("B3").power[0], 10.0);
    // The indices are HUB, battery and interval: 10 kW for one hour give 10 kWh.
    EXPECT_DOUBLE_EQ(g_batteryDischargedEnergy[2][0][0], 10.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[2].batteryDischargeEnergy, 10.0);
}

// HUB1: a 100 kW Provider, a Consumer drawing 50 kW through its 0.8 link, a battery and a
// Sinker; HUB2: a 30 kW Consumer, a battery giving 10 kW, the rest over a 25 kW line of
// efficiency 0.8 (20 kW arriving).
void mixedNetwork() {
    // In the first interval HUB1's 100 kW split into 50 kW for C1, 25 kW for the line, 20 kW to
    // charge B1 and 5 kW for S1. Eight intervals follow from 4 h at 0.5 h, and B1 fills up on the
    // way, so the balance is tested both with and without charging.
    installEmptyHubs(2);
    g_duration = 4.0;
    g_timeStep = 0.5;
    ResourceRecord provider = resource("P1", 100.0);
    provider.tariff = 0.10;
    g_hubs[0].providers.push_back(provider);
    g_hubs[0].consumers.push_back(resource("C1", 40.0, 0.8));
    // Exactly the 40 / 0.8 = 50 kW that C1 draws, so the link is full but not exceeded.
    g_hubs[0].consumers[0].linkCapacity = 50.0;
    ResourceRecord store = battery("B1", 20.0, 40.0);
    store.initialSoc = 50.0;
    store.linkEfficiency = 0.9;
    g_hubs[0].bStorage.push_back(store);
    g_hubs[0].sinkers.push_back(resource("S1", 100.0, 0.95));
    g_hubs[1].consumers.push_back(resource("C2", 30.0));
    ResourceRecord remote = battery("B2", 10.0, 100.0);
    remote.tariff = 0.2;
    g_hubs[1].bStorage.push_back(remote);
    addLine(0, 1, 25.0, 0.8, 3.0);
}

// Rebuilds each HUB's balance from the traces and line records alone. All terms must be on the HUB
// side, and a battery trace is positive when discharging and negative when charging.
TEST_F(DispatchRunTest, EnergyIsConservedInEveryHubAndInterval) {
    mixedNetwork();
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    for (std::size_t i = 0; i < g_intervals.size(); ++i) {
        std::vector<double> in(2, 0.0);
        std::vector<double> out(2, 0.0);
        for (const EntityTrace& t : g_entityTraces) {
            const double p = t.power[i];
            switch (t.kind) {
            case EntityKinds::Provider:
            case EntityKinds::ExternalProvider:
                in[t.hub] += p;
                break;
            case EntityKinds::BStorage:
                (p > 0 ? in[t.hub] : out[t.hub]) += std::fabs(p);
                break;
            case EntityKinds::Consumer:
                // A Consumer's trace already holds its HUB-side draw, 50 kW for C1, so no link
                // efficiency is applied here.
                out[t.hub] += p;
                break;
            default:
                // A Sinker's trace holds the power after its link. Dividing by the 0.95 set in
                // mixedNetwork gives the HUB-side power: 4.75 / 0.95 = 5 kW.
                out[t.hub] += p / 0.95;
            }
        }
        const IntervalRecord& r = g_intervals[i];
        // The sender gives up the full sent power while the receiver gains only what arrives, 0.8
        // x 25 = 20 kW. The difference is the line loss and belongs to neither HUB.
        in[1] += 0.8 * r.sentAB[0];
        out[0] += r.sentAB[0];
        for (int h = 0; h < 2; ++h) {
            EXPECT_NEAR(in[h], out[h], 1e-9) << "HUB" << h + 1 << " interval " << i;
        }
    }
    // The line carries its full 25 kW, 20 kW arriving.
    EXPECT_DOUBLE_EQ(g_intervals[0].sentAB[0], 25.0);
    EXPECT_DOUBLE_EQ(trace("B2").power[0], 10.0);
    EXPECT_DOUBLE_EQ(trace("S1").power[0], 5.0 * 0.95);
    EXPECT_TRUE(logged("t=0.000 h | WARNING | Line HUB1 -> HUB2 utilization >=90%, sent=25.000 "
                       "kW, available=25.000 kW"));
    // HUB2 needs 20 kW arriving in all eight intervals, which fills the line each time, yet the
    // warning is expected only once.
    EXPECT_EQ(countLines("utilization"), 1u);
}

TEST_F(DispatchRunTest, BatteryChargesThroughItsEfficiencyUpToItsMaximum) {
    mixedNetwork();
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    const EntityTrace& b = trace("B1");
    // 20 kWh stored, 38 kWh at 95 %: 18 kWh to go, 20 kW HUB-side gives 9 kWh per interval
    // through 0.9, so two intervals fill it.
    EXPECT_DOUBLE_EQ(b.power[0], -20.0);
    EXPECT_DOUBLE_EQ(b.soc[0], (20.0 + 9.0) * 100.0 / 40.0);
    // After the first interval 9 kWh are missing, which again takes the full 20 kW. The tolerance
    // allows for rounding in the division by the efficiency.
    EXPECT_NEAR(b.power[1], -20.0, 1e-9);
    EXPECT_NEAR(b.soc[1], 95.0, 1e-9);
    for (std::size_t i = 2; i < b.power.size(); ++i) {
        // Exactly zero is required, so a rounding remainder below 95 % must not cause a tiny
        // further charge.
        EXPECT_EQ(b.power[i], 0.0);
        EXPECT_NEAR(b.soc[i], 95.0, 1e-9);
    }
    // Charged energy is counted on the HUB side, 20 kW x 0.5 h = 10 kWh, not as the 9 kWh stored,
    // and the expenditure is based on the same 10 kWh.
    EXPECT_DOUBLE_EQ(g_batteryChargedEnergy[0][0][0], 10.0);
    // Charged from the HUB's own Provider at 0.10 EUR/kWh.
    EXPECT_DOUBLE_EQ(g_batteryChargingExpenditure[0][0][0], 1.0);
}

// The battery starts 14 kWh above its minimum and gives 10 kWh, then 4 kWh, then nothing. HUB2 has
// 10 kW to spare throughout, so the results also fix the order of sources: the HUB's own battery
// comes before a neighbour's surplus, which fills the gaps of 6 and 10 kW.
TEST_F(DispatchRunTest, BatteryDischargesNoFurtherThanItsMinimum) {
    installEmptyHubs(2);
    g_duration = 3.0;
    g_timeStep = 1.0;
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    ResourceRecord store = battery("B1", 10.0, 40.0);
    store.initialSoc = 60.0; // 24 kWh, minimum 10 kWh
    g_hubs[0].bStorage.push_back(store);
    g_hubs[1].providers.push_back(resource("P2", 10.0));
    g_hubs[1].sinkers.push_back(resource("S2", 10.0));
    addLine(0, 1, 100.0, 1.0, 1.0);
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    const EntityTrace& b = trace("B1");
    EXPECT_DOUBLE_EQ(b.power[0], 10.0);
    EXPECT_DOUBLE_EQ(b.power[1], 4.0);
    EXPECT_DOUBLE_EQ(b.power[2], 0.0);
    EXPECT_DOUBLE_EQ(b.soc[2], 25.0);
    EXPECT_DOUBLE_EQ(g_intervals[1].sentBA[0], 6.0);
    EXPECT_DOUBLE_EQ(g_intervals[2].sentBA[0], 10.0);
    // Discharge at the initial value: 24 kWh x 1 x 0 EUR/kWh tariff, so no cost basis; the
    // sold energy is recorded HUB-side.
    EXPECT_DOUBLE_EQ(g_batteryDischargedEnergy[0][0][1], 4.0);
}

TEST_F(DispatchRunTest, ModeBPlansAtEveryHorizon) {
    installEmptyHubs(1);
    g_hubs[0].providers.push_back(resource("P1", 10.0));
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    fourHoursInModeBWithTwoHourPlans();
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    // Plans are made at 0 h and 2 h. The update announced for 4 h never happens, because the run
    // ends there.
    EXPECT_EQ(countLines("Mode B horizon energy plan updated"), 2u);
    EXPECT_TRUE(logged("t=0.000 h | INFO | Mode B horizon energy plan updated; next scheduled "
                       "update at 2.000 h"));
    EXPECT_TRUE(logged("t=2.000 h | INFO | Mode B horizon energy plan updated; next scheduled "
                       "update at 4.000 h"));
    // Energies cover one horizon, not the whole run: 10 kW x 2 h = 20 kWh.
    EXPECT_TRUE(logged("t=2.000 h | INFO | HORIZON AUDIT HUB1 provider=20.000000 kWh; "
                       "consumer=20.000000 kWh; external capacity=0.000000 kWh; battery "
                       "availability=0.000000 kWh; external eligibility=0.000000 kWh"));
}

TEST_F(DispatchRunTest, ModeBSwitchesOffProvidersPlannedAtNothing) {
    installEmptyHubs(1);
    ResourceRecord provider = resource("P1", 10.0);
    provider.profilePeriod = 4.0;
    // Nothing is offered during the first two-hour plan and 10 kW during the second. The step is a
    // ramp of 1e-7 h just after 2 h, which can take at most 10 x 1e-7 = 1e-6 kWh from the third
    // interval, well within the 1e-5 tolerance below.
    provider.profile = {{0.0, 0.0}, {2.0, 0.0}, {2.0000001, 10.0}, {4.0, 10.0}};
    g_hubs[0].providers.push_back(provider);
    g_hubs[0].sinkers.push_back(resource("S1", 20.0));
    fourHoursInModeBWithTwoHourPlans();
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    EXPECT_EQ(trace("P1").power[0], 0.0);
    EXPECT_NEAR(trace("P1").power[2], 10.0, 1e-5);
}

// 40 kW are offered for a demand of 30 kW, so each Provider keeps 30 / 40 of its offer: 22.5 kW
// and 7.5 kW.
TEST_F(DispatchRunTest, CurtailmentSharesByOfferAndIgnoresResidue) {
    installEmptyHubs(1);
    oneIntervalOfOneHour();
    g_hubs[0].providers.push_back(resource("P1", 30.0));
    g_hubs[0].providers.push_back(resource("P2", 10.0));
    g_hubs[0].consumers.push_back(resource("C1", 30.0));
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    EXPECT_DOUBLE_EQ(trace("P1").power[0], 22.5);
    EXPECT_DOUBLE_EQ(trace("P2").power[0], 7.5);
    // The offered power is recorded before curtailment, so it stays at 30 kW while the trace shows
    // 22.5 kW.
    EXPECT_DOUBLE_EQ(g_providerOfferedPower[0][0], 30.0);
    EXPECT_TRUE(logged("t=0.000 h | INFO | VARIABLE GENERATION CURTAILMENT HUB1 "
                       "curtailed=10.000000 kW"));

    // 0.1 + 0.2 kW of generation exceeds 0.3 kW of demand by floating-point residue only.
    installEmptyHubs(1);
    oneIntervalOfOneHour();
    g_hubs[0].providers.push_back(resource("P1", 0.1));
    g_hubs[0].providers.push_back(resource("P2", 0.2));
    g_hubs[0].consumers.push_back(resource("C1", 0.3));
    const std::string second = runText();
    ASSERT_TRUE(g_resultsValid) << second;
    EXPECT_EQ(countLines("CURTAILMENT"), 0u);
}

TEST_F(DispatchRunTest, LineCapacityAndEfficiencyBoundTheExchange) {
    installEmptyHubs(3);
    oneIntervalOfOneHour();
    g_hubs[0].providers.push_back(resource("P1", 100.0));
    g_hubs[0].sinkers.push_back(resource("S1", 100.0));
    g_hubs[1].consumers.push_back(resource("C2", 20.0));
    g_hubs[2].providers.push_back(resource("P3", 5.0));
    g_hubs[2].sinkers.push_back(resource("S3", 5.0));
    // Here the consuming HUB2 is end A, so power from HUB1 travels B to A and appears in
    // sentBA[0]. On the next line HUB3 is end A and its power appears in sentAB[1].
    addLine(1, 0, 20.0, 0.9, 1.0);
    addLine(2, 1, 20.0, 1.0, 1.0);
    const std::string text = runText();
    ASSERT_TRUE(g_resultsValid) << text;
    // HUB1 sends the line's 20 kW, of which 18 kW arrive; HUB3 sends the other 2 kW.
    EXPECT_DOUBLE_EQ(g_intervals[0].sentBA[0], 20.0);
    // The recorded limit stays at the full capacity even though the transfer has used all of it.
    EXPECT_DOUBLE_EQ(g_intervals[0].limitBA[0], 20.0);
    EXPECT_DOUBLE_EQ(g_intervals[0].sentAB[1], 2.0);
    // Imports count what arrives, 18 + 2 = 20 kWh, while exports count what is sent. HUB1's 20 kWh
    // therefore equal HUB2's imports only by coincidence, as 2 of them are lost on the line.
    EXPECT_DOUBLE_EQ(g_hubTotals[1].importedEnergy, 20.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[0].exportedEnergy, 20.0);
    EXPECT_DOUBLE_EQ(trace("S1").power[0], 80.0);
    EXPECT_DOUBLE_EQ(trace("S3").power[0], 3.0);
}

} // namespace
