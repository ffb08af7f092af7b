/*
 * Builds curve lists from a hand-made run and compares names, types, values and times with worked
 * numbers. Fixture helpers write the global hubs, lines, intervals and traces;
 * buildSeriesCatalogue turns a group and an economics flag into curves, and expectCurves walks the
 * result. Three intervals of 1, 1 and 0.5 h give rate curves three values and boundary curves
 * four, the first standing for the state before the run. The last two tests feed single series to
 * a SeriesCurveContext instead. Derived results are kept, so asking again for a group after an
 * edit in place takes clearDerivedResults first.
 */
#include "results/series_catalogue.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/result_store.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Marks a value that does not exist, such as a selling price without sales. NaN compares unequal
// to itself, so expectValues asks isnan instead.
const double kNaN = std::nan("");

// The values hold one entry per interval for rate and discrete types and one more for boundary
// types.
struct ExpectedCurve {
    std::string name;
    TemporalType type;
    Values values;
};

// Takes any range of CurveRecord: a CurveList as well as the curves of a SeriesCurveContext.
template <typename Curves> std::vector<std::string> curveNames(const Curves& curves) {
    std::vector<std::string> names;
    for (const CurveRecord& curve : curves) {
        names.push_back(curve.name);
    }
    return names;
}

// Gives the first curve of that name as a pointer into the list, which must outlive it. A missing
// name is recorded as a failure and gives nullptr, so callers have to stop before using it.
const CurveRecord* findCurve(const CurveList& curves, const std::string& name) {
    for (const CurveRecord& curve : curves) {
        if (curve.name == name) {
            return &curve;
        }
    }
    ADD_FAILURE() << "no curve " << name;
    return nullptr;
}

void expectValues(const SeriesValues& actual, const Values& expected, const std::string& what) {
    // A failed ASSERT returns from this helper only, which keeps the loop within bounds; the
    // calling test goes on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << what << " [" << i << "]";
        } else {
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " [" << i << "]";
        }
    }
}

// Interval curves sample the starts 0, 1, 2; boundary curves the boundaries 0, 1, 2, 2.5.
void expectCurve(const CurveList& curves, const ExpectedCurve& expected) {
    const CurveRecord* curve = findCurve(curves, expected.name);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->temporalType, expected.type) << expected.name;
    expectValues(curve->values, expected.values, expected.name);
    EXPECT_EQ(curve->boundaries, (Values{0, 1, 2, 2.5})) << expected.name;
    // These two types are sampled at the boundaries, one more than there are intervals; the others
    // at the interval starts.
    const bool boundaryType = expected.type == TemporalTypes::CumulativeBoundary ||
                              expected.type == TemporalTypes::StateBoundary;
    const Values intervalTimes = {0, 1, 2};
    const Values boundaryTimes = {0, 1, 2, 2.5};
    EXPECT_EQ(curve->times, boundaryType ? boundaryTimes : intervalTimes) << expected.name;
}

void expectCurves(const CurveList& curves, const std::vector<ExpectedCurve>& expected) {
    std::vector<std::string> names;
    for (const ExpectedCurve& curve : expected) {
        names.push_back(curve.name);
        expectCurve(curves, curve);
    }
    // Comparing the whole name lists also catches a wrong order and curves that were not expected.
    EXPECT_EQ(curveNames(curves), names);
}

