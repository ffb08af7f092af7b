#pragma once

// The samples of one drawn curve as the views hold them: read-only views into the values of the
// curve list the results keep for the run, so that every item and registration drawn from a
// curve shares its samples and none copies them. The values are held while the samples hold
// them; a view that keeps many curves lets their values go once it has drawn what it needs,
// and holds them again when it reads them, so that the values of curves only shown as drawn
// pixels can be given back. Times and boundaries are the run's time grid and always at hand.

#include "results/curve_model.h"

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

// A curve list shared read-only by everything drawn from it.
using SharedCurveList = CurveList;

struct CurveSamples {
    std::string_view name; // UTF-8
    std::span<const double> times;
    std::span<const double> values;
    std::span<const double> boundaries;
    TemporalType temporalType = TemporalTypes::UnspecifiedSample;
    SharedCurveList owner; // keeps the storage of the views above alive
    SeriesValues valueSeries;
    SeriesHold heldTimes;
    SeriesHold heldValues;
    SeriesHold heldBoundaries;

    // Holds the values again (computing them when they were given back) and points `values` at
    // them; letGo empties `values` and lets them be given back.
    void hold();
    void letGo();
    bool holding() const { return values.data() != nullptr || valueSeries.empty(); }
    // A copy that holds the values.
    CurveSamples held() const;
};

// A list of curves of the caller's own, shared from here on.
SharedCurveList shareCurves(std::vector<CurveRecord> curves);

// The samples of `curve`, held while the result lives; `curve` must outlive it.
CurveSamples heldSamples(const CurveRecord& curve);

// The samples of entry `index`, sharing the list.
CurveSamples curveSamples(const SharedCurveList& list, std::size_t index);

// The samples of one curve of its own (tests, small lists).
CurveSamples curveSamples(CurveRecord curve);

// The curve's name as the views show it.
inline QString curveNameText(const CurveSamples& curve) {
    return QString::fromUtf8(curve.name.data(), static_cast<qsizetype>(curve.name.size()));
}
