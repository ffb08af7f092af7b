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
#include <cstdint>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Covers the two roundings of (room / e) * e.
double deliveredCeiling(double room) {
    return room * (1.0 + 1e-15) + 1e-300;
}

std::vector<char>& zeroed(std::vector<char>& flags, std::size_t size) {
    flags.assign(size, 0);
    return flags;
}

class SinkerSearch {
public:
    SinkerSearch(const SinkerRooms& rooms, int origin, double originSurplus, SinkerRoute& best)
        : graph_(rooms.graph()), rooms_(rooms), scratch_(graph_.searchScratch()),
          distanceLabels_(scratch_.firstLabels), roomLabels_(scratch_.secondLabels),
          origin_(origin), originSurplus_(originSurplus), best_(best),
          visited_(zeroed(scratch_.visited, graph_.hubs())),
          roomReady_(zeroed(scratch_.firstReady, graph_.hubs() + 1)),
          distanceReady_(zeroed(scratch_.secondReady, graph_.hubs() + 1)), hubs_(scratch_.hubs),
          lines_(scratch_.lines), directions_(scratch_.directions), pathLabels_(!graph_.dense()),
          stepBounds_(graph_.lengthsNonNegative() && graph_.lengthsFinite()) {
        hubs_.clear();
        lines_.clear();
        directions_.clear();
    }

