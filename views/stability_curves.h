#pragma once

// The stability series the stability graphs and the heatmap choose from.

#include "views/common/curve_samples.h"

#include <QStringList>

inline constexpr int kStabilityGroupCount = 4;

// The stability series of group g (0 SSF, 1 TLSF, 2 PSF, 3 GSF), shared read-only.
SharedCurveList stabilityGroupCurves(int group);

// The distinct non-empty direction keys of the TLSF group, in order of first appearance.
QStringList tlsfDirections();
