/*
 * Builds result curves on checked time grids and supplies the statistics and axis limits to go
 * with them. intervalBoundaries turns n start times into n + 1 boundaries for both
 * buildSampleBoundaries and makeCurveFromSamples; toBoundarySamples then moves cumulative and
 * state curves from the intervals onto those boundaries. A curve therefore needs its boundaries
 * before cumulativeCurveFixup is called. The builders answer an unusable grid with false,
 * seriesStatistics with its NaN defaults. Only cumulativeEnergySeries reads the recorded
 * intervals.
 */
#include "results/curve_model.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/recorded_results.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace {

// Markers overlap, so the order of the table matters: "SOC [%]" also contains "[%]", and an
// "Average realized price [EUR/kWh]" would become a rate if "EUR/kWh" were tried first. Put
// specific markers above the bare units. Matching is case-sensitive.
struct LabelRule {
    bool atStart; // the title must begin with the marker, else contain it
    const char* marker;
    TemporalType type;
};

// Tried in order; the first match decides.
constexpr LabelRule kLabelRules[] = {
    {true, "Cumulative", TemporalTypes::CumulativeBoundary},
    {false, "SOC [%]", TemporalTypes::StateBoundary},
    {false, "State of charge [%]", TemporalTypes::StateBoundary},
    {false, "inventory value", TemporalTypes::StateBoundary},
    {false, "End-of-interval selling offer", TemporalTypes::StateBoundary},
    {false, "Average stored acquisition cost", TemporalTypes::StateBoundary},
    {false, "Average realized price", TemporalTypes::StateBoundary},
    {true, "Average tariff", TemporalTypes::StateBoundary},
    {false, "[state]", TemporalTypes::DiscreteInterval},
    {false, "/interval]", TemporalTypes::IntervalTotal},
    {false, "per interval [EUR]", TemporalTypes::IntervalTotal},
    {false, "per interval (excl. activation)", TemporalTypes::IntervalTotal},
    {false, "per interval [kWh*km]", TemporalTypes::IntervalTotal},
    {false, "Receipts minus offer-value benchmark", TemporalTypes::IntervalTotal},
    {false, "[kW]", TemporalTypes::IntervalRate},
    {false, "EUR/kWh", TemporalTypes::IntervalRate},
    {false, "EUR/(kWh*km)", TemporalTypes::IntervalRate},
    {false, "[%]", TemporalTypes::IntervalRate},
    {false, "[dimensionless]", TemporalTypes::IntervalRate},
};

// "A | B | Power [kW]" gives "Power [kW]"; a label without a separator is its own title. The view
// points into the label and must not outlive it.
std::string_view labelTitle(const std::string& label) {
    const std::string_view text(label);
    const std::size_t at = text.rfind(" | ");
    if (text.size() < 3 || at == std::string_view::npos) {
        return text;
    }
    return text.substr(at + 3);
}

// An empty list passes, so callers check for that themselves.
bool strictlyIncreasingFinite(std::span<const double> list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!std::isfinite(list[i]) || (i > 0 && !(list[i] > list[i - 1]))) {
            return false;
        }
    }
    return true;
}

// The interval boundaries of one value per start time, or false for an unusable grid.
bool intervalBoundaries(std::span<const double> times, std::size_t valueCount, double step,
                        double duration, std::vector<double>& boundaries) {
    if (times.empty() || times.size() != valueCount || !std::isfinite(step) || !(step > 0.0) ||
        !std::isfinite(duration)) {
        return false;
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double t = times[i];
        // Starts must lie in [0, duration) and rise strictly. The negated comparisons also turn
        // down NaN.
        if (!std::isfinite(t) || t < 0.0 || !(t < duration) || (i > 0 && !(t > times[i - 1]))) {
            return false;
        }
    }
    const double last = times.back();
    // The last interval is cut off at the end of the run: starts 0, 1, 2 with step 1 and duration
    // 2.5 give 0, 1, 2, 2.5.
    const double end = std::min(last + step, duration);
    // Fails when the step is so small that adding it to the last start is lost in rounding.
    if (!(end > last)) {
        return false;
    }
    boundaries.reserve(times.size() + 1);
    boundaries.assign(times.begin(), times.end());
    boundaries.push_back(end);
    return true;
}

