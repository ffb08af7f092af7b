#pragma once

// Result curves: samples with their times, how the samples are to be read and the interval
// boundaries they refer to, and the shared routines that build and summarise them.

#include "results/series_values.h"
#include "results/shared_list.h"

#include <array>
#include <limits>
#include <span>
#include <string>
#include <vector>

// How the samples of a curve are read.
using TemporalType = int;
namespace TemporalTypes {
constexpr TemporalType UnspecifiedSample = 0;  // a plain sample at times[i]
constexpr TemporalType IntervalRate = 1;       // a rate over [boundaries[i], boundaries[i+1])
constexpr TemporalType IntervalTotal = 2;      // an amount accumulated over that interval
constexpr TemporalType CumulativeBoundary = 3; // a running total at boundary i, the first 0
constexpr TemporalType StateBoundary = 4;      // a state at boundary i, the first the start state
constexpr TemporalType DiscreteInterval = 5;   // a discrete state that holds over the interval
} // namespace TemporalTypes

// The chart quantities that makeCurveFromSamples distinguishes; any other value is a rate.
constexpr int kCumulativeEnergyQuantity = 2;
constexpr int kStateOfChargeQuantity = 4;
constexpr int kDashboardQuantity = 5;

// The labels of the graph quantities 0 to 5: power, financial rate, cumulative energy,
// cumulative amount, state of charge and the dashboard of all applicable graphs.
const std::array<std::string, 6>& graphQuantityLabels();

// The curves of one run's catalogues share its one time grid and boundary list, and show the
// values of the series they come from; all three are read-only handles.
struct CurveRecord {
    std::string name;
    SeriesValues times;  // h, finite and strictly increasing
    SeriesValues values; // a non-finite value is an undefined sample
    TemporalType temporalType = TemporalTypes::UnspecifiedSample;
    SeriesValues boundaries; // h, finite and strictly increasing
};

// A kept list of curves, handed out as it is to everyone who asks.
using CurveList = SharedList<CurveRecord>;

struct SeriesStatistics {
    double coveredTime = 0.0;                                  // h over the defined samples
    double mean = std::numeric_limits<double>::quiet_NaN();    // time-weighted
    double minimum = std::numeric_limits<double>::quiet_NaN(); // over the defined samples
};

// The word exported data uses for a temporal type ("interval_rate", ...).
const char* temporalTypeWord(TemporalType type);
// "defined" for a finite value, "undefined" otherwise.
const char* valueStatusWord(double value);

// The temporal type a series label declares through the title after its last " | ".
TemporalType seriesKindFromLabel(const std::string& label);

// Fills curve.boundaries from curve.times: the times followed by min(last + step, duration).
// False, with the boundaries left empty, for an unusable time grid.
bool buildSampleBoundaries(CurveRecord& curve, double step, double duration);
// The same over bare times and values.
bool buildSampleBoundaries(std::span<const double> times, std::span<const double> values,
                           double step, double duration, std::vector<double>& boundaries);
inline bool buildSampleBoundaries(const std::vector<double>& times,
                                  const std::vector<double>& values, double step, double duration,
                                  std::vector<double>& boundaries) {
    return buildSampleBoundaries(std::span<const double>(times), std::span<const double>(values),
                                 step, duration, boundaries);
}

// Turns a cumulative curve sampled at interval ends into one sampled at its n + 1 boundaries.
bool cumulativeCurveFixup(CurveRecord& curve);

// The curve of one value per interval for a chart of `quantity`; `out` is untouched on failure.
bool makeCurveFromSamples(CurveRecord& out, const std::vector<double>& times,
                          const std::vector<double>& values, double step, double duration,
                          int quantity, double initialValue);

// Time-weighted statistics of an interval curve over its defined samples.
SeriesStatistics seriesStatistics(std::span<const double> boundaries,
                                  std::span<const double> values);
inline SeriesStatistics seriesStatistics(const std::vector<double>& boundaries,
                                         const std::vector<double>& values) {
    return seriesStatistics(std::span<const double>(boundaries), std::span<const double>(values));
}

// Widens [lo, hi] to rounded axis limits.
void niceAxisRange(double& lo, double& hi);

// The value at tick k of n evenly spaced ticks from lo (k = 0) to hi (k = n): the two ends
// exactly lo and hi, and 0 where the arithmetic leaves only its rounding error of a zero (a
// label would read -1.3878e-17 instead of 0).
double axisTickValue(double lo, double hi, int k, int n);

// Widens [lo, hi] to every finite value; undefined samples are left out.
void widenToFiniteValues(double& lo, double& hi, std::span<const double> values);

// Running energy (kWh) at the end of each recorded interval of a power series (kW). scale 0
// sums the signed power, otherwise only the part of scale * power that is positive.
std::vector<double> cumulativeEnergySeries(std::span<const double> values, double scale);
inline std::vector<double> cumulativeEnergySeries(const std::vector<double>& values, double scale) {
    return cumulativeEnergySeries(std::span<const double>(values), scale);
}
