/*
 * Checks the summary rows that collectKeyMetrics builds from the global state of a finished run.
 * The fixture fills the globals with a small run whose sums can be done by hand, and its add
 * helpers put batteries, a line or a Consumer on top before the rows are collected. Tests then
 * look rows up by name and compare them with hand-worked totals. Input that is short, negative or
 * of zero length must turn the affected rows into NaN, while a run without valid results or
 * without intervals gives no rows.
 */
#include "results/key_metrics.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Group, name and unit in the order the rows must come out, since the first test compares them
// index by index. The last six are the stability rows, whose values are checked apart from the
// others.
const std::vector<std::vector<std::string>> kRows = {
    {"Power", "Internal generation", "kWh"},
    {"Power", "Consumer demand", "kWh"},
    {"Power", "Consumer energy served", "kWh"},
    {"Power", "Unserved demand", "kWh"},
    {"Power", "External purchased energy", "kWh"},
    {"Storage", "Charging energy received", "kWh"},
    {"Storage", "Discharge energy recorded", "kWh"},
    {"Storage", "Initial stored energy", "kWh"},
    {"Storage", "Final stored energy", "kWh"},
    {"Storage", "Final aggregate SOC", "%"},
    {"Transmission", "Inter-HUB energy sent (all hops)", "kWh"},
    {"Transmission", "Inter-HUB energy losses", "kWh"},
    {"Economics", "Estimated consumer expenditure", "EUR"},
    {"Economics", "Effective weighted consumer price", "EUR/kWh"},
    {"Economics", "External procurement cost", "EUR"},
    {"Stability", "SSF minimum", ""},
    {"Stability", "SSF time-weighted mean", ""},
    {"Stability", "PSF minimum", ""},
    {"Stability", "PSF time-weighted mean", ""},
    {"Stability", "GSF minimum", ""},
    {"Stability", "GSF time-weighted mean", ""},
};

// Takes the first row with the name, whatever its group. A missing name marks the test as failed
// but lets it go on with 0, because the fatal gtest assertions cannot be used in a function that
// returns a value.
double metric(const std::vector<KeyMetric>& rows, const std::string& name) {
    for (const KeyMetric& row : rows) {
        if (row.name == name) {
            return row.value;
        }
    }
    ADD_FAILURE() << "no metric " << name;
    return 0.0;
}