// Boundary samples at the n + 1 boundaries of n interval samples, `first` standing before them.
bool toBoundarySamples(CurveRecord& curve, double first) {
    const std::size_t n = curve.values.size();
    // Also stops a second conversion: afterwards there are as many values as boundaries, no longer
    // one fewer.
    if (n == 0 || curve.times.size() != n || curve.boundaries.size() != n + 1 ||
        !strictlyIncreasingFinite(curve.boundaries)) {
        return false;
    }
    const std::span<const double> times = curve.times.span();
    const std::span<const double> boundaries = curve.boundaries.span();
    // Sample i must start at boundary i, or its value would end up at the wrong time.
    if (!std::equal(times.begin(), times.end(), boundaries.begin())) {
        return false;
    }
    std::vector<double> values;
    values.reserve(n + 1);
    values.push_back(first);
    const std::span<const double> rest = curve.values.span();
    values.insert(values.end(), rest.begin(), rest.end());
    // The curve is changed only after all checks, so a failure leaves it as it was.
    curve.values = std::move(values);
    curve.times = curve.boundaries;
    return true;
}

// Rounds up to 1, 2, 2.5, 5 or 10 times a power of ten: 0.37 has the power 0.1 and becomes 0.5.
// The pad must be positive.
double roundedPad(double pad) {
    const double e = std::pow(10.0, std::floor(std::log10(pad)));
    if (std::isfinite(e) && e > 0.0) {
        for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
            // The small tolerance keeps a pad that rounding left just above a round number from
            // jumping to the next factor.
            if (e * factor >= pad * 0.999999999999) {
                return e * factor;
            }
        }
    }
    return pad;
}

} // namespace

const char* temporalTypeWord(TemporalType type) {
    switch (type) {
    case TemporalTypes::IntervalRate:
        return "interval_rate";
    case TemporalTypes::IntervalTotal:
        return "interval_total";
    case TemporalTypes::CumulativeBoundary:
        return "cumulative_boundary";
    case TemporalTypes::StateBoundary:
        return "state_boundary";
    case TemporalTypes::DiscreteInterval:
        return "discrete_interval";
    // TemporalType is a plain int, so unknown numbers end up here too.
    default:
        return "unspecified_sample";
    }
}

const char* valueStatusWord(double value) {
    return std::isfinite(value) ? "defined" : "undefined";
}

TemporalType seriesKindFromLabel(const std::string& label) {
    const std::string_view title = labelTitle(label);
    for (const LabelRule& rule : kLabelRules) {
        const bool matches = rule.atStart ? title.starts_with(rule.marker)
                                          : title.find(rule.marker) != std::string_view::npos;
        if (matches) {
            return rule.type;
        }
    }
    return TemporalTypes::UnspecifiedSample;
}

bool buildSampleBoundaries(CurveRecord& curve, double step, double duration) {
    // Cleared first, so that a failure leaves no boundaries of an older grid behind.
    curve.boundaries = SeriesValues();
    std::vector<double> boundaries;
    if (!intervalBoundaries(curve.times, curve.values.size(), step, duration, boundaries)) {
        return false;
    }
    curve.boundaries = std::move(boundaries);
    return true;
}

bool buildSampleBoundaries(std::span<const double> times, std::span<const double> values,
                           double step, double duration, std::vector<double>& boundaries) {
    boundaries.clear();
    std::vector<double> built;
    if (!intervalBoundaries(times, values.size(), step, duration, built)) {
        return false;
    }
    boundaries = std::move(built);
    return true;
}

bool cumulativeCurveFixup(CurveRecord& curve) {
    if (curve.temporalType != TemporalTypes::CumulativeBoundary) {
        return false;
    }
    return toBoundarySamples(curve, 0.0);
}

const std::array<std::string, 6>& graphQuantityLabels() {
    static const std::array<std::string, 6> labels = {"Power [kW]",
                                                      "Financial rate [EUR/h]",
                                                      "Cumulative energy [kWh]",
                                                      "Cumulative financial amount [EUR]",
                                                      "State of Charge [%]",
                                                      "All Applicable Graphs - Dashboard"};
    return labels;
}

