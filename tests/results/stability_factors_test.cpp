/*
 * Checks the stability factors computed from a recorded run: SSF from Sinker absorption, TLSF from
 * the load on each line direction, PSF from supply against demand, and GSF as their mean. The
 * fixtures fill the global configuration, traces and intervals by hand; computeStabilityFactors
 * reads them and registers series in one catalogue, with a parallel vector holding the group of
 * each. selectStabilitySeries turns the groups chosen by a bit mask into curves, computing the
 * factors first when needed. One fixture has a single HUB with batteries and an external supply,
 * the other has two HUBs and a line.
 */
#include "results/stability_factors.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Values = std::vector<double>;

// Power holds one entry per interval. Only the battery passes soc, where entry k is the charge
// after interval k, so interval k + 1 starts from it.
EntityTrace trace(const char* name, int hub, int kind, Values power, Values soc = {}) {
    EntityTrace t;
    t.name = name;
    t.hub = hub;
    t.kind = kind;
    t.power = std::move(power);
    t.soc = std::move(soc);
    return t;
}

// Replaces the recorded intervals and sets nothing but the start. Per-line limits and transfers
// have to be filled in afterwards, because calling this again would discard them.
void recordIntervals(const Values& starts) {
    g_intervals.clear();
    for (double start : starts) {
        IntervalRecord interval;
        interval.start = start;
        g_intervals.push_back(interval);
    }
}

// The label alone is ambiguous, because SSF, TLSF and PSF are registered both in their own group
// and in group 3. The result refers into the global catalogue, so it must not be kept across a new
// computation. When nothing matches, the failure is recorded and a static empty vector is
// returned, since a reference to a local one would dangle.
const SeriesValues& seriesValues(const std::string& label, int group) {
    for (std::size_t i = 0; i < g_stabilitySeries.size(); ++i) {
        if (g_stabilitySeries[i].name == label && g_stabilitySeriesGroups[i] == group) {
            return g_stabilitySeries[i].power;
        }
    }
    ADD_FAILURE() << "no series " << label << " in group " << group;
    static const SeriesValues none;
    return none;
}

void expectValues(const std::string& label, int group, const Values& expected) {
    const SeriesValues& actual = seriesValues(label, group);
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        // NaN compares unequal to everything, itself included, so a closeness check could never
        // accept the value that marks a direction without capacity.
        if (std::isnan(expected[k])) {
            EXPECT_TRUE(std::isnan(actual[k])) << label << " [" << k << "]";
        } else {
            EXPECT_NEAR(actual[k], expected[k], 1e-12) << label << " [" << k << "]";
        }
    }
}

std::vector<std::string> labelsOf(const CurveList& curves) {
    std::vector<std::string> labels;
    for (const CurveRecord& curve : curves) {
        labels.push_back(curve.name);
    }
    return labels;
}

