/*
 * Builds the sample views of a curve and takes or releases the hold behind its values, taking a
 * hold before its span because the span points into the held storage.
 */
#include "views/common/curve_samples.h"

#include <memory>
#include <utility>

SharedCurveList shareCurves(std::vector<CurveRecord> curves) {
    return SharedCurveList(std::make_shared<const std::vector<CurveRecord>>(std::move(curves)));
}

CurveSamples heldSamples(const CurveRecord& curve) {
    CurveSamples samples;
    samples.name = curve.name;
    samples.temporalType = curve.temporalType;
    samples.heldTimes = curve.times.hold();
    samples.heldValues = curve.values.hold();
    samples.heldBoundaries = curve.boundaries.hold();
    samples.times = samples.heldTimes.span();
    samples.values = samples.heldValues.span();
    samples.boundaries = samples.heldBoundaries.span();
    return samples;
}

CurveSamples curveSamples(const SharedCurveList& list, std::size_t index) {
    const CurveRecord& curve = list[index];
    CurveSamples samples = heldSamples(curve);
    samples.owner = list;
    samples.valueSeries = curve.values;
    return samples;
}

CurveSamples curveSamples(CurveRecord curve) {
    std::vector<CurveRecord> one;
    one.push_back(std::move(curve));
    return curveSamples(shareCurves(std::move(one)), 0);
}

void CurveSamples::hold() {
    if (!holding()) {
        heldValues = valueSeries.hold();
        values = heldValues.span();
    }
}

void CurveSamples::letGo() {
    // Without a value series there is nothing to hold again from, so the values stay. The span is
    // emptied before its hold goes, so it never points at released storage.
    if (!valueSeries.empty()) {
        values = {};
        heldValues = SeriesHold();
    }
}

CurveSamples CurveSamples::held() const {
    // The copy takes the hold, so this object keeps its state.
    CurveSamples copy = *this;
    copy.hold();
    return copy;
}
