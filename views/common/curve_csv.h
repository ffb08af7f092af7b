#pragma once

// The curve data file: one header line, then one row per sample of each curve.

#include "results/curve_model.h"
#include "views/common/curve_samples.h"

#include <ostream>

inline constexpr const char* kCurveCsvHeader =
    "Series,Time [h],Value,Temporal type,Interval start [h],Interval end [h],Duration [h],"
    "Value status\n";

// Whether the curve's times, values and boundaries agree with its temporal type, so that its
// rows can be written.
bool curveCsvConsistent(const CurveSamples& curve);

// Appends the curve's rows to `out`; false, writing nothing, when its metadata is inconsistent,
// otherwise whether the stream is still good.
bool writeCurveCsv(std::ostream& out, const CurveSamples& curve);
bool writeCurveCsv(std::ostream& out, const CurveRecord& curve);