// One HUB over three intervals of 0.5 h, the last cut to 0.25 h by the duration.
class OneHubStabilityTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(1);
        g_timeStep = 0.5;
        g_duration = 1.25;

        // K = min(10, 8) * 0.5 = 4; the second Sinker has no power.
        ResourceRecord sinker;
        sinker.id = "S1";
        sinker.power = 10.0;
        sinker.linkCapacity = 8.0;
        sinker.linkEfficiency = 0.5;
        ResourceRecord idleSinker = sinker;
        idleSinker.id = "S2";
        idleSinker.power = 0.0;
        g_hubs[0].sinkers = {sinker, idleSinker};

        ExternalProviderRecord& external = g_externalProviders[0];
        external.enabled = true;
        external.pmax = 20.0;
        external.lineCapacity = 15.0;

        ResourceRecord battery;
        battery.id = "B1";
        battery.capacity = 100.0;
        battery.power = 30.0;
        battery.linkCapacity = 20.0;
        battery.linkEfficiency = 0.9;
        battery.initialSoc = 50.0;
        battery.minSoc = 20.0;
        // Starts at its minimum and has no trace: it never adds discharge power.
        ResourceRecord empty = battery;
        empty.id = "B2";
        empty.initialSoc = 20.0;
        g_hubs[0].bStorage = {battery, empty};

        PerformanceEvent externalEvent;
        externalEvent.hub = 0;
        externalEvent.kind = EntityKinds::ExternalProvider;
        externalEvent.index = 0;
        externalEvent.points = {{1.0, 50.0}};
        PerformanceEvent batteryEvent;
        batteryEvent.hub = 0;
        batteryEvent.kind = EntityKinds::BStorage;
        batteryEvent.index = 0;
        // The point lies just after the interval start. Without a tolerance the 50 % would wait
        // until 1 h, and the second battery figure would be 0.9 * 20 = 18 instead of 0.9 * 15 =
        // 13.5.
        batteryEvent.points = {{0.5 + 0.5e-10, 50.0}}; // already applies at 0.5 h
        g_performanceEvents = {externalEvent, batteryEvent};

        // B1 charges at -2 in the second interval, which has to show as zero discharge, not as
        // negative supply. Its last soc entry, 25, closes the run and limits no interval.
        g_entityTraces = {
            trace("P1", 0, EntityKinds::Provider, {10, 12, 8}),
            trace("C1", 0, EntityKinds::Consumer, {30, 40, 50}),
            trace("B1", 0, EntityKinds::BStorage, {3, -2, 1}, {40, 21, 25}),
            trace("S1", 0, EntityKinds::Sinker, {2, 0, 4}),
            trace("HUB1_External", 0, EntityKinds::ExternalProvider, {5, 6, 7}),
        };
        // Rows line up with g_entityTraces by position, so only the first, for P1, holds offers.
        g_providerOfferedPower = {{11, 12, 9}, {}, {}, {}, {}};
        recordIntervals({0.0, 0.5, 1.0});
        g_resultsValid = true;
    }
};

TEST_F(OneHubStabilityTest, FactorsAndComponentsMatchHandComputedValues) {
    computeStabilityFactors();
    const std::vector<std::string> labels = {
        "SSF(t) [dimensionless]",
        "Total Sinker absorbed power [kW]",
        "PSF(t) [dimensionless]",
        "Total internal + external + battery AVAILABLE power [kW]",
        "Available External Provider power [kW]",
        "Actual External Provider purchased power [kW]",
        "Available Battery Storage discharge power (start-of-step SOC) [kW]",
        "Actual Battery Storage discharge power [kW]",
        "Total Consumer requested power [kW]",
        "GSF(t) [dimensionless]",
        "SSF(t) [dimensionless]",
        "PSF(t) [dimensionless]",
    };
    std::vector<std::string> actual;
    for (const SeriesRecord& series : g_stabilitySeries) {
        actual.push_back(series.name);
        EXPECT_EQ(series.hub, -1);
        EXPECT_EQ(series.kind, SeriesKinds::Derived);
    }
    EXPECT_EQ(actual, labels);
    // Group 1 is absent because there is no line, and group 3 repeats SSF and PSF beside GSF.
    EXPECT_EQ(g_stabilitySeriesGroups, (std::vector<int>{0, 0, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3}));

    // SSF is 1 / (absorbed / K + 1): with K = 4, absorbing 2 kW gives 0.667, nothing gives 1 and
    // the full 4 kW gives 0.5.
    const Values ssf = {1.0 / (2.0 / 4.0 + 1.0), 1.0, 1.0 / (4.0 / 4.0 + 1.0)};
    expectValues("SSF(t) [dimensionless]", 0, ssf);
    expectValues("Total Sinker absorbed power [kW]", 0, {2, 0, 4});
    // External: min(15, f * 20) with f = 0.5 from 1 h on.
    expectValues("Available External Provider power [kW]", 2, {15, 15, 10});
    expectValues("Actual External Provider purchased power [kW]", 2, {5, 6, 7});
    // Battery: start SOC 50, then the recorded 40 and 21; power limit min(20, f * 30) with
    // f = 0.5 from 0.5 h on; energy limit (SOC - 20) % of 100 kWh over the interval length.
    // 0.9 * min(20, 30 / 0.5), 0.9 * min(15, 20 / 0.5), 0.9 * min(15, 1 / 0.25)
    expectValues("Available Battery Storage discharge power (start-of-step SOC) [kW]", 2,
                 {18, 13.5, 3.6});
    expectValues("Actual Battery Storage discharge power [kW]", 2, {3, 0, 1});
    expectValues("Total Consumer requested power [kW]", 2, {30, 40, 50});
    // The offered power replaces the actual Provider output.
    const Values available = {18 + 15 + 11, 13.5 + 15 + 12, 3.6 + 10 + 9};
    expectValues("Total internal + external + battery AVAILABLE power [kW]", 2, available);
    // PSF is supply over supply plus demand, 44 / (44 + 30) = 0.595 in the first interval. With no
    // line factors GSF is the mean of PSF and SSF, there (0.595 + 0.667) / 2 = 0.631.
    Values psf;
    Values gsf;
    const Values demand = {30, 40, 50};
    for (std::size_t k = 0; k < 3; ++k) {
        psf.push_back(available[k] / (available[k] + demand[k]));
        gsf.push_back((psf[k] + ssf[k]) / 2.0);
    }
    expectValues("PSF(t) [dimensionless]", 2, psf);
    expectValues("PSF(t) [dimensionless]", 3, psf);
    expectValues("SSF(t) [dimensionless]", 3, ssf);
    expectValues("GSF(t) [dimensionless]", 3, gsf);
}

