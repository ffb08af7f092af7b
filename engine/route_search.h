#pragma once

// The route searches over the inter-HUB lines within one interval. Each returns exactly the
// route that a depth-first enumeration of all simple paths (lines tried in list order from
// every HUB, the first of equal candidates kept) would choose, without enumerating them.
// None of them books anything.

#include "engine/line_flow_state.h"
#include "engine/route_graph.h"
#include "engine/route_types.h"

#include <optional>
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

// The Sinkers' rooms at one moment of the residual phase (what each can still take, none
// counted at or below what no route could use), and the labels the Sinker searches of every
// origin share while rooms and graph stay as they are: over the whole graph, the largest room
// and the nearest HUB with room reachable from each HUB.
class SinkerRooms {
public:
    SinkerRooms(const RouteGraph& graph, double t, const SinkerPowerTable& absorbed);

    // After a route to a Sinker of `hub` was booked: takes that HUB's rooms again. The labels
    // stay while they are still bounds worth having (the graph's steps only close meanwhile).
    void sinkerTook(int hub, double t, const SinkerPowerTable& absorbed);

    const RouteGraph& graph() const { return graph_; }
    const std::vector<double>& roomsOf(int hub) const { return rooms_[hub]; }
    const std::vector<double>& largestRooms() const { return largestRoom_; }
    const std::vector<char>& hasRoom() const { return hasRoom_; }
    double largestRoomAnywhere() const { return largestRoomAnywhere_; }
    // Computed when a search first asks for them.
    const WholeGraphLabels& wholeGraphRooms() const;
    const WholeGraphLabels& wholeGraphDistances() const;

private:
    void takeRoomsOf(int hub, double t, const SinkerPowerTable& absorbed);

    const RouteGraph& graph_;
    std::vector<std::vector<double>> rooms_; // [hub][sinker] input room
    std::vector<double> largestRoom_;        // per HUB, the rooms that can matter
    std::vector<char> hasRoom_;              // per HUB
    double largestRoomAnywhere_ = 0.0;
    double roomFloor_ = 0.0; // rooms at or below it can never make a candidate
    mutable std::optional<WholeGraphLabels> roomLabels_;
    mutable std::optional<WholeGraphLabels> distanceLabels_;
};

// findSinkerRoute over the rooms of the moment.
void findSinkerRoute(const SinkerRooms& rooms, int origin, double originSurplus, SinkerRoute& best);

// The same searches on a graph built once for a line state that does not change in between,
// as when several sources or origins are searched in turn: Transfer graphs for the first two,
// Sinker graphs for the third.
bool findHopPath(const RouteGraph& graph, int from, int to, std::vector<OrxHop>& path);
void findBestSupplyRoute(const RouteGraph& graph, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best);
void findSinkerRoute(const RouteGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best);
