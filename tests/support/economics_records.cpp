/*
 * Builds run records by hand and checks registered series against expected values. The make
 * functions fill single records, which installOneHubMarket combines into a small completed run in
 * the engine's global state. The checks build on each other: expectCatalogue calls expectSeries
 * per title, which looks its series up with findSeries.
 */
#include "support/economics_records.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "support/network_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

EntityTrace makeTrace(const std::string& name, int hub, int kind, Values power, double tariff,
                      Values soc) {
    EntityTrace trace;
    trace.name = name;
    trace.hub = hub;
    trace.kind = kind;
    trace.tariff = tariff;
    trace.power = std::move(power);
    trace.soc = std::move(soc);
    return trace;
}

ResourceRecord makeResource(const std::string& id, double tariff, double linkEfficiency,
                            double distance) {
    ResourceRecord resource;
    resource.id = id;
    resource.tariff = tariff;
    resource.linkEfficiency = linkEfficiency;
    resource.distance = distance;
    return resource;
}

IntervalRecord makeInterval(double start, Values demand, Values unserved, Values sentAB,
                            Values sentBA) {
    IntervalRecord interval;
    interval.start = start;
    interval.demand = std::move(demand);
    interval.unserved = std::move(unserved);
    // Must run before the moves below, which take the contents of both vectors. A line gets a net
    // value only if both directions are given; with the default arguments net stays empty.
    for (std::size_t l = 0; l < sentAB.size() && l < sentBA.size(); ++l) {
        interval.net.push_back(sentAB[l] - sentBA[l]);
    }
    interval.sentAB = std::move(sentAB);
    interval.sentBA = std::move(sentBA);
    return interval;
}

void installOneHubMarket() {
    // Comes first because the lines below index g_hubs[0].
    installEmptyHubs(1);
    g_transmissionTariff = 0.01;
    g_timeStep = 1.0;
    g_duration = 2.0;
    g_hubs[0].providers = {makeResource("P1", 0.1)};
    g_hubs[0].consumers = {makeResource("C1", 0.3, 0.9, 2.0)};
    g_hubs[0].sinkers = {makeResource("S1", 0.1)};
    g_entityTraces = {
        makeTrace("P1", 0, EntityKinds::Provider, {14, 5}, 0.1),
        makeTrace("C1", 0, EntityKinds::Consumer, {10, 5}, 0.3),
        makeTrace("S1", 0, EntityKinds::Sinker, {4, 0}),
    };
    // Rows follow the order of g_entityTraces: row 0 is P1, row 1 is C1, row 2 is S1. A row stays
    // empty where the table does not apply to that trace.
    g_providerUnsoldCompensation = {{0.9, 0.5}, {}, {}};
    g_consumerSettlementPrice = {{}, {0.25, 0.25}, {}};
    g_intervals = {makeInterval(0.0, {10}, {0}), makeInterval(1.0, {5}, {5})};
    g_resultsValid = true;
}

LineRecord makeLine(int hubA, int hubB, double length, double efficiencyAB, double efficiencyBA) {
    LineRecord line;
    line.hubA = hubA;
    line.hubB = hubB;
    line.length = length;
    line.efficiencyAB = efficiencyAB;
    line.efficiencyBA = efficiencyBA;
    return line;
}

std::vector<std::string> seriesLabels(const std::vector<SeriesRecord>& catalogue) {
    std::vector<std::string> labels;
    for (const SeriesRecord& series : catalogue) {
        labels.push_back(series.name);
    }
    return labels;
}

// Returns the first match as a pointer into the catalogue, valid only while that vector lives
// unchanged. The failure is non-fatal, so the caller goes on and must check for null.
const SeriesRecord* findSeries(const std::vector<SeriesRecord>& catalogue,
                               const std::string& label) {
    for (const SeriesRecord& series : catalogue) {
        if (series.name == label) {
            return &series;
        }
    }
    ADD_FAILURE() << "no series " << label;
    return nullptr;
}

void expectSeries(const std::vector<SeriesRecord>& catalogue, const std::string& label,
                  const Values& expected, double tolerance) {
    const SeriesRecord* series = findSeries(catalogue, label);
    // A failed ASSERT leaves only this function, so a caller such as expectCatalogue still checks
    // its remaining series. The size check keeps the loop within both vectors.
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->power.size(), expected.size()) << label;
    for (std::size_t j = 0; j < expected.size(); ++j) {
        // NaN needs its own branch, since EXPECT_NEAR fails even when both values are NaN.
        if (std::isnan(expected[j])) {
            EXPECT_TRUE(std::isnan(series->power[j])) << label << " [" << j << "]";
        } else {
            EXPECT_NEAR(series->power[j], expected[j], tolerance) << label << " [" << j << "]";
        }
    }
}

void expectCatalogue(const std::vector<SeriesRecord>& catalogue, const std::string& prefix,
                     const std::vector<std::pair<std::string, Values>>& expected) {
    std::vector<std::string> labels;
    for (const auto& [title, values] : expected) {
        labels.push_back(prefix + title);
        expectSeries(catalogue, prefix + title, values);
    }
    // The loop finds missing or wrong series; comparing the whole label list also catches extra,
    // repeated or reordered ones.
    EXPECT_EQ(seriesLabels(catalogue), labels);
}