bool makeCurveFromSamples(CurveRecord& out, const std::vector<double>& times,
                          const std::vector<double>& values, double step, double duration,
                          int quantity, double initialValue) {
    // Built in a local curve and moved to `out` at the very end, which is what keeps `out` intact
    // on failure.
    CurveRecord curve;
    curve.temporalType = quantity == kCumulativeEnergyQuantity ? TemporalTypes::CumulativeBoundary
                         : quantity == kStateOfChargeQuantity  ? TemporalTypes::StateBoundary
                                                               : TemporalTypes::IntervalRate;
    std::vector<double> boundaries;
    if (!intervalBoundaries(times, values.size(), step, duration, boundaries)) {
        return false;
    }
    curve.times = times;
    if (quantity == kCumulativeEnergyQuantity) {
        std::vector<double> sums = values;
        double sum = 0.0;
        for (std::size_t j = 0; j < sums.size(); ++j) {
            // The samples are rates, so each is weighted with its interval length. Values 2, 4, -1
            // at 0, 1, 2 with step 1 and duration 3 sum to 2, 6, 5; the fixup below puts 0 in
            // front, giving 0, 2, 6, 5 at 0, 1, 2, 3.
            sum += sums[j] * (boundaries[j + 1] - boundaries[j]);
            sums[j] = sum;
        }
        curve.values = std::move(sums);
    } else {
        curve.values = values;
    }
    curve.boundaries = std::move(boundaries);
    if (quantity == kCumulativeEnergyQuantity) {
        if (!cumulativeCurveFixup(curve)) {
            return false;
        }
    } else if (quantity == kStateOfChargeQuantity) {
        // initialValue is used for this quantity alone, as the state at the first boundary.
        if (!toBoundarySamples(curve, initialValue)) {
            return false;
        }
    }
    out = std::move(curve);
    return true;
}

// Values 6 and 3 over [0, 1) and [1, 3) give a mean of (6 + 6) / 3 = 4. An undefined sample adds
// neither time nor weight, so it does not pull the mean towards zero.
SeriesStatistics seriesStatistics(std::span<const double> boundaries,
                                  std::span<const double> values) {
    SeriesStatistics result;
    if (values.empty() || boundaries.size() != values.size() + 1 ||
        !strictlyIncreasingFinite(boundaries)) {
        return result;
    }
    double weighted = 0.0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!std::isfinite(v)) {
            continue;
        }
        const double d = boundaries[i + 1] - boundaries[i];
        result.coveredTime += d;
        weighted += d * v;
        result.minimum = std::isnan(result.minimum) ? v : std::min(result.minimum, v);
    }
    if (result.coveredTime > 0.0) {
        result.mean = weighted / result.coveredTime;
    }
    return result;
}

// Starting from lo = +infinity and hi = -infinity gives the exact range. With no finite value lo
// stays above hi, which niceAxisRange turns into -1 to 1.
void widenToFiniteValues(double& lo, double& hi, std::span<const double> values) {
    for (const double v : values) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

// Pads by a tenth of the span, rounded up: 0 to 30 has a pad of 3, rounded to 5, and becomes 0 to
// 35. A lower limit of exactly 0 stays, so the axis still starts at zero.
void niceAxisRange(double& lo, double& hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) {
        lo = -1.0;
        hi = 1.0;
        return;
    }
    if (lo == 0.0 && hi == 0.0) {
        lo = -0.1;
        hi = 0.1;
        return;
    }
    // A flat curve has no span, so its magnitude stands in: 4 to 4 becomes 3.5 to 4.5.
    const double span = hi - lo > 0.0 ? hi - lo : std::max(std::fabs(lo), std::fabs(hi));
    const double pad = 0.1 * span;
    if (!(pad > 0.0) || !std::isfinite(pad)) {
        return;
    }
    const double rounded = roundedPad(pad);
    // Each end is widened only if it stays finite.
    if (std::isfinite(hi + rounded)) {
        hi += rounded;
    }
    if (lo != 0.0 && std::isfinite(lo - rounded)) {
        lo -= rounded;
    }
}

double axisTickValue(double lo, double hi, int k, int n) {
    if (k <= 0 || n <= 0) {
        return lo;
    }
    if (k >= n) {
        return hi;
    }
    const double value = lo + (hi - lo) * k / n;
    // Rounding leaves a few units in the last place of the ends; a true tick is a fifth or so
    // of the span away from zero or at zero.
    return std::fabs(value) <= 1e-9 * std::fabs(hi - lo) ? 0.0 : value;
}

// Powers 2 and -3 over one hour each give 2, -1 with scale 0, 2, 2 with scale 1 and 0, 3 with
// scale -1. Values beyond the recorded intervals are ignored.
std::vector<double> cumulativeEnergySeries(std::span<const double> values, double scale) {
    const std::size_t n = std::min(values.size(), g_intervals.size());
    std::vector<double> sums;
    sums.reserve(n);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = recordedIntervalLength(g_intervals[i].start);
        sum += scale == 0.0 ? d * values[i] : d * std::max(scale * values[i], 0.0);
        sums.push_back(sum);
    }
    return sums;
}
