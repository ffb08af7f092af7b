/*
 * Checks the steps that turn recorded interval samples into curves to draw or export: classifying
 * a series by its label, finding the interval boundaries, placing values on them, and choosing
 * axis limits and ticks. For n samples there are n + 1 boundaries. Rates keep one value per
 * interval, while running totals and states gain a starting value so that there is one per
 * boundary. Most tests pass literals to functions without shared state; the cumulative energy
 * tests use the engine fixture because that function reads the time step, the duration and the
 * recorded intervals from g_ variables.
 */
#include "results/curve_model.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "support/engine_fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using Values = std::vector<double>;

// The title is what follows the last " | ", so a word in an earlier part has no effect:
// "Cumulative energy | Power [kW]" is a rate.
TEST(SeriesKindFromLabelTest, FirstMatchingRuleOfTheLastTitleDecides) {
    struct Case {
        std::string label;
        TemporalType expected;
    };
    // Several rows pin the order of the rules. "SOC [%]" is a state although [%] alone means a
    // rate, so the name is tested before the unit. "Cumulative" counts only at the start of the
    // title and with a capital letter; "Net Cumulative cost [EUR/interval]" falls through to its
    // unit. "Average tariff" is a state, but "Weighted Average tariff" is a rate. Titles that are
    // empty or shorter than a unit must be handled too.
    const Case cases[] = {
        {"HUB1 / B1 | Cumulative charge [kWh]", TemporalTypes::CumulativeBoundary},
        {"Cumulative energy [kWh]", TemporalTypes::CumulativeBoundary},
        {"HUB1 | Net Cumulative cost [EUR/interval]", TemporalTypes::IntervalTotal},
        {"HUB1 | Net Cumulative energy [kWh]", TemporalTypes::UnspecifiedSample},
        {"HUB1 | cumulative energy [kWh]", TemporalTypes::UnspecifiedSample},
        {"HUB1 / B1 | SOC [%]", TemporalTypes::StateBoundary},
        {"B1 | State of charge [%]", TemporalTypes::StateBoundary},
        {"B1 | Battery inventory value [EUR]", TemporalTypes::StateBoundary},
        {"B1 | End-of-interval selling offer [EUR/kWh]", TemporalTypes::StateBoundary},
        {"HUB1 | Average stored acquisition cost [EUR/kWh]", TemporalTypes::StateBoundary},
        {"C1 | Average realized price [EUR/kWh]", TemporalTypes::StateBoundary},
        {"HUB1 | Average tariff [EUR/kWh]", TemporalTypes::StateBoundary},
        {"HUB1 | Weighted Average tariff [EUR/kWh]", TemporalTypes::IntervalRate},
        {"B1 | Phase (-1 charge, 0 idle, 1 discharge) [state]", TemporalTypes::DiscreteInterval},
        {"C1 | Energy cost [EUR/interval]", TemporalTypes::IntervalTotal},
        {"P1 | Unsold-offer compensation per interval [EUR]", TemporalTypes::IntervalTotal},
        {"P1 | Total receipts per interval (excl. activation) [EUR]", TemporalTypes::IntervalTotal},
        {"Line 1 | Transport per interval [kWh*km]", TemporalTypes::IntervalTotal},
        {"P1 | Receipts minus offer-value benchmark [EUR]", TemporalTypes::IntervalTotal},
        {"HUB1 / P1 | Power [kW]", TemporalTypes::IntervalRate},
        {"P1 | Offered tariff [EUR/kWh]", TemporalTypes::IntervalRate},
        {"Line 1 | Tariff [EUR/(kWh*km)]", TemporalTypes::IntervalRate},
        {"HUB1 | Share [%]", TemporalTypes::IntervalRate},
        {"SSF(t) [dimensionless]", TemporalTypes::IntervalRate},
        {"Cumulative energy | Power [kW]", TemporalTypes::IntervalRate},
        {"B1 | SOC [%] | Cumulative charge [kWh]", TemporalTypes::CumulativeBoundary},
        {"Line 1: HUB1 -> HUB2 (signed sent)", TemporalTypes::UnspecifiedSample},
        {"X | ", TemporalTypes::UnspecifiedSample},
        {"[%]", TemporalTypes::IntervalRate},
        {"ab", TemporalTypes::UnspecifiedSample},
        {"", TemporalTypes::UnspecifiedSample},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seriesKindFromLabel(c.label), c.expected) << c.label;
    }
}