// Two HUBs over three intervals of 1, 1 and 0.5 h (the duration cuts the last one short).
class SeriesCatalogueTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_lines.clear();
        g_timeStep = 1.0;
        g_duration = 2.5;
        // HUB1 asks for 10, 10 and 0 kW, and 5 kW of the second interval stay unserved;
        // makeInterval takes demand before unserved power.
        g_intervals = {makeInterval(0.0, {10, 0}, {0, 0}), makeInterval(1.0, {10, 0}, {5, 0}),
                       makeInterval(2.0, {0, 0}, {0, 0})};
        g_resultsValid = true;
    }

    // Sets up both halves that the battery curves need: the configuration in HUB1 and the trace of
    // the same name. The trace discharges 2 kW, charges 1 kW, then gives 5e-8 kW, small enough to
    // count as idle. A second call would replace the battery but add another trace.
    void addBattery(double capacity, Values soc) {
        ResourceRecord battery = makeResource("B1", 0.2, 0.9);
        battery.capacity = capacity;
        battery.initialSoc = 50.0;
        g_hubs[0].bStorage = {battery};
        g_entityTraces.push_back(
            makeTrace("B1", 0, EntityKinds::BStorage, {2.0, -1.0, 5e-8}, 0.0, std::move(soc)));
    }

    void addLine() {
        g_lines = {makeLine(0, 1, 10.0, 0.9, 0.9)};
        const Values ab = {2, 0, 1};
        const Values ba = {0, 3, 0};
        for (std::size_t i = 0; i < g_intervals.size(); ++i) {
            g_intervals[i].sentAB = {ab[i]};
            g_intervals[i].sentBA = {ba[i]};
            // Net power is positive from A to B: 2, -3 and 1 kW.
            g_intervals[i].net = {ab[i] - ba[i]};
        }
    }
};

TEST_F(SeriesCatalogueTest, BatteryPowerGroupGivesSixCurvesWithItsStartingState) {
    addBattery(10.0, {30, 40, 40});
    // Energy is 2 * 1 = 2, then 2 - 1 = 1, then 1 + 5e-8 * 0.5 = 1 + 2.5e-8 kWh. That last step is
    // far above the tolerance of 1e-12, so the tiny power must count as energy although the phase
    // is 0. SOC starts from the configured 50 and then takes the three recorded values.
    expectCurves(buildSeriesCatalogue(SeriesGroups::BStorage, false),
                 {
                     {"HUB1 / B1 | Signed power [kW]", TemporalTypes::IntervalRate, {2, -1, 5e-8}},
                     {"HUB1 / B1 | Cumulative energy [kWh]",
                      TemporalTypes::CumulativeBoundary,
                      {0, 2, 1, 1 + 2.5e-8}},
                     {"HUB1 / B1 | SOC [%]", TemporalTypes::StateBoundary, {50, 30, 40, 40}},
                     {"HUB1 / B1 | Cumulative charge [kWh]",
                      TemporalTypes::CumulativeBoundary,
                      {0, 0, 1, 1}},
                     {"HUB1 / B1 | Cumulative discharge [kWh]",
                      TemporalTypes::CumulativeBoundary,
                      {0, 2, 2, 2 + 2.5e-8}},
                     {"HUB1 / B1 | Phase (-1 charge, 0 idle, 1 discharge) [state]",
                      TemporalTypes::DiscreteInterval,
                      {1, -1, 0}},
                 });
}

TEST_F(SeriesCatalogueTest, BatteryWithoutCapacityStartsAtZeroAndWithoutSocHasFiveCurves) {
    addBattery(0.0, {0, 0, 0});
    const CurveList withSoc = buildSeriesCatalogue(SeriesGroups::BStorage, false);
    const CurveRecord* soc = findCurve(withSoc, "HUB1 / B1 | SOC [%]");
    ASSERT_NE(soc, nullptr);
    // Without capacity the configured initial 50 is not used and the curve starts at 0.
    EXPECT_EQ(soc->values, (Values{0, 0, 0, 0}));

    // An empty SOC series drops the SOC curve and leaves the five that need only power.
    g_entityTraces.back().soc.clear();
    clearDerivedResults(); // the recorded tables changed in place
    const CurveList curves = buildSeriesCatalogue(SeriesGroups::BStorage, false);
    EXPECT_EQ(curves.size(), 5u);
    for (const CurveRecord& curve : curves) {
        EXPECT_EQ(curve.name.find("SOC"), std::string::npos);
    }
}

