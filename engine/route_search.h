#pragma once

// The route searches over the inter-HUB lines within one interval. Each returns exactly the
// route that a depth-first enumeration of all simple paths (lines tried in list order from
// every HUB, the first of equal candidates kept) would choose, without enumerating them.
// None of them books anything.

#include "engine/line_flow_state.h"
#include "engine/route_graph.h"
#include "engine/route_types.h"

#include <vector>

// The path with the fewest hops that can carry flow now (residual above 1e-9 kW in each hop's
// direction), then the shortest, then the first in line-list order. False with an empty path
// when there is none or from = to.
bool findHopPath(const LineFlowState& state, int from, int to, std::vector<OrxHop>& path);

// Updates `best` when a route from `source` to `target` beats it: the cheapest landed price
// price[source] / path efficiency, then the shortest, then the lower source (ties within
// 1e-10). A source equal to the target is a route with an empty path.
void findBestSupplyRoute(const LineFlowState& state, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best);

// Updates `best` when a route from `origin` to a Sinker of another HUB beats it: the shortest
// (ties within 1e-9 km), then the one delivering more power (beyond 1e-9 kW). At most
// originSurplus (kW) leaves the origin; `absorbed` is what each Sinker took so far.
void findSinkerRoute(const LineFlowState& state, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best);

// The same searches on a graph built once for a line state that does not change in between,
// as when several sources or origins are searched in turn: Transfer graphs for the first two,
// Sinker graphs for the third.
bool findHopPath(const RouteGraph& graph, int from, int to, std::vector<OrxHop>& path);
void findBestSupplyRoute(const RouteGraph& graph, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best);
void findSinkerRoute(const RouteGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best);