TEST(CurveWordsTest, ExportWords) {
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::UnspecifiedSample), "unspecified_sample");
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::IntervalRate), "interval_rate");
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::IntervalTotal), "interval_total");
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::CumulativeBoundary), "cumulative_boundary");
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::StateBoundary), "state_boundary");
    EXPECT_STREQ(temporalTypeWord(TemporalTypes::DiscreteInterval), "discrete_interval");
    EXPECT_STREQ(valueStatusWord(1.5), "defined");
    EXPECT_STREQ(valueStatusWord(kNaN), "undefined");
    // Infinity is exported as undefined, just like NaN.
    EXPECT_STREQ(valueStatusWord(-kInf), "undefined");
}

// One row for both forms of buildSampleBoundaries. The number of values is given separately from
// the times so that a mismatch can be expressed; boundaries is the expected output and is empty
// for refused input.
struct BoundaryCase {
    const char* what;
    Values times;
    std::size_t valueCount;
    double step;
    double duration;
    bool ok;
    Values boundaries;
};

// The closing boundary is the last time plus one step, cut at the duration: 23.5 + 0.5 = 24.0, or
// 23.8 if the run ends there. A last time equal to the duration would leave an interval of no
// width and is refused.
const BoundaryCase kBoundaryCases[] = {
    {"ends one step after the last time", {23.0, 23.5}, 2, 0.5, 24.0, true, {23.0, 23.5, 24.0}},
    {"cut at the duration", {23.0, 23.5}, 2, 0.5, 23.8, true, {23.0, 23.5, 23.8}},
    {"one sample", {0.0}, 1, 0.25, 10.0, true, {0.0, 0.25}},
    {"last time equal to the duration", {23.5, 24.0}, 2, 0.5, 24.0, false, {}},
    {"time past the duration", {25.0}, 1, 0.5, 24.0, false, {}},
    {"repeated time", {1.0, 1.0}, 2, 0.5, 24.0, false, {}},
    {"decreasing time", {2.0, 1.0}, 2, 0.5, 24.0, false, {}},
    {"negative time", {-0.5, 0.0}, 2, 0.5, 24.0, false, {}},
    {"NaN time", {0.0, kNaN}, 2, 0.5, 24.0, false, {}},
    {"no times", {}, 0, 0.5, 24.0, false, {}},
    {"fewer values than times", {0.0, 0.5}, 1, 0.5, 24.0, false, {}},
    {"zero step", {0.0}, 1, 0.0, 24.0, false, {}},
    {"negative step", {0.0}, 1, -0.5, 24.0, false, {}},
    {"NaN step", {0.0}, 1, kNaN, 24.0, false, {}},
    {"infinite duration", {0.0}, 1, 0.5, kInf, false, {}},
    {"NaN duration", {0.0}, 1, 0.5, kNaN, false, {}},
};

TEST(BuildSampleBoundariesTest, CurveForm) {
    for (const BoundaryCase& c : kBoundaryCases) {
        CurveRecord curve;
        curve.times = c.times;
        curve.values = Values(c.valueCount, 1.0);
        // A stale value that must disappear even on refusal, since the expected boundaries are
        // then empty.
        curve.boundaries = {99.0};
        EXPECT_EQ(buildSampleBoundaries(curve, c.step, c.duration), c.ok) << c.what;
        EXPECT_EQ(curve.boundaries, c.boundaries) << c.what;
        EXPECT_EQ(curve.times.size(), c.times.size()) << c.what;
    }
}