TEST_F(SeriesCatalogueTest, ConsumerCurvesAreTakenAtTheTerminal) {
    g_hubs[0].consumers = {makeResource("C1", 0.3, 0.9)};
    // The trace holds what the Consumer asks for at the HUB. In the second interval 5 of the 10 kW
    // are served: 5 * 0.9 = 4.5 kW reach the terminal and 0.5 kW are lost on the connection.
    g_entityTraces = {makeTrace("C1", 0, EntityKinds::Consumer, {10, 10, 0})};
    // Served at the HUB 10, 5, 0 kW; the terminal gets 90 %.
    expectCurves(
        buildSeriesCatalogue(SeriesGroups::Consumers, false),
        {
            {"HUB1 / C1 | Requested terminal power [kW]", TemporalTypes::IntervalRate, {9, 9, 0}},
            {"HUB1 / C1 | Served terminal power [kW]", TemporalTypes::IntervalRate, {9, 4.5, 0}},
            {"HUB1 / C1 | Connection loss [kW]", TemporalTypes::IntervalRate, {1, 0.5, 0}},
            {"HUB1 / C1 | Cumulative requested energy [kWh]",
             TemporalTypes::CumulativeBoundary,
             {0, 9, 18, 18}},
            {"HUB1 / C1 | Cumulative served energy [kWh]",
             TemporalTypes::CumulativeBoundary,
             {0, 9, 13.5, 13.5}},
        });
}

TEST_F(SeriesCatalogueTest, ExternalProviderPowerGroupHasTwoCurvesEach) {
    g_entityTraces = {makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {5, 0, 2}),
                      makeTrace("HUB2_External", 1, EntityKinds::ExternalProvider, {1, 2, 0})};
    // Sellers come in trace order, and the curves of one seller stay together.
    EXPECT_EQ(curveNames(buildSeriesCatalogue(SeriesGroups::ExternalProviders, false)),
              (std::vector<std::string>{"HUB1 / HUB1_External | Power [kW]",
                                        "HUB1 / HUB1_External | Cumulative energy [kWh]",
                                        "HUB2 / HUB2_External | Power [kW]",
                                        "HUB2 / HUB2_External | Cumulative energy [kWh]"}));
}

TEST_F(SeriesCatalogueTest, ExternalProviderSalesPerSellerAndForTheNetwork) {
    g_entityTraces = {makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {5, 0, -1}, 0.2),
                      makeTrace("HUB2_External", 1, EntityKinds::ExternalProvider, {1, 2, 0}, 0.3)};
    const CurveList curves = buildSeriesCatalogue(SeriesGroups::ExternalProviders, true);
    // Six curves for each of the two sellers and six for the network total.
    ASSERT_EQ(curves.size(), 18u);
    // A negative power sells nothing; an interval without sales has no selling price while
    // the average keeps its value.
    const std::string seller = "HUB1 / HUB1_External | ";
    // The types are written as numbers here: 1 and 2 come with a value per interval, 3 and 4 with
    // a value per boundary. The seller earns 5 * 0.2 = 1 EUR in the first interval and nothing
    // after it.
    expectCurve(curves, {seller + "Sales revenue [EUR/interval]", 2, {1, 0, 0}});
    expectCurve(curves, {seller + "Cumulative sales revenue [EUR]", 3, {0, 1, 1, 1}});
    expectCurve(curves, {seller + "Selling price [EUR/kWh]", 1, {0.2, kNaN, kNaN}});
    expectCurve(curves, {seller + "Energy sold [kWh/interval]", 2, {5, 0, 0}});
    expectCurve(curves, {seller + "Cumulative energy sold [kWh]", 3, {0, 5, 5, 5}});
    // Before the first sale there is no average, so boundary 0 has NaN. After it the average is
    // cumulative revenue over cumulative energy, 1 / 5 = 0.2.
    expectCurve(curves, {seller + "Average realized price [EUR/kWh]", 4, {kNaN, 0.2, 0.2, 0.2}});
    const std::string total = "NETWORK TOTAL - External Providers | ";
    EXPECT_EQ(curves[12].name, total + "Sales revenue [EUR/interval]");
    // Both sellers add up to 1.0 + 1 * 0.3 = 1.3 EUR, then 2 * 0.3 = 0.6 EUR.
    expectCurve(curves, {total + "Sales revenue [EUR/interval]", 2, {1.3, 0.6, 0}});
    // The network price is weighted by energy: 1.3 EUR over 6 kWh, not the mean of 0.2 and 0.3.
    // The running average then moves to 1.9 EUR over 8 kWh and stays there.
    expectCurve(curves, {total + "Selling price [EUR/kWh]", 1, {1.3 / 6, 0.3, kNaN}});
    expectCurve(curves,
                {total + "Average realized price [EUR/kWh]", 4, {kNaN, 1.3 / 6, 1.9 / 8, 1.9 / 8}});
}

