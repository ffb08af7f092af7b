#include "views/common/curve_samples.h"

#include <memory>
#include <utility>

SharedCurveList shareCurves(std::vector<CurveRecord> curves) {
    return SharedCurveList(std::make_shared<const std::vector<CurveRecord>>(std::move(curves)));
}

CurveSamples curveSamples(const SharedCurveList& list, std::size_t index) {
    const CurveRecord& curve = list[index];
    return {curve.name,          curve.times.span(),
            curve.values.span(), curve.boundaries.span(),
            curve.temporalType,  list};
}

CurveSamples curveSamples(CurveRecord curve) {
    std::vector<CurveRecord> one;
    one.push_back(std::move(curve));
    return curveSamples(shareCurves(std::move(one)), 0);
}
