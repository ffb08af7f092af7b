// The Sinker route from one origin, as the depth-first enumeration of every simple path
// chooses it: the same paths in the same order, except for subtrees that provably hold no
// candidate able to replace the best route as it stands when the subtree is reached.
//
// Distance only grows along a path, so the least distance from a HUB to a HUB whose Sinkers
// still have room bounds its subtree's distances from below. The power a candidate delivers
// is at most what enters the subtree times its efficiency so far, and never more than the
// largest room still reachable (up to the rounding of room / e * e, covered by a margin).
// The labels over the HUBs off the current path are computed once per HUB of the search.

#include "engine/configuration_state.h"
#include "engine/route_graph.h"
#include "engine/route_rules.h"
#include "engine/route_search.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Covers the two roundings of (room / e) * e.
double deliveredCeiling(double room) {
    return room * (1.0 + 1e-15) + 1e-300;
}

class SinkerSearch {
public:
    SinkerSearch(const RouteGraph& graph, int origin, double t, const SinkerPowerTable& absorbed,
                 double originSurplus, SinkerRoute& best)
        : graph_(graph), distanceLabels_(graph_, graph_.hubs() + 1),
          roomLabels_(graph_, graph_.hubs() + 1), origin_(origin), originSurplus_(originSurplus),
          best_(best), visited_(graph_.hubs(), 0), originOnly_(graph_.hubs(), 0),
          rooms_(graph_.hubs()), largestRoom_(graph_.hubs(), 0.0), hasRoom_(graph_.hubs(), 0),
          roomReady_(graph_.hubs() + 1, 0), distanceReady_(graph_.hubs() + 1, 0) {
        originOnly_[origin] = 1;
        for (int h = 0; h < graph_.hubs(); ++h) {
            if (h == origin) {
                continue;
            }
            for (std::size_t i = 0; i < g_hubs[h].sinkers.size(); ++i) {
                const double room = sinkerInputRoom(h, static_cast<int>(i), t, absorbed);
                rooms_[h].push_back(room);
                largestRoom_[h] = std::max(largestRoom_[h], room);
            }
            largestRoomAnywhere_ = std::max(largestRoomAnywhere_, largestRoom_[h]);
            hasRoom_[h] = largestRoom_[h] > 0.0 ? 1 : 0;
        }
    }

    void run() {
        visited_[origin_] = 1;
        hubs_.push_back(origin_);
        visit(origin_, 1.0, 0.0, originSurplus_);
    }

private:
    void offerSinkersOf(int h, double e, double d, double bound) {
        for (std::size_t i = 0; i < rooms_[h].size(); ++i) {
            double room = rooms_[h][i] / std::max(e, 1e-12);
            room = std::min(room, bound);
            if (room <= 1e-8) {
                continue;
            }
            if (sinkerRouteIsBetter(d, room, e, best_)) {
                best_ = SinkerRoute{true, origin_, h,      static_cast<int>(i), d, room,
                                    e,    hubs_,   lines_, directions_};
            }
        }
    }

    void visit(int h, double e, double d, double bound) {
        if (h != origin_) {
            offerSinkersOf(h, e, d, bound);
        }
        // The labels of a layer see the HUBs off the path up to h, so they hold for all of h's
        // steps; they are computed when a step first needs them.
        const int layer = static_cast<int>(lines_.size()) + 1;
        roomReady_[layer] = 0;
        distanceReady_[layer] = 0;
        for (const RouteStep& step : graph_.stepsFrom(h)) {
            if (visited_[step.next]) {
                continue;
            }
            const double room = std::min(step.residual / std::max(e, 1e-12), bound);
            if (!(room > 1e-8)) {
                continue;
            }
            const double e2 = e * step.efficiency;
            const double d2 = d + step.length;
            if (!subtreeMayImprove(layer, step.next, e2, d2, room)) {
                continue;
            }
            visited_[step.next] = 1;
            hubs_.push_back(step.next);
            lines_.push_back(static_cast<int>(step.line));
            directions_.push_back(step.direction);
            visit(step.next, e2, d2, room);
            directions_.pop_back();
            lines_.pop_back();
            hubs_.pop_back();
            visited_[step.next] = 0;
        }
    }