TEST_F(SeriesCatalogueTest, NoExternalProviderGivesNoSalesNotEvenTheTotal) {
    // An internal Provider is no seller here, and without a seller no total made of zeros may
    // appear.
    g_entityTraces = {makeTrace("P1", 0, EntityKinds::Provider, {1, 1, 1})};
    EXPECT_TRUE(buildSeriesCatalogue(SeriesGroups::ExternalProviders, true).empty());
}

TEST_F(SeriesCatalogueTest, TransmissionLineChargesAreDistanceWeighted) {
    addLine();
    g_transmissionTariff = 0.01;
    // (sent A->B + sent B->A) * 10 km: 20, 30, 10 kW*km over 1, 1, 0.5 h.
    const std::string line = "Line 1 HUB1 -> HUB2 | ";
    // Cost is tariff times distance-weighted energy: 0.01 * 20, 0.01 * 30 and 0.01 * 10 * 0.5 =
    // 0.05 EUR. Both directions count, so the 3 kW sent in reverse are charged too. The average
    // starts as NaN because nothing has been carried at boundary 0.
    expectCurves(buildSeriesCatalogue(SeriesGroups::Lines, true),
                 {
                     {line + "Cost per interval [EUR]", 2, {0.2, 0.3, 0.05}},
                     {line + "Cumulative cost [EUR]", 3, {0, 0.2, 0.5, 0.55}},
                     {line + "Tariff [EUR/(kWh*km)]", 1, {0.01, 0.01, 0.01}},
                     {line + "Distance-weighted energy per interval [kWh*km]", 2, {20, 30, 5}},
                     {line + "Cumulative distance-weighted energy [kWh*km]", 3, {0, 20, 50, 55}},
                     {line + "Average tariff [EUR/(kWh*km)]", 4, {kNaN, 0.01, 0.01, 0.01}},
                 });
}

TEST_F(SeriesCatalogueTest, LinePowerShowsTheSentPowerOfALossyLine) {
    addLine();
    const std::string line = "Line 1: HUB1 -> HUB2 (signed sent)";
    // The two factors of 0.9 given to makeLine leave no mark here: the curves show 2, 3 and 1 kW
    // as sent.
    expectCurves(buildSeriesCatalogue(SeriesGroups::Lines, false),
                 {
                     {line + " [kW]", 1, {2, -3, 1}},
                     {line + " | Forward sent [kW]", 1, {2, 0, 1}},
                     {line + " | Reverse sent [kW]", 1, {0, 3, 0}},
                 });
    // An interval without the reverse entry leaves only the signed curve.
    g_intervals[1].sentBA.clear();
    clearDerivedResults(); // the recorded run changed in place
    EXPECT_EQ(curveNames(buildSeriesCatalogue(SeriesGroups::Lines, false)),
              std::vector<std::string>{line + " [kW]"});
}

