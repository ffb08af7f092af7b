#pragma once

// Stability factors, one dimensionless value per recorded interval of the form
// capacity / (capacity + load): SSF (Sinkers), TLSF (each line direction), PSF (supply) and
// GSF (their mean), stored with the power series they come from in g_stabilitySeries.

#include "results/curve_model.h"
#include "results/shared_list.h"

#include <cstdint>
#include <vector>

// The group ids of g_stabilitySeriesGroups; selectStabilitySeries takes them as bit numbers.
namespace StabilityGroups {
constexpr int Sinker = 0;       // SSF and the total Sinker absorbed power
constexpr int Transmission = 1; // directional TLSFs and the actual transfers of every line
constexpr int Supply = 2;       // PSF and its six power components
constexpr int Overview = 3;     // GSF, then copies of SSF, every directional TLSF and PSF
} // namespace StabilityGroups

// Fills g_stabilitySeries and g_stabilitySeriesGroups from the recorded run, once per run; a
// later call keeps them as they are. The group-3 copies show the factors' own values.
void computeStabilityFactors();

// The interval-rate curves of the series whose group bit is set in `mask`; empty when no
// results are available. Kept per mask: a later call hands out the same list.
CurveList selectStabilitySeries(std::uint32_t mask);