    void run() {
        visited_[origin_] = 1;
        hubs_.push_back(origin_);
        visit(origin_, 1.0, 0.0, originSurplus_);
    }

private:
    void offerSinkersOf(int h, double e, double d, double bound) {
        const std::vector<double>& rooms = rooms_.roomsOf(h);
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            double room = rooms[i] / std::max(e, 1e-12);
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
        // A search that keeps finding subtrees worth entering takes the path's labels as well:
        // where the whole graph's bounds are too weak to stop it, those of the path do. On a
        // dense graph they cost more than they spare in all but the longest searches.
        if (!pathLabels_ && ++visits_ > pathLabelVisits_) {
            pathLabels_ = true;
        }
        if (h != origin_) {
            offerSinkersOf(h, e, d, bound);
        }
        // No step from h can pass its first test when even the best of them cannot.
        if (best_.found && stepBounds_ &&
            !mayReplace(d + graph_.shortestStep(h),
                        deliveredBound(bound, e * graph_.bestStepEfficiency(h),
                                       rooms_.largestRoomAnywhere()))) {
            return;
        }
        // The labels of a layer see the HUBs off the path up to h, so they hold for all of h's
        // steps; they are computed when a step first needs them.
        const int layer = static_cast<int>(lines_.size()) + 1;
        roomReady_[layer] = 0;
        distanceReady_[layer] = 0;
        for (const RouteStep& step : graph_.stepsFrom(h)) {
            // Beyond the best's distance and its tie margin no candidate can replace it.
            if (visited_[step.next] ||
                (best_.found && stepBounds_ && d + step.length - best_.distance > 1e-9)) {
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

    // Layer 0 is the labels over the whole graph that every origin of the moment shares:
    // weaker than those of a path, but valid for every subtree of the search. The origin's own
    // rooms among them only weaken them further: its Sinkers are never candidates.
    void needRooms(int layer) {
        if (layer > 0 && !roomReady_[layer]) {
            roomLabels_.largestSeedWithin(layer, rooms_.largestRooms(), visited_);
            roomReady_[layer] = 1;
        }
    }

    void needDistances(int layer) {
        if (layer > 0 && !distanceReady_[layer]) {
            distanceLabels_.shortestDistanceTo(layer, rooms_.hasRoom(), visited_);
            distanceReady_[layer] = 1;
        }
    }

    bool reachesRoom(int layer, int w) const {
        return layer == 0 ? rooms_.wholeGraphRooms().reaches(w) : roomLabels_.reaches(layer, w);
    }
    double roomLabel(int layer, int w) const {
        return layer == 0 ? rooms_.wholeGraphRooms().label[w] : roomLabels_.label(layer, w);
    }
    double distanceLabel(int layer, int w) const {
        return layer == 0 ? rooms_.wholeGraphDistances().label[w] : distanceLabels_.label(layer, w);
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
        const double deliveredHigh = deliveredBound(bound, e, roomLabel(layer, w));
        if (!graph_.lengthsNonNegative()) {
            return mayReplace(-kInfinity, deliveredHigh);
        }
        needDistances(layer);
        return mayReplace(distanceFloor(d, distanceLabel(layer, w)), deliveredHigh);
    }

    // From the cheapest test to the dearest: the path so far, the labels of the whole graph,
    // the labels of the HUBs off the current path. On a dense graph the path blocks too little
    // for the last to prune what the whole graph's labels let through, and costs more than the
    // subtrees it would spare, so there it is left out.
    bool subtreeMayImprove(int layer, int w, double e, double d, double bound) {
        if (!best_.found) {
            // Any route replaces nothing; some Sinker with room needs only to be reachable,
            // which one at w itself settles at once.
            if (rooms_.hasRoom()[w]) {
                return true;
            }
            if (!reachesRoom(0, w)) {
                return false;
            }
            if (!pathLabels_) {
                return true;
            }
            needRooms(layer);
            return reachesRoom(layer, w);
        }
        const double distanceSoFar = graph_.lengthsNonNegative() ? d : -kInfinity;
        if (!mayReplace(distanceSoFar, deliveredBound(bound, e, rooms_.largestRoomAnywhere()))) {
            return false;
        }
        if (!reachesRoom(0, w) || !labelsMayImprove(0, w, e, d, bound)) {
            return false;
        }
        if (!pathLabels_) {
            return true;
        }
        needRooms(layer);
        return reachesRoom(layer, w) && labelsMayImprove(layer, w, e, d, bound);
    }

    const RouteGraph& graph_;
    const SinkerRooms& rooms_;
    RouteSearchScratch& scratch_;
    CompletionLabels& distanceLabels_;
    CompletionLabels& roomLabels_;
    int origin_;
    double originSurplus_;
    SinkerRoute& best_;
    std::vector<char>& visited_;
    std::vector<char>& roomReady_;     // per layer
    std::vector<char>& distanceReady_; // per layer
    std::vector<int>& hubs_;
    std::vector<int>& lines_;
    std::vector<int>& directions_;
    bool pathLabels_; // whether the labels of the HUBs off the path are worth their cost
    std::size_t visits_ = 0;
    std::size_t pathLabelVisits_ = 64 * static_cast<std::size_t>(graph_.hubs());
    bool stepBounds_; // whether the steps' best efficiency and least length bound them all
};

// A Sinker is a candidate when room / e exceeds 1e-8, and along a simple path e is no less
// than the smallest efficiency to the power of the hops, when no efficiency exceeds 1: a room
// at or below this floor (half of that, for the rounding) is never a candidate, so the searches
// need not look for it, as they would along every path when a Sinker is all but full.
double smallestUsefulRoom(const RouteGraph& graph) {
    if (!graph.efficienciesAtMostOne()) {
        return 0.0;
    }
    const double lowest = std::pow(std::max(graph.smallestEfficiency(), 0.0), graph.hubs() - 1);
    return 0.5e-8 * std::max(lowest, 1e-12);
}

} // namespace

SinkerRooms::SinkerRooms(const RouteGraph& graph, double t, const SinkerPowerTable& absorbed)
    : graph_(graph), rooms_(graph.hubs()), largestRoom_(graph.hubs(), 0.0),
      hasRoom_(graph.hubs(), 0), roomFloor_(smallestUsefulRoom(graph)) {
    for (int h = 0; h < graph.hubs(); ++h) {
        takeRoomsOf(h, t, absorbed);
    }
    largestRoomAnywhere_ = *std::max_element(largestRoom_.begin(), largestRoom_.end());
}

void SinkerRooms::takeRoomsOf(int h, double t, const SinkerPowerTable& absorbed) {
    rooms_[h].clear();
    largestRoom_[h] = 0.0;
    for (std::size_t i = 0; i < g_hubs[h].sinkers.size(); ++i) {
        const double room = sinkerInputRoom(h, static_cast<int>(i), t, absorbed);
        rooms_[h].push_back(room);
        if (room > roomFloor_) {
            largestRoom_[h] = std::max(largestRoom_[h], room);
        }
    }
    hasRoom_[h] = largestRoom_[h] > 0.0 ? 1 : 0;
}

void SinkerRooms::sinkerTook(int hub, double t, const SinkerPowerTable& absorbed) {
    const char hadRoom = hasRoom_[hub];
    takeRoomsOf(hub, t, absorbed);
    largestRoomAnywhere_ = *std::max_element(largestRoom_.begin(), largestRoom_.end());
    // Rooms only shrink and steps only close, so the labels kept stay bounds: distances no
    // longer than the true ones, rooms no smaller. They are made anew where they would
    // otherwise lose most: when a HUB ran out of room.
    if (hadRoom != hasRoom_[hub]) {
        roomLabels_.reset();
        distanceLabels_.reset();
    }
}

// Over the whole graph the labels follow from its all-pairs bounds in n^2 steps; a label
// setting per change of the rooms costs more on a dense graph. Either way they are bounds.
const WholeGraphLabels& SinkerRooms::wholeGraphRooms() const {
    if (roomLabels_) {
        return *roomLabels_;
    }
    WholeGraphLabels& labels = roomLabels_.emplace();
    const int hubs = graph_.hubs();
    if (!graph_.hasAllPairs()) {
        CompletionLabels computed(graph_, 1);
        computed.largestSeedWithin(0, largestRoom_, std::vector<char>(hubs, 0));
        computed.copyLayer(0, labels);
        return labels;
    }
    // Each HUB takes the largest room among those it reaches: the first in falling order.
    std::vector<int> byRoom;
    for (int g = 0; g < hubs; ++g) {
        if (largestRoom_[g] > 0.0) {
            byRoom.push_back(g);
        }
    }
    std::sort(byRoom.begin(), byRoom.end(),
              [this](int a, int b) { return largestRoom_[a] > largestRoom_[b]; });
    const std::vector<std::uint64_t>& reach = graph_.allPairs().reach;
    labels.label.assign(hubs, 0.0);
    labels.labelled.assign(hubs, 0);
    for (int u = 0; u < hubs; ++u) {
        for (int g : byRoom) {
            if (reach[u] >> g & 1) {
                labels.label[u] = largestRoom_[g];
                labels.labelled[u] = 1;
                break;
            }
        }
    }
    return labels;
}

const WholeGraphLabels& SinkerRooms::wholeGraphDistances() const {
    if (distanceLabels_) {
        return *distanceLabels_;
    }
    WholeGraphLabels& labels = distanceLabels_.emplace();
    const int hubs = graph_.hubs();
    if (!graph_.hasAllPairs() || !graph_.allPairs().distances) {
        CompletionLabels computed(graph_, 1);
        computed.shortestDistanceTo(0, hasRoom_, std::vector<char>(hubs, 0));
        computed.copyLayer(0, labels);
        return labels;
    }
    const std::vector<double>& distance = graph_.allPairs().distance;
    labels.label.assign(hubs, kInfinity);
    labels.labelled.assign(hubs, 0);
    for (int g = 0; g < hubs; ++g) {
        if (!hasRoom_[g]) {
            continue;
        }
        for (int u = 0; u < hubs; ++u) {
            const double d = distance[static_cast<std::size_t>(u) * hubs + g];
            if (d < labels.label[u]) {
                labels.label[u] = d;
                labels.labelled[u] = 1;
            }
        }
    }
    return labels;
}

void findSinkerRoute(const SinkerRooms& rooms, int origin, double originSurplus,
                     SinkerRoute& best) {
    if (origin < 0 || origin >= rooms.graph().hubs()) {
        return;
    }
    SinkerSearch(rooms, origin, originSurplus, best).run();
}

void findSinkerRoute(const RouteGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best) {
    if (origin < 0 || origin >= graph.hubs()) {
        return;
    }
    findSinkerRoute(SinkerRooms(graph, t, absorbed), origin, originSurplus, best);
}

void findSinkerRoute(const LineFlowState& state, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best) {
    findSinkerRoute(RouteGraph(state, RoutePurpose::Sinker), origin, t, absorbed, originSurplus,
                    best);
}