TEST(BuildSampleBoundariesTest, TimesAndValuesForm) {
    for (const BoundaryCase& c : kBoundaryCases) {
        Values boundaries = {99.0};
        // This form writes to a separate vector but must agree with the curve form on each row.
        EXPECT_EQ(buildSampleBoundaries(c.times, Values(c.valueCount, 1.0), c.step, c.duration,
                                        boundaries),
                  c.ok)
            << c.what;
        EXPECT_EQ(boundaries, c.boundaries) << c.what;
    }
}

TEST(CumulativeCurveFixupTest, PutsTheRunningTotalsOnTheBoundaries) {
    CurveRecord curve;
    curve.temporalType = TemporalTypes::CumulativeBoundary;
    curve.times = {0.0, 1.0};
    // Totals reached at the end of each interval: 2 after the first and 5 after the second.
    curve.values = {2.0, 5.0};
    curve.boundaries = {0.0, 1.0, 1.5};
    ASSERT_TRUE(cumulativeCurveFixup(curve));
    // A 0 goes in front, and the times become the boundaries, so the total 2 now stands at 1.0,
    // where the first interval ends, instead of at its start.
    EXPECT_EQ(curve.values, (Values{0.0, 2.0, 5.0}));
    EXPECT_EQ(curve.times, (Values{0.0, 1.0, 1.5}));

    // The copy has already been converted, so times and values are set back to two samples. That
    // leaves the type as the only reason to refuse.
    CurveRecord wrongType = curve;
    wrongType.temporalType = TemporalTypes::IntervalRate;
    wrongType.times = {0.0, 1.0};
    wrongType.values = {2.0, 5.0};
    EXPECT_FALSE(cumulativeCurveFixup(wrongType));
    EXPECT_EQ(wrongType.values, (Values{2.0, 5.0}));

    // Here the first sample time, 0.5, differs from the first boundary, 0.0.
    CurveRecord shifted;
    shifted.temporalType = TemporalTypes::CumulativeBoundary;
    shifted.times = {0.5, 1.0};
    shifted.values = {2.0, 5.0};
    shifted.boundaries = {0.0, 1.0, 1.5};
    EXPECT_FALSE(cumulativeCurveFixup(shifted));

    // The times agree with the boundaries again, but two samples need three boundaries and only
    // two are given.
    CurveRecord missingBoundary = shifted;
    missingBoundary.times = {0.0, 1.0};
    missingBoundary.boundaries = {0.0, 1.0};
    EXPECT_FALSE(cumulativeCurveFixup(missingBoundary));
    EXPECT_EQ(missingBoundary.values.size(), 2u);
}