    // Whether a candidate at least this far that delivers at most deliveredHigh could replace
    // the best. Not sinkerRouteIsBetter at the bounds: its distance tie test is two-sided, and a
    // rounding gap between "shorter" and "as short" can make a longer candidate tie.
    bool mayReplace(double distanceLow, double deliveredHigh) const {
        if (distanceLow < best_.distance - 1e-9) {
            return true;
        }
        return distanceLow - best_.distance <= 1e-9 &&
               deliveredHigh > best_.sourceAmount * best_.efficiency + 1e-9;
    }

    // Layer 0 holds labels over the whole graph but the origin: weaker than those of a path,
    // but valid for every subtree of the search.
    const std::vector<char>& blockedIn(int layer) const {
        return layer == 0 ? originOnly_ : visited_;
    }

    void needRooms(int layer) {
        if (!roomReady_[layer]) {
            roomLabels_.largestSeedWithin(layer, largestRoom_, blockedIn(layer));
            roomReady_[layer] = 1;
        }
    }

    void needDistances(int layer) {
        if (!distanceReady_[layer]) {
            distanceLabels_.shortestDistanceTo(layer, hasRoom_, blockedIn(layer));
            distanceReady_[layer] = 1;
        }
    }

    double deliveredBound(double bound, double e, double room) const {
        const double byRoom = deliveredCeiling(room);
        if (!graph_.efficienciesAtMostOne() || std::isnan(bound)) {
            return byRoom;
        }
        return std::min(bound * e, byRoom);
    }

    // Whether the labels of a layer leave room for a candidate below w to replace the best.
    bool labelsMayImprove(int layer, int w, double e, double d, double bound) {
        const double deliveredHigh = deliveredBound(bound, e, roomLabels_.label(layer, w));
        if (!graph_.lengthsNonNegative()) {
            return mayReplace(-kInfinity, deliveredHigh);
        }
        needDistances(layer);
        return mayReplace(distanceFloor(d, distanceLabels_.label(layer, w)), deliveredHigh);
    }

    // From the cheapest test to the dearest: the path so far, the labels of the whole graph,
    // the labels of the HUBs off the current path.
    bool subtreeMayImprove(int layer, int w, double e, double d, double bound) {
        if (!best_.found) {
            // Any route replaces nothing; some Sinker with room needs only to be reachable,
            // which one at w itself settles at once.
            if (hasRoom_[w]) {
                return true;
            }
            needRooms(layer);
            return roomLabels_.reaches(layer, w);
        }
        const double distanceSoFar = graph_.lengthsNonNegative() ? d : -kInfinity;
        if (!mayReplace(distanceSoFar, deliveredBound(bound, e, largestRoomAnywhere_))) {
            return false;
        }
        needRooms(0);
        if (!roomLabels_.reaches(0, w) || !labelsMayImprove(0, w, e, d, bound)) {
            return false;
        }
        needRooms(layer);
        return roomLabels_.reaches(layer, w) && labelsMayImprove(layer, w, e, d, bound);
    }

    const RouteGraph& graph_;
    CompletionLabels distanceLabels_;
    CompletionLabels roomLabels_;
    int origin_;
    double originSurplus_;
    SinkerRoute& best_;
    std::vector<char> visited_;
    std::vector<char> originOnly_;
    std::vector<std::vector<double>> rooms_; // [hub][sinker] input room, none at the origin
    std::vector<double> largestRoom_;        // per HUB
    std::vector<char> hasRoom_;              // per HUB
    double largestRoomAnywhere_ = 0.0;
    std::vector<char> roomReady_;     // per layer
    std::vector<char> distanceReady_; // per layer
    std::vector<int> hubs_;
    std::vector<int> lines_;
    std::vector<int> directions_;
};

} // namespace

void findSinkerRoute(const RouteGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best) {
    if (origin < 0 || origin >= graph.hubs()) {
        return;
    }
    SinkerSearch(graph, origin, t, absorbed, originSurplus, best).run();
}

void findSinkerRoute(const LineFlowState& state, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best) {
    findSinkerRoute(RouteGraph(state, RoutePurpose::Sinker), origin, t, absorbed, originSurplus,
                    best);
}