TEST_F(OneHubStabilityTest, ActualProviderOutputWhenNoOfferRowCoversTheRun) {
    // Two entries do not cover three intervals, and the row is then ignored as a whole: the first
    // interval uses the actual 10, not the offered 11.
    g_providerOfferedPower = {{11, 12}, {}, {}, {}, {}};
    computeStabilityFactors();
    expectValues("Total internal + external + battery AVAILABLE power [kW]", 2,
                 {18 + 15 + 10, 13.5 + 15 + 12, 3.6 + 10 + 8});
}

TEST_F(OneHubStabilityTest, NoSinkerCapacityKeepsSsfAtOne) {
    // K becomes min(10, 8) * 0 = 0, and SSF is 1 instead of a division by it. The absorbed power
    // is still reported as recorded.
    g_hubs[0].sinkers[0].linkEfficiency = 0.0;
    computeStabilityFactors();
    expectValues("SSF(t) [dimensionless]", 0, {1, 1, 1});
    expectValues("Total Sinker absorbed power [kW]", 0, {2, 0, 4});
}

TEST_F(OneHubStabilityTest, AvailableExternalPowerFollowsTheFirstMatchingSchedule) {
    // The first event for the HUB and kind settles the outcome even when disabled: the enabled one
    // behind it would lower the later values to 2 kW, yet 15 is expected throughout.
    PerformanceEvent disabled;
    disabled.hub = 0;
    disabled.kind = EntityKinds::ExternalProvider;
    disabled.enabled = false;
    disabled.points = {{0.0, 10.0}};
    PerformanceEvent unordered = disabled;
    unordered.enabled = true;
    // At 0 h the walk meets 0.5 and stops, leaving full power. At 0.5 h it passes both points and
    // the last one read wins, so the result is 10 % of 20 = 2 kW, not 25 % = 5 kW.
    unordered.points = {{0.5, 25.0}, {0.0, 10.0}}; // the walk stops at the first later point
    PerformanceEvent empty = unordered;
    empty.points.clear();
    struct Case {
        const char* what;
        std::vector<PerformanceEvent> events;
        double lineCapacity;
        Values expected;
    };
    const Case cases[] = {
        {"no event", {}, 15.0, {15, 15, 15}},
        {"disabled first event", {disabled, unordered}, 15.0, {15, 15, 15}},
        {"unordered points", {unordered}, 15.0, {15, 2, 2}},
        {"no points", {empty}, 15.0, {15, 15, 15}},
        {"no line capacity", {}, 0.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        g_performanceEvents = c.events;
        g_externalProviders[0].lineCapacity = c.lineCapacity;
        clearDerivedResults(); // the recorded run changed in place
        computeStabilityFactors();
        SCOPED_TRACE(c.what);
        expectValues("Available External Provider power [kW]", 2, c.expected);
        expectValues("Actual External Provider purchased power [kW]", 2, {5, 6, 7});
    }
}

TEST_F(OneHubStabilityTest, WithoutIntervalsTheSeriesAreEmpty) {
    g_intervals.clear();
    computeStabilityFactors();
    // The series are registered even without values, so the catalogue keeps its layout, while a
    // selection returns no curves.
    EXPECT_EQ(g_stabilitySeries.size(), 12u);
    for (const SeriesRecord& series : g_stabilitySeries) {
        EXPECT_TRUE(series.power.empty()) << series.name;
    }
    EXPECT_TRUE(selectStabilitySeries(0xFFFFFFFFu).empty());
}

// Two HUBs joined by one line that carries capacity only from HUB1 to HUB2. There are no
// Sinkers with capacity, no offers, no batteries and no External Providers.
class TwoHubStabilityTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        ResourceRecord sinker;
        sinker.id = "S2";
        // No power means K = 0, so SSF must stay at 1 although the S2 trace absorbs 3 kW
        // throughout.
        sinker.power = 0.0;
        sinker.linkCapacity = 5.0;
        g_hubs[1].sinkers = {sinker};
        LineRecord line;
        line.hubA = 0;
        line.hubB = 1;
        line.capacityAB = 10.0;
        line.capacityBA = 0.0;
        g_lines = {line};
        g_timeStep = 0.5;
        g_duration = 1.5;

        g_entityTraces = {
            trace("P1", 0, EntityKinds::Provider, {10, 10, 0}),
            trace("C2", 1, EntityKinds::Consumer, {10, 30, 0}),
            trace("S2", 1, EntityKinds::Sinker, {3, 3, 3}),
        };
        recordIntervals({0.0, 0.5, 1.0});
        // Recorded limits and transfers; then a record without per-line lists, read from the
        // configured capacities and the signed net; then a direction opened by the record.
        g_intervals[0].limitAB = {10};
        g_intervals[0].limitBA = {0};
        g_intervals[0].sentAB = {5};
        g_intervals[0].sentBA = {0};
        g_intervals[0].net = {5};
        // A negative net runs from HUB2 to HUB1, so -3 reads as 3 kW in that direction and 0 in
        // the other.
        g_intervals[1].net = {-3};
        g_intervals[2].limitAB = {20};
        g_intervals[2].limitBA = {8};
        g_intervals[2].sentAB = {0};
        g_intervals[2].sentBA = {8};
        g_intervals[2].net = {-8};
        g_resultsValid = true;
    }
};

