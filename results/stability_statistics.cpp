/*
 * Condenses the samples of a stability factor into location, spread, band occupancy and confidence
 * intervals, and measures the time spent in each band. factorStatistics sorts a copy for the
 * percentiles but keeps the recorded order for runs, steps and autocorrelation. Both confidence
 * intervals use an effective sample size, which shrinks when neighbouring samples resemble each
 * other. addBandPass must run before addUnstableInterval, which reads the unstable fraction it
 * stores.
 */
#include "results/stability_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kZ = 1.95996398454005;
// The square of kZ; the two must change together.
constexpr double kZSquared = 3.8414588206941094;

// Ascending with NaN after every number: a strict weak order, where a plain < is not.
bool lessNaNLast(double a, double b) {
    if (std::isnan(a)) {
        return false;
    }
    return std::isnan(b) || a < b;
}

// Interpolates linearly between neighbours. For 0.2, 0.4, 0.8 and p = 0.95 the position is 1.9,
// giving 0.4 + 0.4 * 0.9 = 0.76. The input must be sorted and not empty, since size() - 1 would
// wrap.
double percentile(std::span<const double> sorted, double p) {
    const double pos = static_cast<double>(sorted.size() - 1) * p;
    const auto i = static_cast<std::size_t>(std::floor(pos));
    if (i + 1 < sorted.size()) {
        return sorted[i] + (sorted[i + 1] - sorted[i]) * (pos - static_cast<double>(i));
    }
    return sorted[i];
}

double meanOf(std::span<const double> values) {
    double sum = 0.0;
    for (double x : values) {
        sum += x;
    }
    return sum / static_cast<double>(values.size());
}

double sampleStandardDeviation(std::span<const double> values, double mean) {
    // One sample has no spread, and the divisor n - 1 would be zero.
    if (values.size() < 2) {
        return 0.0;
    }
    double squares = 0.0;
    for (double x : values) {
        squares += (x - mean) * (x - mean);
    }
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// Band occupancy, persistence and step size, from one pass in recorded order.
void addBandPass(std::span<const double> values, FactorStatistics& stats) {
    // Indexed by the numeric value of the band, so the three bands must stay within 0 to 2.
    std::size_t counts[3] = {0, 0, 0};
    double nonStableRun = 0.0;
    double unstableRun = 0.0;
    double stepSum = 0.0;
    for (std::size_t j = 0; j < values.size(); ++j) {
        const StabilityBand band = stabilityBand(values[j]);
        ++counts[static_cast<int>(band)];
        if (j > 0) {
            const StabilityBand previous = stabilityBand(values[j - 1]);
            if (previous != band) {
                ++stats.crossings;
            }
            // Only leaving STABLE starts an excursion. Stable, critical, unstable, stable makes
            // three crossings but one excursion, with a longest non-stable run of 2 and a longest
            // unstable run of 1.
            if (band != StabilityBand::Stable && previous == StabilityBand::Stable) {
                ++stats.excursions;
            }
            stepSum += std::fabs(values[j] - values[j - 1]);
        }
        if (band == StabilityBand::Stable) {
            nonStableRun = 0.0;
            unstableRun = 0.0;
        } else {
            nonStableRun += 1.0;
            unstableRun = band == StabilityBand::Unstable ? unstableRun + 1.0 : 0.0;
        }
        // Updated at every sample, so a run still open at the end counts too.
        stats.longestNonStableRun = std::max(stats.longestNonStableRun, nonStableRun);
        stats.longestUnstableRun = std::max(stats.longestUnstableRun, unstableRun);
    }
    // A run that starts at the first sample has no STABLE sample before it.
    if (values.front() <= kCriticalBandEdge) {
        ++stats.excursions;
    }
    const auto n = static_cast<double>(values.size());
    stats.stableFraction = static_cast<double>(counts[static_cast<int>(StabilityBand::Stable)]) / n;
    stats.criticalFraction =
        static_cast<double>(counts[static_cast<int>(StabilityBand::Critical)]) / n;
    stats.unstableFraction =
        static_cast<double>(counts[static_cast<int>(StabilityBand::Unstable)]) / n;
    // There are n - 1 steps; the lower bound of 1 covers a single sample.
    stats.meanAbsStep = stepSum / std::max(n - 1.0, 1.0);
}

// Wilson interval of the unstable fraction, over the effective size of the 0/1 indicator.
void addUnstableInterval(std::span<const double> values, FactorStatistics& stats) {
    std::vector<double> indicator;
    indicator.reserve(values.size());
    for (double x : values) {
        indicator.push_back(x <= kUnstableBandEdge ? 1.0 : 0.0);
    }
    const double h = effectiveSampleSize(indicator);
    const double p = stats.unstableFraction;
    const double denominator = 1.0 + kZSquared / h;
    // The centre is drawn towards one half, so the interval keeps a width even at p = 0: ten
    // samples with none unstable give 0 to about 0.278.
    const double centre = (p + kZSquared / (2.0 * h)) / denominator;
    const double halfWidth =
        kZ * std::sqrt(std::max(0.0, kZSquared / (4.0 * h * h) + p * (1.0 - p) / h)) / denominator;
    stats.unstableCiLow = std::max(centre - halfWidth, 0.0);
    stats.unstableCiHigh = std::min(centre + halfWidth, 1.0);
}

} // namespace

