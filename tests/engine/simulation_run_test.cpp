/*
 * Runs ezuRun from start to end on a one-HUB network and checks both the text it returns and the
 * state it leaves in the engine's globals. A test installs the network first, then changes the
 * duration, step or records, and only then runs, because the installer sets its own time base. The
 * argument of ezuRun is a stop callback polled once per interval; when it is empty, the event pump
 * hook is called at that rate instead. Completion, refusal by the rule check, cancellation and
 * exceptions all come back as returned text, so the tests read g_resultsValid and the series
 * lengths to tell how far a run got.
 */
#include "engine/simulation_run.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/event_pump.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/run_status.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <stdexcept>
#include <string>

namespace {

using SimulationRunTest = RunFixture;

// One HUB, a Provider feeding a Consumer: the smallest network that completes.
void installBalancedHub(double power = 10.0) {
    // Supply equals demand, so nothing is left unserved or unsold and energy is simply power times
    // duration: 10 kW over 2 h gives the 20 kWh in the summary. The HUB must exist before records
    // are pushed into g_hubs[0].
    installEmptyHubs(1);
    ResourceRecord provider = resource("P1", power);
    // The two tariffs differ on purpose of telling them apart in the results: 0.10 shows up as the
    // settlement price, 0.25 in the Consumer's billing.
    provider.tariff = 0.10;
    g_hubs[0].providers.push_back(provider);
    ResourceRecord consumer = resource("C1", power);
    consumer.tariff = 0.25;
    g_hubs[0].consumers.push_back(consumer);
    g_duration = 2.0;
    g_timeStep = 1.0;
}

TEST_F(SimulationRunTest, CompletedRunReturnsSummaryLogLocationAndNotice) {
    installBalancedHub();
    const std::string result = ezuRun({});
    // The expected text embeds g_eventLogLocation, so a log that was not saved stops the test here
    // instead of showing up as a long string mismatch.
    ASSERT_TRUE(g_eventLogSaved);
    const std::string summary =
        "NATIVE C++ MULTI-HUB SIMULATION COMPLETED\r\n"
        "Mode A: per-step heuristic; Mode B: experimental held resource participation and "
        "signed routes, with per-step physical power recalculation (NOT consumer-specific fixed "
        "contracts). Neither mode is LP optimization.\r\n"
        "Intervals: 2 | duration=2.000 h | dt=1.000 h\r\n\r\n"
        "HUB1 generated=20.000 kWh, served=20.000 kWh, unserved=0.000 kWh, battery "
        "discharge=0.000 kWh\r\n"
        "\r\nBattery charging received=0.000 kWh; estimated procurement cost=0.000 EUR\r\n"
        "\r\nTOTAL UNSERVED=0.000 kWh\r\nOperational events: 0\r\n"
        "See Results for numerical and economic summaries.\r\n";
    EXPECT_EQ(result, summary + "\n\nSimulation Event Log saved to:\r\n" + g_eventLogLocation +
                          "\n\nSimulation Completed! Simulation Event Log PDF generated.\n\n");
    EXPECT_TRUE(g_resultsValid);
    EXPECT_TRUE(g_configValidated);
    EXPECT_EQ(g_intervals.size(), 2u);
    EXPECT_NE(g_eventLogLocation.find("Results/Simulation_Log/Unsaved_Scenario_Simulation_Log_"),
              std::string::npos);
    // Neither callable may outlive the run that used it, since it can hold references to the
    // caller's locals.
    EXPECT_FALSE(g_messageSink);
    EXPECT_FALSE(g_cancelCallback);
    // Consumer price from its only supplier; the Provider sold everything it offered.
    EXPECT_DOUBLE_EQ(g_consumerSettlementPrice[1][0], 0.10);
    // The first index is the entity row, P1 in 0 and C1 in 1; the second is the interval.
    EXPECT_DOUBLE_EQ(g_providerSoldPower[0][1], 10.0);
    // Billing goes by the Consumer's own tariff: 20 kWh at 0.25 is 5.00 EUR, not the 2.00 EUR that
    // the settlement price would give.
    EXPECT_DOUBLE_EQ(g_hubTotals[0].consumerBilling, 20.0 * 0.25);
}

TEST_F(SimulationRunTest, RuleCheckFailureRunsNothing) {
    installBalancedHub();
    g_timeStep = 0.0;
    EXPECT_EQ(ezuRun({}), "CRC FAILED: Invalid simulation duration or time step\n\n");
    EXPECT_FALSE(g_configValidated);
    // The check comes before any logging or trace setup, so a refused run leaves both empty.
    EXPECT_TRUE(g_eventLog.empty());
    EXPECT_TRUE(g_entityTraces.empty());
}

TEST_F(SimulationRunTest, AcceptsOneHundredThousandIntervalsAndRefusesOneMore) {
    installBalancedHub();
    // With a step of 1 h the duration in hours is also the interval count. The refused run goes
    // first, which also shows that a refusal does not block the next run.
    g_duration = 100001.0;
    EXPECT_EQ(ezuRun({}), "CRC FAILED: Invalid simulation duration or time step\n\n");
    g_duration = 100000.0;
    ezuRun({});
    EXPECT_TRUE(g_resultsValid);
    EXPECT_EQ(g_intervals.size(), 100000u);
    EXPECT_EQ(g_entityTraces[0].power.size(), 100000u);
}

TEST(SimulationIntervalCount, CountsWholeAndPartialSteps) {
    EXPECT_EQ(simulationIntervalCount(24.0, 0.5), 48);
    EXPECT_EQ(simulationIntervalCount(10.0, 3.0), 4);
    EXPECT_EQ(simulationIntervalCount(47.99999999999999, 1.0), 48);
    // A remainder of a thousandth of a step still gets an interval of its own.
    EXPECT_EQ(simulationIntervalCount(48.001, 1.0), 49);
    EXPECT_EQ(simulationIntervalCount(0.2, 1.0), 1);
    EXPECT_EQ(simulationIntervalCount(100000.0, 1.0), 100000);
    EXPECT_EQ(modeBHorizonLength(2.0, 0.5), 4);
    // Even a horizon far below one step counts as one interval, never zero.
    EXPECT_EQ(modeBHorizonLength(1e-10, 1.0), 1);
}

TEST_F(SimulationRunTest, ShortLastIntervalCountsOnlyItsLength) {
    installBalancedHub();
    g_duration = 10.0;
    g_timeStep = 3.0;
    ezuRun({});
    ASSERT_TRUE(g_resultsValid);
    ASSERT_EQ(g_intervals.size(), 4u);
    EXPECT_DOUBLE_EQ(g_intervals[3].start, 9.0);
    // The intervals start at 0, 3, 6 and 9 h, and the last is cut to 1 h: 10 kW x (3 + 3 + 3 + 1)
    // h = 100 kWh. Counting the last at full length would give 120.
    EXPECT_DOUBLE_EQ(g_hubTotals[0].generatedEnergy, 100.0);
    EXPECT_DOUBLE_EQ(g_providerUnsoldValue[0][3], 0.0);
}

TEST_F(SimulationRunTest, StopRequestEndsTheRunAfterTheRequestedInterval) {
    installBalancedHub();
    g_duration = 5.0;
    g_timeStep = 0.5;
    int calls = 0;
    // The callback says stop at its fourth call, which leaves three completed intervals: 3 x 0.5 h
    // puts the run at 1.5 h of the 10 planned steps.
    const std::string result = ezuRun([&calls] { return ++calls == 4; });
    EXPECT_EQ(calls, 4);
    EXPECT_FALSE(g_resultsValid);
    EXPECT_FALSE(ezuResultsAvailable());
    EXPECT_EQ(g_intervals.size(), 3u);
    EXPECT_EQ(g_entityTraces[0].power.size(), 3u);
    EXPECT_EQ(g_providerOfferedPower[0].size(), 3u);
    EXPECT_EQ(g_eventLog.back(), "t=1.500 h | INFO | Simulation cancelled");
    EXPECT_EQ(countLines("Simulation cancelled"), 1u);
    EXPECT_EQ(g_runProgress.completedSteps, 3);
    EXPECT_EQ(g_runProgress.stepCount, 10);
    EXPECT_DOUBLE_EQ(g_runProgress.time, 1.5);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // the rest of the text is left open.
    EXPECT_EQ(result.rfind("Simulation cancelled; partial results discarded.\n\n", 0), 0u);
    // The totals cover just the completed part, 10 kW x 1.5 h = 15 kWh, and stay readable although
    // the results are marked invalid.
    EXPECT_DOUBLE_EQ(g_hubTotals[0].generatedEnergy, 15.0);
}

TEST_F(SimulationRunTest, WithoutCallbackPumpsEventsOncePerInterval) {
    installBalancedHub();
    g_duration = 3.0;
    int pumps = 0;
    installEventPumpHook([&pumps] { ++pumps; });
    ezuRun({});
    EXPECT_EQ(pumps, 3);
    EXPECT_TRUE(g_resultsValid);
}

TEST_F(SimulationRunTest, ExceptionBecomesMessageText) {
    installBalancedHub();
    // The hook throws at its first call, before an interval is complete. The entity traces already
    // exist by then, so row 0 can be read, but it holds no values.
    installEventPumpHook([] { throw std::runtime_error("pump failed"); });
    EXPECT_EQ(ezuRun({}), "pump failed");
    EXPECT_FALSE(g_resultsValid);
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(g_entityTraces[0].power.empty());
    // An int is not a std::exception and has no text to return, so the fixed message stands in.
    // The message sink has to be cleared on this path as well.
    installEventPumpHook([] { throw 7; });
    EXPECT_EQ(ezuRun({}), "Unexpected simulation error");
    EXPECT_FALSE(g_messageSink);
}

TEST_F(SimulationRunTest, InitialStateOfChargeOutsideItsBandIsNotedOnce) {
    installBalancedHub();
    ResourceRecord battery = resource("B1", 10.0);
    battery.initialSoc = 10.0;
    // The run ends at 2 h, so the battery cannot charge back into its band. A note written per
    // interval would therefore be counted twice.
    battery.chargingMode = 2; // no charging before 8 h
    g_hubs[0].bStorage.push_back(battery);
    const std::string result = ezuRun({});
    EXPECT_TRUE(g_resultsValid) << result;
    EXPECT_EQ(countLines("initial SOC"), 1u);
    EXPECT_TRUE(logged("t=0.000 h | INFO | B1 initial SOC=10.000% outside operational "
                       "[25.000,95.000]%; permitted initial condition"));
}

// A run of more intervals than the recording stages at once: every series holds one value per
// completed interval, values an interval does not write are 0, and a run that ends early keeps
// exactly its completed intervals, however it ends.
TEST_F(SimulationRunTest, EverySeriesHoldsOneValuePerCompletedIntervalAcrossBlocks) {
    installBalancedHub(12.0);
    // Lowering demand to 10 kW against 12 kW of supply leaves 2 kW for the battery and the Sinker.
    g_hubs[0].consumers[0].power = 10.0;
    ResourceRecord battery = resource("B1", 1.0);
    battery.capacity = 100.0;
    battery.initialSoc = 30.0;
    battery.chargingMode = 2; // charges between 8 h and 20 h of each day
    g_hubs[0].bStorage.push_back(battery);
    g_hubs[0].sinkers.push_back(resource("S1", 5.0));
    g_duration = 150.0;
    // An ASSERT inside the lambda returns from the lambda alone, so the test goes on after a wrong
    // interval count. State of charge is recorded for batteries only, and row 0 has no settlement
    // price because it is a Provider.
    const auto expectLengths = [](std::size_t n) {
        ASSERT_EQ(g_intervals.size(), n);
        for (const EntityTrace& trace : g_entityTraces) {
            EXPECT_EQ(trace.power.size(), n) << trace.name;
            EXPECT_EQ(trace.soc.size(), trace.kind == EntityKinds::BStorage ? n : 0u);
        }
        EXPECT_EQ(g_providerSoldPower[0].size(), n);
        EXPECT_EQ(g_consumerSettlementPrice[1].size(), n);
        EXPECT_TRUE(g_consumerSettlementPrice[0].empty());
        EXPECT_EQ(g_batteryChargedEnergy[0][0].size(), n);
        EXPECT_EQ(g_batterySellingOffer[0][0].size(), n);
        EXPECT_EQ(g_procurementFundingBalance.size(), n);
    };

    ezuRun({});
    ASSERT_TRUE(g_resultsValid);
    expectLengths(150);
    for (std::size_t i = 0; i < 150; ++i) {
        // The step is 1 h, so the index modulo 24 is the hour of the day. The bounds are strict:
        // intervals starting exactly at 8 h or 20 h are expected to charge nothing.
        const double hour = static_cast<double>(i % 24);
        const bool chargingHour = hour > 8.0 && hour < 20.0;
        EXPECT_EQ(g_entityTraces[0].power[i], 12.0) << i;
        EXPECT_DOUBLE_EQ(g_consumerSettlementPrice[1][i], 0.10) << i;
        if (!chargingHour) {
            EXPECT_EQ(g_batteryChargedEnergy[0][0][i], 0.0) << i;
            EXPECT_EQ(g_entityTraces[2].power[i], 0.0) << i;
        }
        EXPECT_EQ(g_batteryDischargeRevenue[0][0][i], 0.0) << i;
    }
    // Hour 9 lies inside the charging window: 1 kW for 1 h stores 1 kWh.
    EXPECT_DOUBLE_EQ(g_batteryChargedEnergy[0][0][9], 1.0);

    int calls = 0;
    // Stopping at call 101 must leave 100 values, not the 150 of the run before, so old series
    // have to be dropped too.
    ezuRun([&calls] { return ++calls == 101; });
    EXPECT_FALSE(g_resultsValid);
    expectLengths(100);

    // The lambda counts through a reference to this variable, so it restarts from zero. A throw at
    // call 71 leaves 70 intervals.
    calls = 0;
    installEventPumpHook([&calls] {
        if (++calls == 71) {
            throw std::runtime_error("pump failed");
        }
    });
    EXPECT_EQ(ezuRun({}), "pump failed");
    expectLengths(70);
    EXPECT_EQ(g_entityTraces[0].power.back(), 12.0);
}

} // namespace