TEST(MakeCurveFromSamplesTest, EachQuantityGivesItsTemporalTypeAndStartingValue) {
    const Values times = {0.0, 0.5, 1.0};
    const Values power = {2.0, 4.0, 6.0};
    // The last boundary would be 1.0 + 0.5 = 1.5 without the cut.
    const Values boundaries = {0.0, 0.5, 1.0, 1.2}; // the last interval is cut at the duration

    CurveRecord rate;
    rate.name = "replaced";
    // Quantity 0 gives a plain rate: one value per interval, with the starting value 7.0 unused.
    // The old name vanishes because success replaces the whole record.
    ASSERT_TRUE(makeCurveFromSamples(rate, times, power, 0.5, 1.2, 0, 7.0));
    EXPECT_EQ(rate.name, "");
    EXPECT_EQ(rate.temporalType, TemporalTypes::IntervalRate);
    EXPECT_EQ(rate.times, times);
    EXPECT_EQ(rate.values, power);
    EXPECT_EQ(rate.boundaries, boundaries);

    CurveRecord energy;
    ASSERT_TRUE(
        makeCurveFromSamples(energy, times, power, 0.5, 1.2, kCumulativeEnergyQuantity, 7.0));
    EXPECT_EQ(energy.temporalType, TemporalTypes::CumulativeBoundary);
    EXPECT_EQ(energy.times, boundaries);
    ASSERT_EQ(energy.values.size(), 4u);
    // Energy starts from 0 and ignores the 7.0 passed in.
    EXPECT_EQ(energy.values[0], 0.0);
    EXPECT_DOUBLE_EQ(energy.values[1], 1.0);
    EXPECT_DOUBLE_EQ(energy.values[2], 3.0);
    // The last interval lasts 0.2 h, not the 0.5 h step, so 6 kW add 1.2 kWh to the 3 before it.
    EXPECT_DOUBLE_EQ(energy.values[3], 3.0 + 6.0 * 0.2);
    EXPECT_EQ(energy.boundaries, boundaries);

    // A sample is the state at the end of its interval, so 40 moves to 0.5 and the given 35 fills
    // the opening boundary.
    CurveRecord soc;
    ASSERT_TRUE(makeCurveFromSamples(soc, times, {40.0, 50.0, 60.0}, 0.5, 1.2,
                                     kStateOfChargeQuantity, 35.0));
    EXPECT_EQ(soc.temporalType, TemporalTypes::StateBoundary);
    EXPECT_EQ(soc.times, boundaries);
    EXPECT_EQ(soc.values, (Values{35.0, 40.0, 50.0, 60.0}));

    // An unknown starting state is no reason to refuse: the curve is built with NaN at its first
    // point.
    CurveRecord unknownStart;
    ASSERT_TRUE(
        makeCurveFromSamples(unknownStart, times, power, 0.5, 1.2, kStateOfChargeQuantity, kNaN));
    EXPECT_TRUE(std::isnan(unknownStart.values[0]));
    EXPECT_EQ(unknownStart.values.size(), 4u);
}

TEST(MakeCurveFromSamplesTest, FailureLeavesTheCurveUntouched) {
    CurveRecord out;
    out.name = "kept";
    out.values = {9.0};
    // The four calls fail on a last time at the duration, unequal lengths, no samples and a NaN
    // step. Unlike buildSampleBoundaries, which clears its output on refusal, this function must
    // write to the curve only after success.
    for (int quantity : {0, kCumulativeEnergyQuantity, kStateOfChargeQuantity}) {
        EXPECT_FALSE(makeCurveFromSamples(out, {0.0, 1.0}, {1.0, 2.0}, 0.5, 1.0, quantity, 0.0));
        EXPECT_FALSE(makeCurveFromSamples(out, {0.0}, {1.0, 2.0}, 0.5, 1.0, quantity, 0.0));
        EXPECT_FALSE(makeCurveFromSamples(out, {}, {}, 0.5, 1.0, quantity, 0.0));
        EXPECT_FALSE(makeCurveFromSamples(out, {0.0}, {1.0}, kNaN, 1.0, quantity, 0.0));
    }
    EXPECT_EQ(out.name, "kept");
    EXPECT_EQ(out.values, (Values{9.0}));
}

TEST(SeriesStatisticsTest, TimeWeightedOverDefinedSamples) {
    // The undefined sample drops out of both the sum and the time: (1 * 1 + 3 * 2) / (1 + 2) =
    // 7/3. Counting its hour as 0 would give 7/4.
    const SeriesStatistics withGap = seriesStatistics({0, 1, 2, 4}, {1.0, kNaN, 3.0});
    EXPECT_DOUBLE_EQ(withGap.coveredTime, 3.0);
    EXPECT_DOUBLE_EQ(withGap.mean, 7.0 / 3.0);
    EXPECT_DOUBLE_EQ(withGap.minimum, 1.0);

    const SeriesStatistics negative = seriesStatistics({0, 0.5, 1.5}, {-2.0, 4.0});
    EXPECT_DOUBLE_EQ(negative.mean, (-1.0 + 4.0) / 1.5);
    EXPECT_DOUBLE_EQ(negative.minimum, -2.0);

    // Without a defined sample the covered time is 0, and mean and minimum are NaN, which keeps
    // them distinct from a real 0.
    const SeriesStatistics undefined = seriesStatistics({0, 1, 2}, {kNaN, kInf});
    EXPECT_EQ(undefined.coveredTime, 0.0);
    EXPECT_TRUE(std::isnan(undefined.mean));
    EXPECT_TRUE(std::isnan(undefined.minimum));
}