TEST_F(TwoHubStabilityTest, ZeroCapacityDirectionIsNaNAndStaysOutOfGsf) {
    computeStabilityFactors();
    // A factor series and its absorbed power, then a factor and a transfer per line direction,
    // seven power series, and the overview of GSF with SSF, two TLSF and PSF: 18 in all.
    ASSERT_EQ(g_stabilitySeries.size(), 2u + 4 + 7 + 2 + 2 + 1);
    EXPECT_EQ(g_stabilitySeries[2].name, "TLSF HUB1 to HUB2 [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[3].name, "Actual transfer HUB1 to HUB2 [kW]");
    EXPECT_EQ(g_stabilitySeries[4].name, "TLSF HUB2 to HUB1 [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[5].name, "Actual transfer HUB2 to HUB1 [kW]");
    EXPECT_EQ(g_stabilitySeries[13].name, "GSF(t) [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[14].name, "SSF(t) [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[15].name, "TLSF HUB1 to HUB2 [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[16].name, "TLSF HUB2 to HUB1 [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[17].name, "PSF(t) [dimensionless]");
    EXPECT_EQ(g_stabilitySeriesGroups,
              (std::vector<int>{0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));

    const double nan = std::nan("");
    expectValues("SSF(t) [dimensionless]", 0, {1, 1, 1});
    for (int group : {1, 3}) {
        // TLSF is 1 / (transfer / limit + 1), so 5 of 10 kW gives 0.667 and an idle direction
        // gives 1. HUB2 to HUB1 has limit 0, hence NaN, until the last record opens it with 8 of 8
        // kW, giving 0.5.
        expectValues("TLSF HUB1 to HUB2 [dimensionless]", group, {1.0 / 1.5, 1.0, 1.0});
        expectValues("TLSF HUB2 to HUB1 [dimensionless]", group, {nan, nan, 0.5});
    }
    expectValues("Actual transfer HUB1 to HUB2 [kW]", 1, {5, 0, 0});
    expectValues("Actual transfer HUB2 to HUB1 [kW]", 1, {0, 3, 8});
    // Supply 10 against demand 10, then 30; nothing against nothing.
    expectValues("PSF(t) [dimensionless]", 2, {0.5, 0.25, 1.0});
    // The divisor is the number of usable factors: three while one direction is NaN, four once it
    // opens. Adding the NaN would turn the whole mean into NaN.
    expectValues("GSF(t) [dimensionless]", 3,
                 {(1 + 0.5 + 1.0 / 1.5) / 3, (1 + 0.25 + 1) / 3, (1 + 1 + 1 + 0.5) / 4});
}

TEST_F(TwoHubStabilityTest, SelectionByGroupBits) {
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> labels;
    };
    // Bit g of the mask stands for group g. Bits without a group, 4 and 31 here, select nothing,
    // and curves come back in catalogue order.
    const Case cases[] = {
        {1u << 3,
         {"GSF(t) [dimensionless]", "SSF(t) [dimensionless]", "TLSF HUB1 to HUB2 [dimensionless]",
          "TLSF HUB2 to HUB1 [dimensionless]", "PSF(t) [dimensionless]"}},
        {1u << 1,
         {"TLSF HUB1 to HUB2 [dimensionless]", "Actual transfer HUB1 to HUB2 [kW]",
          "TLSF HUB2 to HUB1 [dimensionless]", "Actual transfer HUB2 to HUB1 [kW]"}},
        {1u << 0, {"SSF(t) [dimensionless]", "Total Sinker absorbed power [kW]"}},
        {(1u << 4) | (1u << 31), {}},
        {0u, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(labelsOf(selectStabilitySeries(c.mask)), c.labels) << c.mask;
        // The count stays at 18 over repeated selections, so a further call must not append the
        // series again.
        EXPECT_EQ(g_stabilitySeries.size(), 18u) << c.mask; // computed for the selection
    }
    EXPECT_EQ(selectStabilitySeries(7).size(), 2u + 4 + 7);

    const CurveList overview = selectStabilitySeries(8);
    ASSERT_FALSE(overview.empty());
    const CurveRecord& gsf = overview.front();
    EXPECT_EQ(gsf.temporalType, TemporalTypes::IntervalRate);
    EXPECT_EQ(gsf.times, (Values{0.0, 0.5, 1.0}));
    // Boundaries hold one value more than times, the end of the last interval: 1.0 + 0.5 = 1.5.
    EXPECT_EQ(gsf.boundaries, (Values{0.0, 0.5, 1.0, 1.5}));
    EXPECT_EQ(gsf.values, g_stabilitySeries[13].power);
}

TEST_F(TwoHubStabilityTest, NothingIsSelectedWithoutResults) {
    // The recorded data is still in place, so the flag alone blocks the selection.
    g_resultsValid = false;
    EXPECT_TRUE(selectStabilitySeries(0xFFFFFFFFu).empty());
    EXPECT_TRUE(g_stabilitySeries.empty()); // not computed
}

TEST_F(TwoHubStabilityTest, CurvesWithUnusableTimesAreDropped) {
    // The last interval is left with no length. The factors are still computed and catalogued, but
    // every curve shares these times, so one bad start empties the whole selection.
    g_intervals[2].start = 1.5; // equal to the duration
    EXPECT_TRUE(selectStabilitySeries(0xFFFFFFFFu).empty());
    EXPECT_EQ(g_stabilitySeries.size(), 18u);
}

} // namespace
