/*
 * Holds the memory estimate made before a run against what the run's tables and result store
 * contain afterwards, and checks that a run without enough room is refused with nothing changed. A
 * synthetic run fills the global result tables; the tests then count the recorded series, or read
 * every derived curve and take the bytes the store holds. The last tests go through the real start
 * of a run, once with the largest network and once in child processes with limited memory.
 */
#include "engine/run_memory_estimate.h"

#include "bench/synthetic_results.h"
#include "engine/available_memory.h"
#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/run_status.h"
#include "engine/simulation_run.h"
#include "results/result_access.h"
#include "results/result_store.h"
#include "results/series_catalogue.h"
#include "results/series_registry.h"
#include "results/stability_factors.h"
#include "support/child_process.h"
#include "support/network_builder.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The 64-bit type is needed: 90 * kGiB does not fit in 32 bits.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

class RunMemoryEstimateTest : public RunFixture {};

// A synthetic completed run over HUBs with different counts of each kind, some External
// Providers disabled, a ring of lines plus chords.
void fillMixedRun(int intervals) {
    SyntheticRunShape shape;
    shape.hubs = 6;
    shape.resourcesPerKind = 4;
    shape.intervals = intervals;
    ConfigurationAggregate config = synthetic::configuration(shape);
    // Cleared before the lists are resized, so no event is left pointing at a resource that is
    // gone.
    config.performanceEvents.clear();
    for (std::size_t h = 0; h < config.hubs.size(); ++h) {
        HubRecord& hub = config.hubs[h];
        // The counts follow different cycles, so that a term of the estimate using the wrong
        // kind's count shows up. Over the six HUBs they give 12 providers, 15 consumers, 3
        // batteries and 6 Sinkers, with the External Providers of HUBs 0, 2 and 4 enabled.
        hub.providers.resize(1 + h % 3);
        hub.consumers.resize(1 + (h + 1) % 4);
        hub.bStorage.resize(h % 2);
        hub.sinkers.resize((h + 2) % 3);
        config.externalProviders[h].enabled = h % 2 == 0;
    }
    // The configuration goes in first: the reset takes it from the global, and the loop below
    // reads its batteries through g_hubs.
    g_configuration = config;
    resetRecordedResultsForRun(g_configuration);
    std::vector<double> stored;
    for (const HubRecord& hub : g_hubs) {
        for (const ResourceRecord& battery : hub.bStorage) {
            // Starting energy per battery in HUB order and then list order: a capacity of 200 at
            // 50 % gives 100.
            stored.push_back(battery.capacity * battery.initialSoc / 100.0);
        }
    }
    synthetic::Noise noise;
    // The stored energies and the noise are handed on from one interval to the next, so the
    // intervals must be appended in order.
    for (int i = 0; i < intervals; ++i) {
        synthetic::appendInterval(static_cast<std::size_t>(i), shape.step, stored, noise);
    }
    g_resultsValid = true;
}

// Counts the lists holding exactly one value per interval. Rows of any other length, such as empty
// ones, are left out. At least one interval must be recorded, or every empty list would match.
std::size_t intervalLists() {
    const std::size_t n = g_intervals.size();
    std::size_t count = n == g_procurementFundingBalance.size() ? 1 : 0;
    for (const EntityTrace& trace : g_entityTraces) {
        // Each comparison adds 1 or 0, so power and state of charge count as separate series.
        count += (trace.power.size() == n) + (trace.soc.size() == n);
    }
    for (const EntitySeriesTable* table :
         {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
          &g_providerUnsoldCompensation, &g_providerUnsoldValue, &g_consumerSettlementPrice}) {
        for (const auto& row : *table) {
            count += row.size() == n;
        }
    }
    for (const BatterySeriesTable* table :
         {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
          &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
          &g_batteryDischargedEnergy}) {
        for (const auto& hub : *table) {
            for (const auto& series : hub) {
                count += series.size() == n;
            }
        }
    }
    return count;
}

// Laying the values out side by side computes those that are computed on their first read.
void readEveryValue(const CurveList& curves) {
    for (const CurveRecord& curve : curves) {
        // The result is dropped on purpose; the call is made for the values it leaves in the
        // store.
        curve.values.span();
        curve.times.span();
    }
}

