/*
 * Checks how a factor maps to a band, how interval lengths add up per band, how autocorrelation
 * shrinks a sample count, and how a factor series is summarised. The summary expectations rest on
 * the earlier ones: fractions, runs and crossings follow from the band of each sample, and the
 * confidence intervals depend on an effective sample size. An undefined factor (NaN) counts as
 * Stable among samples but is left out of durations.
 */
#include "results/stability_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A factor up to 2/3 is Unstable, one above that and up to 0.75 is Critical, and a larger one is
// Stable. nextafter gives the adjacent double, so swapping < and <= at an edge fails here. NaN
// fails every ordered comparison, so it is Stable only while the lower bands are the ones tested
// for.
TEST(StabilityBandTest, EdgesBelongToTheLowerBand) {
    struct Case {
        double factor;
        StabilityBand band;
    };
    const Case cases[] = {
        {0.75, StabilityBand::Critical},
        {std::nextafter(0.75, 1.0), StabilityBand::Stable},
        {0.6666666666666666, StabilityBand::Unstable},
        {2.0 / 3.0, StabilityBand::Unstable},
        {std::nextafter(0.6666666666666666, 1.0), StabilityBand::Critical},
        {0.0, StabilityBand::Unstable},
        {1.0, StabilityBand::Stable},
        {kNaN, StabilityBand::Stable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stabilityBand(c.factor), c.band) << c.factor;
    }
}

TEST(StabilityBandDurationsTest, SumsIntervalLengthsPerBandOverFiniteValues) {
    // The intervals last 1, 2, 3 and 1. The edge values 0.75 and 2/3 put 1 into critical and 2
    // into unstable, 0.76 puts 3 into stable, and the NaN interval counts nowhere, so the total is
    // 6, not 7.
    const BandDurations edges =
        stabilityBandDurations({0, 1, 3, 6, 7}, {0.75, 2.0 / 3.0, 0.76, kNaN});
    EXPECT_DOUBLE_EQ(edges.total, 6.0);
    EXPECT_DOUBLE_EQ(edges.critical, 1.0);
    EXPECT_DOUBLE_EQ(edges.unstable, 2.0);
    EXPECT_DOUBLE_EQ(edges.stable, 3.0);

    const BandDurations withNaN = stabilityBandDurations({0, 1, 2.5}, {0.8, kNaN});
    EXPECT_DOUBLE_EQ(withNaN.total, 1.0);
    EXPECT_DOUBLE_EQ(withNaN.stable, 1.0);
    EXPECT_DOUBLE_EQ(withNaN.critical, 0.0);
    EXPECT_DOUBLE_EQ(withNaN.unstable, 0.0);
}

TEST(StabilityBandDurationsTest, UnusableBoundariesGiveZeros) {
    // Two values need three finite, strictly increasing boundaries. One bad boundary voids the
    // whole result: {0, 1, 1} gives 0 although its first interval has length 1.
    const std::vector<std::vector<double>> boundaries = {
        {0, 1, 1}, {0, 1}, {0, 1, 2, 3}, {0, kNaN, 2}, {0, 2, 1}};
    for (const auto& b : boundaries) {
        const BandDurations d = stabilityBandDurations(b, {0.8, 0.5});
        EXPECT_EQ(d.total, 0.0);
        EXPECT_EQ(d.stable + d.critical + d.unstable, 0.0);
    }
    EXPECT_EQ(stabilityBandDurations({0}, {}).total, 0.0);
}