// Both edges are inclusive: a factor exactly on an edge belongs to the worse band.
StabilityBand stabilityBand(double factor) {
    if (factor <= kUnstableBandEdge) {
        return StabilityBand::Unstable;
    }
    if (factor <= kCriticalBandEdge) {
        return StabilityBand::Critical;
    }
    return StabilityBand::Stable;
}

BandDurations stabilityBandDurations(std::span<const double> boundaries,
                                     std::span<const double> values) {
    BandDurations result;
    if (values.empty() || boundaries.size() != values.size() + 1) {
        return result;
    }
    // All boundaries are checked before any width is added, so a bad grid yields zeros and never a
    // partial sum.
    for (std::size_t i = 0; i < boundaries.size(); ++i) {
        if (!std::isfinite(boundaries[i]) || (i > 0 && !(boundaries[i] > boundaries[i - 1]))) {
            return result;
        }
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        const double v = values[k];
        // stabilityBand would class NaN as Stable because both its comparisons fail, so such
        // intervals are left out here, from the total as well.
        if (!std::isfinite(v)) {
            continue;
        }
        const double w = boundaries[k + 1] - boundaries[k];
        result.total += w;
        switch (stabilityBand(v)) {
        case StabilityBand::Unstable:
            result.unstable += w;
            break;
        case StabilityBand::Critical:
            result.critical += w;
            break;
        case StabilityBand::Stable:
            result.stable += w;
            break;
        }
    }
    return result;
}

double effectiveSampleSize(std::span<const double> values) {
    const std::size_t count = values.size();
    const auto n = static_cast<double>(count);
    if (count < 3) {
        return std::max(n, 1.0);
    }
    const double m = meanOf(values);
    double ss = 0.0;
    for (double x : values) {
        ss += (x - m) * (x - m);
    }
    // A constant series has no variance to divide by and counts in full.
    if (ss < 1e-18) {
        return n;
    }
    double c1 = 0.0;
    for (std::size_t k = 1; k < count; ++k) {
        c1 += (values[k - 1] - m) * (values[k] - m);
    }
    // NaN in r (a NaN sample) falls to 0 here, as negative autocorrelation does.
    const double rho = std::max(0.0, std::min(c1 / ss, 0.99));
    // Uses the correlation between neighbours: 100 samples at rho 0.5 count as about 33. At the
    // cap of 0.99 they would give 0.5, which is raised to 1.
    const double neff = n * (1.0 - rho) / (1.0 + rho);
    return std::max(std::min(neff, n), 1.0);
}

FactorStatistics factorStatistics(std::span<const double> values) {
    FactorStatistics stats;
    if (values.empty()) {
        stats.min = 1.0;
        stats.neff = 1.0;
        return stats;
    }
    std::vector<double> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end(), lessNaNLast);
    stats.min = sorted.front();
    stats.max = sorted.back();
    stats.median = percentile(sorted, 0.5);
    stats.p05 = percentile(sorted, 0.05);
    stats.p95 = percentile(sorted, 0.95);

    stats.mean = meanOf(values);
    // Finds the first occurrence in recorded order. If all samples are NaN nothing compares equal,
    // and the index becomes 0.
    const auto first = std::find(values.begin(), values.end(), stats.min);
    stats.minIndex = first == values.end() ? 0 : static_cast<std::uint64_t>(first - values.begin());
    stats.sd = sampleStandardDeviation(values, stats.mean);

    stats.neff = effectiveSampleSize(values);
    const double h = kZ * stats.sd / std::sqrt(stats.neff);
    stats.meanCiLow = std::max(stats.mean - h, 0.0);
    stats.meanCiHigh = std::min(stats.mean + h, 1.0);

    addBandPass(values, stats);
    addUnstableInterval(values, stats);
    // Zero or negative once the lowest factor reaches the critical band.
    stats.minMargin = stats.min - kCriticalBandEdge;
    stats.meanDeficit = 1.0 - stats.mean;
    return stats;
}