// Every graph group of both families, the stability selection and the flow traces, every value
// read: what the views of a whole session leave in the run's result store.
std::size_t derivedBytesHeld() {
    for (bool economics : {false, true}) {
        // Walks the groups as consecutive numbers, so a group numbered outside Hubs to Stability
        // would not be read or counted.
        for (int group = SeriesGroups::Hubs; group <= SeriesGroups::Stability; ++group) {
            readEveryValue(buildSeriesCatalogue(group, economics));
        }
    }
    // All 32 bits are set, so no factor is left out of the selection.
    readEveryValue(selectStabilitySeries(0xFFFFFFFFu));
    for (const FlowTrace& trace : getFlowTraces()) {
        trace.power.span();
        trace.soc.span();
        trace.unitPrice.span();
    }
    // Must come last, since the store grows with the reads above.
    return resultStore().heldBytes();
}

// When the tables change their shape, this count tells the estimate to follow.
TEST_F(RunMemoryEstimateTest, CountsTheSeriesTheRunRecords) {
    const int intervals = 40;
    fillMixedRun(intervals);
    EXPECT_EQ(estimateRunMemory(g_configuration, intervals).recordedSeries, intervalLists());
}

// The derived terms model the run's result store.
TEST_F(RunMemoryEstimateTest, CoversWhatTheResultStoreHoldsOnceEveryCurveIsRead) {
    const int intervals = 5000;
    fillMixedRun(intervals);
    const RunMemoryEstimate estimate = estimateRunMemory(g_configuration, intervals);
    const auto held = static_cast<double>(derivedBytesHeld());
    // With nothing held, the lower bound below would pass whatever the estimate says.
    ASSERT_GT(held, 0.0);
    // The estimate may never fall short of what is held, and may exceed it by a quarter at most:
    // for 100 MB held, 100 to 125 MB.
    EXPECT_GE(static_cast<double>(estimate.derivedResults), held);
    EXPECT_LE(static_cast<double>(estimate.derivedResults), held * 1.25);
}

TEST_F(RunMemoryEstimateTest, ModeBCountsItsHorizonAuditLines) {
    installEmptyHubs(4);
    addLine(0, 1, 10.0, 1.0, 1.0);
    addLine(1, 2, 10.0, 1.0, 1.0);
    g_duration = 100.0;
    g_timeStep = 1.0;
    g_horizon = 1.0;
    // Taken before the mode is switched, as the baseline without audit lines.
    const RunMemoryEstimate modeA = estimateRunMemory(g_configuration, 100);
    g_mode = 1;
    // With a step and a Horizon of 1 h, each of the 100 intervals starts a Horizon. At 4 h only
    // every fourth does, 25 in all, so the log shrinks.
    const RunMemoryEstimate everyInterval = estimateRunMemory(g_configuration, 100);
    g_horizon = 4.0;
    const RunMemoryEstimate everyFourth = estimateRunMemory(g_configuration, 100);
    EXPECT_GT(everyInterval.eventLog, everyFourth.eventLog);
    EXPECT_GT(everyFourth.eventLog, modeA.eventLog);
    // The Horizon affects the log only; the recorded tables depend on the network and the
    // intervals.
    EXPECT_EQ(everyInterval.recordedTables, modeA.recordedTables);
}

TEST(RunMemoryRefusalTest, SaysWhatItNeedsWhatThereIsAndWhatToReduce) {
    // Sizes are divided by 2^30 and shown with one decimal, so 90 and a half units read 90.5 GB.
    EXPECT_EQ(runMemoryRefusalText(90 * kGiB + kGiB / 2, 18 * kGiB, 100000, 25600),
              "SIMULATION NOT STARTED - NOT ENOUGH MEMORY\nThis run and the analysis of its "
              "results need about 90.5 GB of memory; 18.0 GB are available.\nReduce the number "
              "of intervals (now 100000: duration / step) or of resources (now 25600), then "
              "start again. The configuration is unchanged.");
    std::string message = "untouched";
    installEmptyHubs(1);
    EXPECT_TRUE(runFitsInMemory(g_configuration, 10, 4 * kGiB, message));
    EXPECT_EQ(message, "untouched");
    // Memory equal to the program's reserve leaves nothing for the run, so even ten intervals on
    // one HUB are refused.
    EXPECT_FALSE(runFitsInMemory(g_configuration, 10, kProgramMemoryReserve, message));
}