TEST(EffectiveSampleSizeTest, CorrectsForPositiveLagOneAutocorrelation) {
    std::vector<double> ramp;
    for (int k = 0; k < 1000; ++k) {
        ramp.push_back(k); // r = 0.997, taken as 0.99
    }
    std::vector<double> wave;
    for (int k = 1; k <= 100; ++k) {
        // r = cos(2 pi / 101) > 0.99: 100 * 0.01 / 1.99 < 1
        wave.push_back(0.5 + 0.3 * std::sin(2.0 * std::numbers::pi * k / 101.0));
    }
    struct Case {
        const char* what;
        std::vector<double> values;
        double expected;
    };
    // The expected size is n * (1 - r) / (1 + r), with r the lag-one autocorrelation capped at
    // 0.99, and never below 1. A negative r changes nothing: the alternating series has r = -5/6
    // and keeps its 6. A constant series has no variance to divide by and a NaN sample leaves r
    // undefined, and both keep their full count.
    const Case cases[] = {
        {"empty", {}, 1.0},
        {"one", {0.4}, 1.0},
        {"two", {0.4, 0.9}, 2.0},
        {"constant", {0.8, 0.8, 0.8, 0.8}, 4.0},
        {"alternating", {1, 0, 1, 0, 1, 0}, 6.0},
        {"ramp", ramp, 1000 * 0.01 / 1.99},
        {"never below one", wave, 1.0},
        {"NaN sample", {0.8, kNaN, 0.6}, 3.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(effectiveSampleSize(c.values), c.expected, 1e-9) << c.what;
    }
}

TEST(FactorStatisticsTest, EmptySeriesIsNeutral) {
    const FactorStatistics s = factorStatistics({});
    EXPECT_EQ(s.min, 1.0);
    EXPECT_EQ(s.neff, 1.0);
    EXPECT_EQ(s.mean, 0.0);
    EXPECT_EQ(s.max, 0.0);
    EXPECT_EQ(s.unstableCiHigh, 0.0);
    EXPECT_EQ(s.minMargin, 0.0);
    EXPECT_EQ(s.crossings, 0);
    EXPECT_EQ(s.minIndex, 0u);
}

TEST(FactorStatisticsTest, OneExcursionThroughAllBands) {
    // The bands run Stable, Critical, Unstable, Stable: three crossings, but one excursion,
    // because 0.7 and 0.6 form a single non-stable run of two samples.
    const FactorStatistics s = factorStatistics({0.9, 0.7, 0.6, 0.8});
    EXPECT_DOUBLE_EQ(s.mean, 0.75);
    // The deviation divides by n - 1: sqrt(0.05 / 3).
    EXPECT_NEAR(s.sd, 0.12909944487358058, 1e-15);
    EXPECT_DOUBLE_EQ(s.min, 0.6);
    EXPECT_DOUBLE_EQ(s.max, 0.9);
    EXPECT_NEAR(s.median, 0.75, 1e-15);
    // Percentiles interpolate at position p * (n - 1) of the sorted values: 0.05 * 3 = 0.15 of the
    // way from 0.6 to 0.7.
    EXPECT_NEAR(s.p05, 0.615, 1e-15);
    EXPECT_NEAR(s.p95, 0.885, 1e-15);
    EXPECT_NEAR(s.meanAbsStep, 0.5 / 3.0, 1e-15);
    EXPECT_DOUBLE_EQ(s.neff, 4.0);
    // 0.75 -/+ 1.96 * sd / sqrt(neff), that is 0.75 -/+ 0.1265.
    EXPECT_NEAR(s.meanCiLow, 0.6234848688118342, 1e-12);
    EXPECT_NEAR(s.meanCiHigh, 0.8765151311881658, 1e-12);
    EXPECT_DOUBLE_EQ(s.unstableFraction, 0.25);
    EXPECT_DOUBLE_EQ(s.criticalFraction, 0.25);
    EXPECT_DOUBLE_EQ(s.stableFraction, 0.5);
    // A Wilson score interval for 1 unstable sample in 4. Unlike the mean's interval it is not
    // symmetric about the fraction 0.25.
    EXPECT_NEAR(s.unstableCiLow, 0.04558726080970066, 1e-12);
    EXPECT_NEAR(s.unstableCiHigh, 0.6993581574175974, 1e-12);
    EXPECT_EQ(s.longestNonStableRun, 2.0);
    EXPECT_EQ(s.longestUnstableRun, 1.0);
    // The margin is measured from the Stable edge, 0.6 - 0.75, while the deficit is the mean
    // shortfall from 1.
    EXPECT_NEAR(s.minMargin, -0.15, 1e-15);
    EXPECT_DOUBLE_EQ(s.meanDeficit, 0.25);
    EXPECT_EQ(s.crossings, 3);
    EXPECT_EQ(s.excursions, 1);
    EXPECT_EQ(s.minIndex, 2u);
}

TEST(FactorStatisticsTest, PercentilesAndPersistenceOfAnUnstableSeries) {
    const FactorStatistics s = factorStatistics({0.4, 0.1, 0.3, 0.2});
    EXPECT_NEAR(s.median, 0.25, 1e-15);
    EXPECT_NEAR(s.p05, 0.115, 1e-15);
    EXPECT_NEAR(s.p95, 0.385, 1e-15);
    EXPECT_EQ(s.minIndex, 1u);
    EXPECT_DOUBLE_EQ(s.unstableFraction, 1.0);
    // The indicator series is constant, so its effective size is 4.
    EXPECT_NEAR(s.unstableCiLow, 0.5101091635454038, 1e-12);
    EXPECT_DOUBLE_EQ(s.unstableCiHigh, 1.0);
    EXPECT_EQ(s.longestUnstableRun, 4.0);
    EXPECT_EQ(s.crossings, 0);
    EXPECT_EQ(s.excursions, 1); // starts at the first sample
}

TEST(FactorStatisticsTest, LeadingRunAndSingleSample) {
    const FactorStatistics leading = factorStatistics({0.7, 0.9});
    EXPECT_EQ(leading.excursions, 1);
    EXPECT_EQ(leading.crossings, 1);
    EXPECT_EQ(leading.longestNonStableRun, 1.0);

    const FactorStatistics single = factorStatistics({0.8});
    EXPECT_EQ(single.median, 0.8);
    EXPECT_EQ(single.p05, 0.8);
    EXPECT_EQ(single.p95, 0.8);
    EXPECT_EQ(single.sd, 0.0);
    EXPECT_EQ(single.meanAbsStep, 0.0);
    EXPECT_EQ(single.neff, 1.0);
    EXPECT_EQ(single.meanCiLow, 0.8);
    EXPECT_EQ(single.meanCiHigh, 0.8);
    EXPECT_EQ(single.excursions, 0);
    // With p = 0 the Wilson upper bound is z^2 / (n + z^2), here 3.84 / 4.84, so one stable sample
    // still leaves much room for instability.
    EXPECT_NEAR(single.unstableCiHigh, 0.7934506, 1e-6); // p = 0 over one sample
}

TEST(FactorStatisticsTest, MeanIntervalIsClampedToTheUnitRange) {
    // The mean 0.6 has a half width of 0.4526, so the upper end 1.0526 is cut to 1. The second
    // series mirrors this at 0.
    const FactorStatistics high = factorStatistics({1.0, 0.2, 1.0, 0.2});
    EXPECT_NEAR(high.meanCiLow, 0.1473657063695324, 1e-12);
    EXPECT_EQ(high.meanCiHigh, 1.0);
    const FactorStatistics low = factorStatistics({0.0, 0.8, 0.0, 0.8});
    EXPECT_EQ(low.meanCiLow, 0.0);
    EXPECT_NEAR(low.meanCiHigh, 0.8526342936304678, 1e-12);
}

TEST(FactorStatisticsTest, MinimumIndexIsItsFirstOccurrence) {
    EXPECT_EQ(factorStatistics({0.5, 0.9, 0.5}).minIndex, 0u);
}

TEST(FactorStatisticsTest, NaNSamplesSortLastAndCountAsStable) {
    const FactorStatistics s = factorStatistics({0.8, kNaN, 0.6});
    EXPECT_DOUBLE_EQ(s.min, 0.6);
    // The index refers to the series as given, not to the sorted copy, where 0.6 comes first.
    EXPECT_EQ(s.minIndex, 2u);
    EXPECT_TRUE(std::isnan(s.max));
    EXPECT_TRUE(std::isnan(s.median)); // 0.8 + (NaN - 0.8) * 0
    EXPECT_DOUBLE_EQ(s.p05, 0.6 + 0.2 * 0.1);
    EXPECT_TRUE(std::isnan(s.p95));
    EXPECT_NEAR(s.stableFraction, 2.0 / 3.0, 1e-15);
    EXPECT_NEAR(s.unstableFraction, 1.0 / 3.0, 1e-15);
    EXPECT_TRUE(std::isnan(s.mean));
    EXPECT_TRUE(std::isnan(s.meanDeficit));
    EXPECT_TRUE(std::isnan(s.meanAbsStep));
    EXPECT_TRUE(std::isnan(s.meanCiLow));
    EXPECT_EQ(s.neff, 3.0);
    // The bands are Stable, Stable, Unstable: the NaN sample adds no crossing of its own.
    EXPECT_EQ(s.crossings, 1);
    EXPECT_EQ(s.excursions, 1);
}

TEST(FactorStatisticsTest, AllNaNSeriesReportsIndexZero) {
    const FactorStatistics s = factorStatistics({kNaN, kNaN, kNaN});
    EXPECT_TRUE(std::isnan(s.min));
    EXPECT_TRUE(std::isnan(s.minMargin));
    // NaN equals nothing, itself included, so no sample can match the minimum and the index must
    // still be a defined value.
    EXPECT_EQ(s.minIndex, 0u);
    EXPECT_EQ(s.stableFraction, 1.0);
}

} // namespace