TEST_F(SeriesCatalogueTest, HubBalanceAndPowerColumnsAreRates) {
    g_hubs[0].providers = {makeResource("P1")};
    // P1 has the only trace, so the balance of HUB1 is its power; the 10 kW of demand in the
    // interval records do not enter.
    g_entityTraces = {makeTrace("P1", 0, EntityKinds::Provider, {3, 2, 1})};
    expectCurves(buildSeriesCatalogue(SeriesGroups::Hubs, false),
                 {{"HUB1 - Power HUB Balance [kW]", 1, {3, 2, 1}},
                  {"HUB2 - Power HUB Balance [kW]", 1, {0, 0, 0}}});
    const CurveList columns = buildSeriesCatalogue(SeriesGroups::Topology, false);
    // One curve for each registered column, so none was left out for a length that does not fit.
    ASSERT_EQ(columns.size(), g_resourcePowerSeries.size());
    for (const CurveRecord& curve : columns) {
        EXPECT_EQ(curve.temporalType, TemporalTypes::IntervalRate) << curve.name;
    }
    expectCurve(columns, {"HUB1 | internal generation [kW]", 1, {3, 2, 1}});
}

TEST_F(SeriesCatalogueTest, StabilityCurvesAreRatesInBothFamilies) {
    // Either value of the flag must give one curve per registered stability series, with three
    // values each.
    for (bool economics : {false, true}) {
        const CurveList curves = buildSeriesCatalogue(SeriesGroups::Stability, economics);
        ASSERT_FALSE(curves.empty());
        EXPECT_EQ(curves.size(), g_stabilitySeries.size());
        for (const CurveRecord& curve : curves) {
            EXPECT_EQ(curve.temporalType, TemporalTypes::IntervalRate) << curve.name;
            EXPECT_EQ(curve.values.size(), 3u) << curve.name;
        }
    }
}

TEST_F(SeriesCatalogueTest, NothingWithoutResultsOrForAnUnknownGroup) {
    addBattery(10.0, {30, 40, 40});
    // Groups outside the known ones are asked for while the results are valid, so that only the
    // group can be the reason for an empty list.
    EXPECT_TRUE(buildSeriesCatalogue(9, false).empty());
    EXPECT_TRUE(buildSeriesCatalogue(9, true).empty());
    EXPECT_TRUE(buildSeriesCatalogue(-1, false).empty());
    g_resultsValid = false;
    EXPECT_TRUE(buildSeriesCatalogue(SeriesGroups::BStorage, false).empty());
    // The flag is valid again, so the empty list now comes from the missing intervals: there is no
    // time grid.
    g_resultsValid = true;
    g_intervals.clear();
    EXPECT_TRUE(buildSeriesCatalogue(SeriesGroups::Stability, false).empty());
}

TEST_F(SeriesCatalogueTest, ProviderEconomicsWithoutProvidersIsEmptyAndSilent) {
    g_entityTraces = {makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {5, 0, 2})};
    // A run without Providers gives no notice here, unlike the window branch of
    // showProviderEconomicsGraphs.
    EXPECT_TRUE(buildSeriesCatalogue(SeriesGroups::Providers, true).empty());
    EXPECT_TRUE(notices.empty());
}

TEST_F(SeriesCatalogueTest, ProviderEconomicsKeepTheSeriesLabels) {
    g_entityTraces = {makeTrace("P1", 0, EntityKinds::Provider, {3, 2, 1}, 0.1)};
    // No compensation is set up here, so receipts equal revenue: 0.3, 0.2 and 1 * 0.1 * 0.5 = 0.05
    // EUR, which sum to 0.55.
    g_providerSoldPower = {{3, 2, 1}};
    g_providerSettlementPrice = {{0.1, 0.1, 0.1}};
    const CurveList curves = buildSeriesCatalogue(SeriesGroups::Providers, true);
    // Provider curves take the series names as they are, without a HUB in front.
    EXPECT_EQ(curveNames(curves), seriesLabels(g_providerEconomicsSeries));
    expectCurve(curves, {"P1 | Allocated sales revenue per interval [EUR]", 2, {0.3, 0.2, 0.05}});
    expectCurve(curves,
                {"P1 | Cumulative receipts (excl. activation) [EUR]", 3, {0, 0.3, 0.5, 0.55}});
}