TEST(SeriesStatisticsTest, UnusableBoundariesGiveTheEmptyResult) {
    // Two values need exactly three increasing boundaries. The rows have one too few, a repeated
    // one, a NaN and one too many.
    const std::vector<Values> boundaries = {{0, 1}, {0, 1, 1}, {0, kNaN, 2}, {0, 1, 2, 3}};
    for (const Values& b : boundaries) {
        const SeriesStatistics s = seriesStatistics(b, {1.0, 2.0});
        EXPECT_EQ(s.coveredTime, 0.0);
        EXPECT_TRUE(std::isnan(s.mean));
        EXPECT_TRUE(std::isnan(s.minimum));
    }
    // One boundary for no values has the right count but covers no time, so the mean is still NaN.
    EXPECT_TRUE(std::isnan(seriesStatistics({0}, {}).mean));
}

TEST(NiceAxisRangeTest, PadsToRoundedLimits) {
    struct Case {
        double lo, hi, expectedLo, expectedHi;
    };
    // In these rows the pad is a tenth of the span rounded up to 1, 2 or 5 times a power of ten: 0
    // to 7.3 gives 0.73, hence 1 and an upper limit of 8.3. A lower end at 0 stays there when the
    // upper end is positive. With no span the size of the value is used instead, so 4 gets 0.5,
    // and 0 gets 0.1. Reversed or non-finite input becomes -1 to 1.
    const Case cases[] = {
        {0.0, 7.3, 0.0, 8.3},     {-5.0, 5.0, -6.0, 6.0},     {4.0, 4.0, 3.5, 4.5},
        {-4.0, -4.0, -4.5, -3.5}, {-10.0, -2.0, -11.0, -1.0}, {0.0, 100.0, 0.0, 110.0},
        {0.0, 0.3, 0.0, 0.35},    {0.0, 0.0, -0.1, 0.1},      {kNaN, 1.0, -1.0, 1.0},
        {0.0, kInf, -1.0, 1.0},   {2.0, 1.0, -1.0, 1.0},      {1.0, 2.8, 0.8, 3.0},
    };
    for (const Case& c : cases) {
        // Working copies, because niceAxisRange changes its arguments in place and the messages
        // need the originals.
        double lo = c.lo;
        double hi = c.hi;
        niceAxisRange(lo, hi);
        EXPECT_NEAR(lo, c.expectedLo, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(hi, c.expectedHi, 1e-12) << c.lo << " " << c.hi;
    }
}

TEST(NiceAxisRangeTest, KeepsAnOverflowingSideAndExactZero) {
    double lo = -1.0;
    double hi = std::numeric_limits<double>::max();
    niceAxisRange(lo, hi); // the pad is finite, its sum with hi is not
    EXPECT_EQ(hi, std::numeric_limits<double>::max());
    // The two sides are handled separately: the lower one still receives its huge pad although the
    // upper one could not.
    EXPECT_LT(lo, -1e300);
}

// Ranges whose plain arithmetic misses an end or a zero by its rounding error.
TEST(AxisTickValueTest, EndsAreExactAndZeroIsZero) {
    const double top = 0.1 + 0.01; // the padded range of values from 0 to 0.1
    // These three assertions confirm that the plain formulas really miss the zero or the end here.
    // If they hit it, the rows below would pass without any correction in axisTickValue.
    ASSERT_NE(top - (top - 0.0) * 5 / 5, 0.0);
    ASSERT_NE(6 * 0.1 / 6, 0.1);
    ASSERT_NE(-0.1 + (0.2 - -0.1) * 1.0, 0.2);
    // Tick k of n, where k = 0 is the lower end and k = n the upper one.
    struct Case {
        double lo, hi;
        int k, n;
        double expected;
    };
    // The last row guards against snapping to zero too eagerly: 2e-20 is tiny but lies in the
    // middle of its range, so closeness to zero has to be judged relative to the range.
    const Case cases[] = {
        {0.0, top, 0, 5, 0.0},       {0.0, top, 5, 5, top},   {0.0, 0.1, 6, 6, 0.1},
        {-0.1, 0.2, 4, 4, 0.2},      {-0.3, 0.1, 3, 4, 0.0},  {-0.1, 0.1, 3, 6, 0.0},
        {-0.7, 0.7, 3, 6, 0.0},      {0.0, 42.0, 4, 5, 33.6}, {-5.0, 14.0, 1, 5, -1.2},
        {1e-20, 3e-20, 1, 2, 2e-20},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(axisTickValue(c.lo, c.hi, c.k, c.n), c.expected)
            << c.lo << " " << c.hi << " " << c.k << "/" << c.n;
        // EXPECT_DOUBLE_EQ accepts a difference of 4 units in the last place, which would hide an
        // end that is off by one rounding.
        if (c.expected == 0.0 || c.k == 0 || c.k == c.n) {
            EXPECT_EQ(axisTickValue(c.lo, c.hi, c.k, c.n), c.expected);
        }
    }
}

using CumulativeEnergySeriesTest = EngineFixture;

TEST_F(CumulativeEnergySeriesTest, SumsEnergyPerRecordedIntervalUpToTheDuration) {
    g_timeStep = 0.5;
    g_duration = 1.75;
    for (double start : {0.0, 0.5, 1.0, 1.5}) {
        IntervalRecord interval;
        interval.start = start;
        g_intervals.push_back(interval);
    }
    // The last interval runs from 1.5 to 1.75 only, so 2 kW add 0.5 kWh where the others add 1.
    EXPECT_EQ(cumulativeEnergySeries({2.0, 2.0, 2.0, 2.0}, 0.0), (Values{1.0, 2.0, 3.0, 3.5}));
    // The second argument selects a sign. With -1 only negative power counts, summed as positive
    // energy: 1, then 0, then 2. With 1 only positive power counts, and with 0 the sum keeps its
    // signs.
    EXPECT_EQ(cumulativeEnergySeries({-2.0, 2.0, -4.0}, -1.0), (Values{1.0, 1.0, 3.0}));
    EXPECT_EQ(cumulativeEnergySeries({-2.0, 2.0, -4.0}, 1.0), (Values{0.0, 1.0, 1.0}));
    EXPECT_EQ(cumulativeEnergySeries({-2.0, 2.0, -4.0}, 0.0), (Values{-1.0, 0.0, -2.0}));
    // Values beyond the recorded intervals are not summed.
    EXPECT_EQ(cumulativeEnergySeries(Values(6, 2.0), 0.0).size(), 4u);
}

TEST_F(CumulativeEnergySeriesTest, AnIntervalPastTheDurationAddsNothing) {
    g_timeStep = 0.5;
    g_duration = 0.75;
    for (double start : {0.0, 0.5, 1.0}) {
        IntervalRecord interval;
        interval.start = start;
        g_intervals.push_back(interval);
    }
    // The second interval is cut to 0.25 h and adds 0.5. The third starts after the end: its
    // length must be held at 0, since 0.75 - 1.0 would otherwise take 0.5 kWh off the total.
    EXPECT_EQ(cumulativeEnergySeries({2.0, 2.0, 2.0}, 0.0), (Values{1.0, 1.5, 1.5}));
}

} // namespace
