#pragma once

// Statistics of one stability factor series: time per band, the effective sample size under
// lag-1 autocorrelation, and the full record the stability report prints.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

// A factor F is UNSTABLE when F <= 2/3, CRITICAL when 2/3 < F <= 0.75, STABLE above.
constexpr double kUnstableBandEdge = 0.6666666666666666;
constexpr double kCriticalBandEdge = 0.75;

enum class StabilityBand { Stable, Critical, Unstable };

// The band of a factor value; NaN counts as STABLE.
StabilityBand stabilityBand(double factor);

struct BandDurations {
    double total = 0.0; // time covered by finite values
    double stable = 0.0;
    double critical = 0.0;
    double unstable = 0.0;
};

// Read by position by the report: keep the order and the widths.
struct FactorStatistics {
    double mean = 0.0;
    double sd = 0.0; // sample standard deviation, 0 for fewer than two samples
    double min = 0.0;
    double max = 0.0;
    double median = 0.0;
    double p05 = 0.0;
    double p95 = 0.0;
    double meanAbsStep = 0.0;
    double meanCiLow = 0.0; // 95 % interval of the mean, clamped to [0, 1]
    double meanCiHigh = 0.0;
    double neff = 0.0;
    double unstableFraction = 0.0;
    double criticalFraction = 0.0;
    double stableFraction = 0.0; // NaN samples count here
    double unstableCiLow = 0.0;  // Wilson 95 % interval of unstableFraction
    double unstableCiHigh = 0.0;
    double longestNonStableRun = 0.0; // samples
    double longestUnstableRun = 0.0;  // samples
    double minMargin = 0.0;           // min - 0.75
    double meanDeficit = 0.0;         // 1 - mean
    std::int32_t crossings = 0;       // sample-to-sample band changes
    std::int32_t excursions = 0;      // maximal runs of non-STABLE samples
    std::uint64_t minIndex = 0;       // first sample equal to min; 0 when min is NaN
};

// Time spent in each band; sample k covers [boundaries[k], boundaries[k+1]). All 0 unless there
// is one finite, strictly increasing boundary more than values.
BandDurations stabilityBandDurations(std::span<const double> boundaries,
                                     std::span<const double> values);
inline BandDurations stabilityBandDurations(const std::vector<double>& boundaries,
                                            const std::vector<double>& values) {
    return stabilityBandDurations(std::span<const double>(boundaries),
                                  std::span<const double>(values));
}

// The sample count corrected for positive lag-1 autocorrelation, between 1 and n.
double effectiveSampleSize(std::span<const double> values);
inline double effectiveSampleSize(std::initializer_list<double> values) {
    return effectiveSampleSize(std::span<const double>(values.begin(), values.size()));
}

// Statistics of a factor series in recorded order. NaN samples sort after every number.
FactorStatistics factorStatistics(std::span<const double> values);
inline FactorStatistics factorStatistics(std::initializer_list<double> values) {
    return factorStatistics(std::span<const double>(values.begin(), values.size()));
}