// Two HUBs over two intervals of 1 h and 0.5 h. Without lines, batteries or Consumers at first;
// the tests add them.
class KeyMetricsTest : public EngineFixture {
protected:
    // Intervals store only their start, so the lengths follow from the starts and the duration:
    // 1.0 - 0.0 = 1 h and 1.5 - 1.0 = 0.5 h. A test that changes g_duration thereby changes the
    // last length.
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_lines.clear();
        g_timeStep = 1.0;
        g_duration = 1.5;
        g_hubs[0].providers = {makeResource("P1", 0.1)};
        g_entityTraces = {makeTrace("P1", 0, EntityKinds::Provider, {4, 4}, 0.1)};
        g_intervals = {makeInterval(0.0, {0, 0}, {0, 0}), makeInterval(1.0, {0, 0}, {0, 0})};
        // Final stored energy is read from the last interval, one entry per HUB, so addBatteries
        // overwrites just this one.
        g_intervals[1].storedEnergy = {0, 0};
        g_hubTotals.assign(2, HubRunTotals{});
        // The rows add both HUBs: 6 + 1 = 7 generated, 3 + 2 = 5 served, 1 + 0.5 = 1.5 unserved,
        // hence a demand of 6.5. The last two columns give 3 kWh bought for 0.6 + 0.3 = 0.9 EUR.
        g_hubTotals[0] = {6.0, 3.0, 1.0, 0, 0, 0, 0, 0, 2.0, 0.6};
        g_hubTotals[1] = {1.0, 2.0, 0.5, 0, 0, 0, 0, 0, 1.0, 0.3};
        g_resultsValid = true;
    }

    // Initial energy is capacity times SOC: 10 * 50% + 30 * 20% = 5 + 6 = 11 kWh. At the end 7 + 5
    // = 12 kWh of 40 kWh capacity make 30%, which differs from the plain mean of the two
    // batteries' percentages. The energy lists are indexed by HUB, battery and interval.
    void addBatteries() {
        ResourceRecord b1 = makeResource("B1");
        b1.capacity = 10.0;
        b1.initialSoc = 50.0;
        ResourceRecord b2 = b1;
        b2.id = "B2";
        b2.capacity = 30.0;
        b2.initialSoc = 20.0;
        g_hubs[0].bStorage = {b1};
        g_hubs[1].bStorage = {b2};
        g_batteryChargedEnergy = {{{1.0, 2.0}}, {{0.5, 0.0}}};
        g_batteryDischargedEnergy = {{{0.0, 0.25}}, {{3.0, 0.0}}};
        g_intervals[1].storedEnergy = {7.0, 5.0};
    }

    // Each direction is used in one interval only, so a mix-up of the two efficiencies would show
    // in the losses.
    void addLine() {
        g_lines = {makeLine(0, 1, 10.0, 0.9, 0.8)};
        g_intervals[0].sentAB = {2};
        g_intervals[0].sentBA = {0};
        g_intervals[1].sentAB = {0};
        g_intervals[1].sentBA = {4};
    }

    void addConsumer() {
        g_hubs[0].consumers = {makeResource("C1", 0.3)};
        g_entityTraces.push_back(makeTrace("C1", 0, EntityKinds::Consumer, {4, 2}, 0.3));
        // The price lists follow the order of g_entityTraces: the empty one belongs to P1 and the
        // second to C1, which has just been appended.
        g_consumerSettlementPrice = {{}, {0.25, 0.5}};
        g_intervals[0].demand = {4, 0};
        g_intervals[1].demand = {2, 0};
    }
};

TEST_F(KeyMetricsTest, TwentyOneRowsInGroupOrderWithoutBatteriesConsumersOrLines) {
    const std::vector<KeyMetric> rows = collectKeyMetrics();
    ASSERT_EQ(rows.size(), kRows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].group, kRows[r][0]);
        EXPECT_EQ(rows[r].name, kRows[r][1]);
        EXPECT_EQ(rows[r].unit, kRows[r][2]);
    }
    // NaN stands for a ratio or amount that has no basis here: no battery capacity for the SOC and
    // no Consumer for expenditure and price. It needs its own branch below because NaN never
    // compares equal, not even to itself.
    const double expected[] = {7.0, 6.5, 5.0, 1.5, 3.0, 0, 0, 0, 0, NAN, 0, 0, NAN, NAN, 0.9};
    for (std::size_t r = 0; r < std::size(expected); ++r) {
        if (std::isnan(expected[r])) {
            EXPECT_TRUE(std::isnan(rows[r].value)) << rows[r].name;
        } else {
            EXPECT_DOUBLE_EQ(rows[r].value, expected[r]) << rows[r].name;
        }
    }
    // No Sinker capacity: the Sinker factor stays 1.
    EXPECT_EQ(metric(rows, "SSF minimum"), 1.0);
    EXPECT_EQ(metric(rows, "SSF time-weighted mean"), 1.0);
    EXPECT_TRUE(notices.empty());
}

TEST_F(KeyMetricsTest, StorageRowsWithBatteries) {
    addBatteries();
    std::vector<KeyMetric> rows = collectKeyMetrics();
    EXPECT_DOUBLE_EQ(metric(rows, "Charging energy received"), 3.5);
    EXPECT_DOUBLE_EQ(metric(rows, "Discharge energy recorded"), 3.25);
    EXPECT_DOUBLE_EQ(metric(rows, "Initial stored energy"), 11.0);
    EXPECT_DOUBLE_EQ(metric(rows, "Final stored energy"), 12.0);
    EXPECT_DOUBLE_EQ(metric(rows, "Final aggregate SOC"), 30.0);

    // Only the discharge row may suffer from the short list; charging keeps 3.5. The negative
    // stored energy spoils the final energy and, through it, the SOC.
    g_batteryDischargedEnergy[1][0].pop_back(); // one battery series a value short
    g_intervals[1].storedEnergy[1] = -1.0;
    rows = collectKeyMetrics();
    EXPECT_DOUBLE_EQ(metric(rows, "Charging energy received"), 3.5);
    EXPECT_TRUE(std::isnan(metric(rows, "Discharge energy recorded")));
    EXPECT_TRUE(std::isnan(metric(rows, "Final stored energy")));
    EXPECT_TRUE(std::isnan(metric(rows, "Final aggregate SOC")));
}

