#pragma once

// Reference versions of the route searches for tests and benchmarks only: they enumerate
// every simple path depth-first, lines tried in list order from every HUB, exactly as the
// searches are defined. Their running time grows with the number of simple paths, which on a
// meshed network of many HUBs is beyond reach; the run uses route_search.h instead, which
// must always choose the same routes.

#include "engine/line_flow_state.h"
#include "engine/route_types.h"

#include <vector>

bool literalFindHopPath(const LineFlowState& state, int from, int to, std::vector<OrxHop>& path);

void literalFindBestSupplyRoute(const LineFlowState& state, int target,
                                const std::vector<double>& price, int source, SupplyRoute& best);

void literalFindSinkerRoute(const LineFlowState& state, int origin, double t,
                            const SinkerPowerTable& absorbed, double originSurplus,
                            SinkerRoute& best);