// State curves of the B_Storage groups start from the battery's configuration; any other
// group, an unknown title or an unknown battery behave as listed.
TEST_F(SeriesCatalogueTest, BatteryStateCurvesStartFromTheConfiguration) {
    ResourceRecord battery = makeResource("B1", 0.2, 0.9);
    battery.capacity = 10.0;
    battery.initialSoc = 50.0;
    battery.sellProfit = 5.0;
    // Only HUB2 gets the battery, so that index 1 finds B1 and index 0 does not.
    g_hubs[1].bStorage = {battery};
    // The factor for a sellProfit of 5 %. The average cost starts at 0.2 * 0.9 / 1.05, about 0.171
    // EUR/kWh, and the inventory value at that cost times the 5 kWh stored (50 % of 10 kWh), about
    // 0.857 EUR.
    const double g = 1.05;
    struct Case {
        int group;
        std::string label;
        int hub;
        bool kept;
        double start;
    };
    // The cases run from titles with a configured start, SOC in two label forms, to a title
    // without one and a group other than 3, which both start at NaN. The last four miss the HUB,
    // the battery or the battery part of the label and add no curve; their start value is not
    // read.
    const std::vector<Case> cases = {
        {3, "B1 | Remaining stored-energy inventory value [EUR]", 1, true, 5 * 0.2 * 0.9 / g},
        {3, "B1 | Average stored acquisition cost [EUR/kWh]", 1, true, 0.2 * 0.9 / g},
        {3, "B1 | End-of-interval selling offer [EUR/kWh]", 1, true, 0.2},
        {3, "B1 | State of charge [%]", 1, true, 50},
        {3, "HUB2 / B1 | SOC [%]", 1, true, 50},
        {3, "B1 | Average realized price [EUR/kWh]", 1, true, kNaN},
        {2, "B1 | State of charge [%]", 1, true, kNaN},
        {3, "B1 | State of charge [%]", 0, false, 0},
        {3, "B1 | State of charge [%]", 5, false, 0},
        {3, "B2 | State of charge [%]", 1, false, 0},
        {3, "State of charge [%]", 1, false, 0},
    };
    for (const Case& c : cases) {
        // A new context for each case, so that the size counts this series alone.
        SeriesCurveContext context;
        context.group = c.group;
        const SeriesRecord record = makeTrace(c.label, c.hub, SeriesKinds::Derived, {1, 2, 3});
        appendSeriesCurve(context, record);
        ASSERT_EQ(context.curves.size(), c.kept ? 1u : 0u) << c.label << " hub " << c.hub;
        if (c.kept) {
            // The start goes in front of the three recorded values, which then stand at the ends
            // of their intervals.
            expectValues(context.curves[0].values, {c.start, 1, 2, 3}, c.label);
            EXPECT_EQ(context.curves[0].times, (Values{0, 1, 2, 2.5}));
        }
    }
}

TEST_F(SeriesCatalogueTest, SeriesThatDoNotFitTheGridAreLeftOut) {
    // Only a length equal to the number of intervals fits, three here. Shorter and longer series
    // are dropped without a failure; they are neither padded nor cut.
    SeriesCurveContext context;
    addNamedSeriesCurve(context, "short [kW]", {1, 2});
    addNamedSeriesCurve(context, "long [kW]", {1, 2, 3, 4});
    addNamedSeriesCurve(context, "fits [kW]", {1, 2, 3});
    EXPECT_EQ(curveNames(context.curves), std::vector<std::string>{"fits [kW]"});
}

} // namespace