TEST_F(RunMemoryEstimateTest, TheLargestNetworkAtOneHundredThousandIntervalsIsRefusedUpFront) {
    installLargestNetwork();
    const RunMemoryEstimate estimate = estimateRunMemory(g_configuration, kMaxIntervals);
    // The recorded tables alone, and the analysis beside them: bounded by what it keeps, not by
    // every series it could derive.
    EXPECT_GT(estimate.recordedTables, 80 * kGiB);
    EXPECT_GT(estimate.derivedResults, kComputedValueBudget);
    EXPECT_LT(estimate.derivedResults, estimate.recordedTables / 2);
    // Placed after the size checks, so those hold on every machine. Where the run would fit,
    // ezuRun would really start it, so the test stops here.
    if (availableMemoryBytes() > estimate.total()) {
        GTEST_SKIP() << "this machine has room for the largest run";
    }
    const ConfigurationAggregate before = g_configuration;
    const std::string result = ezuRun({});
    // A search from position 0 that returns 0 means "starts with". The text is matched only up to
    // the sizes, since the available memory differs between machines.
    EXPECT_EQ(result.rfind("SIMULATION NOT STARTED - NOT ENOUGH MEMORY\nThis run and the "
                           "analysis of its results need about ",
                           0),
              0u)
        << result;
    EXPECT_NE(result.find("Reduce the number of intervals (now 100000: duration / step) or of "
                          "resources (now 25600)"),
              std::string::npos);
    EXPECT_TRUE(g_configuration == before);
    // The refusal is about memory, not rules, so the configuration still counts as validated.
    EXPECT_TRUE(g_configValidated);
    EXPECT_FALSE(ezuResultsAvailable());
    EXPECT_TRUE(g_intervals.empty());
    EXPECT_TRUE(g_entityTraces.empty());
    EXPECT_TRUE(g_eventLog.empty());
    EXPECT_FALSE(g_eventLogSaved);
    // A refused run must not create the output folder either.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Results"));
}

// Under a limit of the process's own, the estimate is measured against the room left.
TEST_F(RunMemoryEstimateTest, ARunIsRefusedOrRunsByTheRoomItHas) {
    if (!memoryLimitsApply()) {
        GTEST_SKIP() << "address-space limits do not bind under AddressSanitizer";
    }
    installEmptyHubs(1);
    g_hubs[0].providers.push_back(resource("P1", 10.0));
    g_hubs[0].consumers.push_back(resource("C1", 10.0));
    g_timeStep = 1.0;
    g_duration = 20000.0;
    // The estimate plus the program's reserve, the point around which the two limits below are
    // set.
    const std::uint64_t needed =
        estimateRunMemory(g_configuration, 20000).total() + kProgramMemoryReserve;
    const auto runIn = [](std::size_t room) {
        return runWithMemoryLimit(room, []() -> std::string {
            // The run must come before the query, which reports on its results. The child hands
            // both back as one text.
            const std::string text = ezuRun({});
            return (ezuResultsAvailable() ? "available\n" : "unavailable\n") + text;
        });
    };
    // Half and double the need keep both runs well away from the borderline, where the process's
    // own use could tip the result.
    const ChildOutcome tight = runIn(needed / 2);
    // A refusal is a normal return, so the child must end with code 0 instead of dying on a failed
    // allocation.
    EXPECT_EQ(tight.exitCode, 0) << tight.report;
    EXPECT_EQ(tight.report.rfind("unavailable\nSIMULATION NOT STARTED - NOT ENOUGH MEMORY\n", 0),
              0u)
        << tight.report;
    const ChildOutcome roomy = runIn(needed * 2);
    EXPECT_EQ(roomy.exitCode, 0) << roomy.report;
    EXPECT_EQ(roomy.report.rfind("available\nNATIVE C++ MULTI-HUB SIMULATION COMPLETED", 0), 0u)
        << roomy.report;
}

} // namespace