TEST_F(KeyMetricsTest, TransmissionRowsWithALine) {
    addLine();
    // 2 kW for 1 h forward at 0.9, 4 kW for 0.5 h back at 0.8.
    std::vector<KeyMetric> rows = collectKeyMetrics();
    EXPECT_DOUBLE_EQ(metric(rows, "Inter-HUB energy sent (all hops)"), 4.0);
    EXPECT_NEAR(metric(rows, "Inter-HUB energy losses"), 0.2 + 0.4, 1e-12);

    // The unary plus turns each lambda into a plain function pointer, giving the list one element
    // type. Ending the run at 1.0 h leaves the second interval, which starts there, without
    // length.
    for (auto fault : {+[] { g_intervals[1].sentBA.clear(); },
                       +[] { g_intervals[0].sentAB[0] = -1.0; }, +[] { g_duration = 1.0; }}) {
        // Starts again from the untouched run, so that one fault cannot hide behind the one before
        // it.
        SetUp();
        addLine();
        fault();
        rows = collectKeyMetrics();
        EXPECT_TRUE(std::isnan(metric(rows, "Inter-HUB energy sent (all hops)")));
        EXPECT_TRUE(std::isnan(metric(rows, "Inter-HUB energy losses")));
    }
}

TEST_F(KeyMetricsTest, ConsumerExpenditureAndWeightedPrice) {
    addConsumer();
    // Fully served: 4 kWh at 0.25 EUR/kWh, then 1 kWh at 0.5 EUR/kWh.
    const std::vector<KeyMetric> rows = collectKeyMetrics();
    EXPECT_DOUBLE_EQ(metric(rows, "Estimated consumer expenditure"), 1.5);
    EXPECT_DOUBLE_EQ(metric(rows, "Effective weighted consumer price"), 1.5 / 5.0);
    EXPECT_TRUE(notices.empty());
}

// Minimum and mean over the 1 h and 0.5 h intervals of each factor, taken once per factor.
TEST_F(KeyMetricsTest, StabilityRowsFollowTheFactorSeries) {
    addConsumer();
    const std::vector<KeyMetric> rows = collectKeyMetrics();
    for (const char* factor : {"SSF", "PSF", "GSF"}) {
        // The series are looked up after collectKeyMetrics has run, as nothing else in this test
        // computes them.
        const SeriesRecord* series =
            findSeries(g_stabilitySeries, std::string(factor) + "(t) [dimensionless]");
        ASSERT_NE(series, nullptr);
        ASSERT_EQ(series->power.size(), 2u);
        const SeriesValues& f = series->power;
        EXPECT_DOUBLE_EQ(metric(rows, std::string(factor) + " minimum"), std::min(f[0], f[1]));
        EXPECT_DOUBLE_EQ(metric(rows, std::string(factor) + " time-weighted mean"),
                         (f[0] * 1.0 + f[1] * 0.5) / 1.5);
    }
    // Keeps the comparison above from passing on factors that are constantly 1.
    EXPECT_LT(metric(rows, "PSF minimum"), 1.0);
}

// The flag is set back before the intervals are cleared, so each condition is shown to suffice
// alone.
TEST_F(KeyMetricsTest, NoRowsWithoutACompletedRunOrWithoutIntervals) {
    g_resultsValid = false;
    EXPECT_TRUE(collectKeyMetrics().empty());
    g_resultsValid = true;
    g_intervals.clear();
    EXPECT_TRUE(collectKeyMetrics().empty());
}

} // namespace
