#pragma once

// What happens to surplus that the HUBs' own Sinkers could not take: routes to Sinkers of
// other HUBs, curtailment of variable generation, and the audit before an unabsorbed-residual
// stop.

#include "engine/dispatch_state.h"
#include "engine/route_types.h"

// Routes remaining surplus to remote Sinkers; returns the input power each Sinker took (kept in
// the interval's working values).
const SinkerPowerTable& routeResidual(RunState& run, IntervalState& work);

// Curtails the HUB's non-fixed Providers in proportion to their offers by what surplus is left.
void curtailGeneration(RunState& run, IntervalState& work);

// The first HUB whose surplus exceeds 1e-7 kW, or -1.
int firstUnabsorbedHub(const IntervalState& work);

// For every such HUB: its remaining surplus, the room of every Sinker and of every line.
void logResidualAudit(const IntervalState& work, const SinkerPowerTable& absorbed);
