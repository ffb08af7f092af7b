#include "views/common/curve_samples.h"

#include <utility>

namespace {

CurveSamples viewOf(const CurveRecord& curve, std::shared_ptr<const void> owner) {
    return {curve.name,   curve.times,        curve.values, curve.boundaries,
            curve.temporalType, std::move(owner)};
}

} // namespace

SharedCurveList shareCurves(std::vector<CurveRecord> curves) {
    return std::make_shared<const std::vector<CurveRecord>>(std::move(curves));
}

CurveSamples curveSamples(const SharedCurveList& list, std::size_t index) {
    return viewOf((*list)[index], list);
}

CurveSamples curveSamples(CurveRecord curve) {
    auto owned = std::make_shared<const CurveRecord>(std::move(curve));
    return viewOf(*owned, owned);
}
