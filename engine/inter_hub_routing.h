#pragma once

// Moving power over the inter-HUB lines within one interval: a transfer along a path, and the
// residual routing phase that sends remaining surplus to Sinkers in other HUBs.

#include "engine/line_flow_state.h"
#include "engine/recorded_results.h"
#include "engine/route_types.h"

#include <functional>
#include <memory>
#include <vector>

class RouteGraph;

constexpr int kMaxResidualRoutePasses = 100000;

// Sends at most `available` kW from the path's first HUB to cover at most `demand` kW at its
// last, within every hop's residual; books each hop and the HUBs' exported and imported
// energies (power x dt). Returns the power delivered at the target (0 when nothing moves);
// the source gave that divided by the path's efficiency.
double transferAlongPath(LineFlowState& state, const std::vector<OrxHop>& path, double available,
                         double demand, double dt, std::vector<HubRunTotals>& totals);

// Routes each HUB's remaining surplus (kW) to Sinkers of other HUBs, best route first, until
// none is left or no route is found (at most kMaxResidualRoutePasses routes). Books the lines,
// g_hubTotals and the Sinkers' current-interval trace values (the last entry of each trace),
// updates `surplus` and `absorbed`, and logs each route at time t.
void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt);

// Raises the current-interval value of Sinker `sinker` of HUB `hub` by `power` (kW).
using SinkerTraceRaise = std::function<void(int hub, int sinker, double power)>;

// The same phase raising the Sinkers' current-interval values through `raise`.
void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt,
                            const SinkerTraceRaise& raise);

// The same phase on a Sinker graph kept from one call to the next: built on the first call,
// built again in its room on the later ones.
void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt,
                            const SinkerTraceRaise& raise, std::unique_ptr<RouteGraph>& graph);
