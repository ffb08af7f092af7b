#pragma once

// The samples of one drawn curve as the views hold them: read-only views into the values of the
// curve list the results keep for the run, held in memory while the samples live, so that every
// item and registration drawn from a curve shares its samples and none copies them. Curves that
// no view shows any more give their computed values back.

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
    SeriesHold heldTimes;
    SeriesHold heldValues;
    SeriesHold heldBoundaries;
};

// A list of curves of the caller's own, shared from here on.
SharedCurveList shareCurves(std::vector<CurveRecord> curves);

// The samples of entry `index`, sharing the list.
CurveSamples curveSamples(const SharedCurveList& list, std::size_t index);

// The samples of one curve of its own (tests, small lists).
CurveSamples curveSamples(CurveRecord curve);

// The curve's name as the views show it.
inline QString curveNameText(const CurveSamples& curve) {
    return QString::fromUtf8(curve.name.data(), static_cast<qsizetype>(curve.name.size()));
}
