// The route searches as they stood before the graphs and labels were reused across searches
// and left out on dense graphs: the reference that the searches of full meshes too large for
// the literal enumeration are checked against. Kept apart from the engine on purpose.

#include "support/previous_route_search.h"

#include "engine/configuration_state.h"
#include "engine/route_rules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace previous_route_search {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

PreviousGraph::PreviousGraph(const LineFlowState& state, RoutePurpose purpose) : hubs_(hubCount()) {
    const bool transfer = purpose == RoutePurpose::Transfer;
    const double minEfficiency = transfer ? 0.0 : 1e-12;
    const double minResidual = transfer ? 1e-9 : 0.0;
    const auto size = static_cast<std::size_t>(hubs_);
    const auto inRange = [this](int h) { return h >= 0 && h < hubs_; };
    first_.assign(size + 1, 0);
    for (const LineRecord& line : g_lines) {
        for (int h : {line.hubA, line.hubB}) {
            if (inRange(h)) {
                ++first_[h + 1];
            }
        }
    }
    for (std::size_t h = 0; h < size; ++h) {
        first_[h + 1] += first_[h];
    }
    firstInto_ = first_;
    steps_.resize(first_[size]);
    count_.assign(size, 0);
    // From HUB A a line leads to HUB B; from HUB B (when it is not also HUB A) to HUB A.
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        for (int h : {line.hubA, line.hubB}) {
            RouteStep step;
            if (!inRange(h) || (h == line.hubB && line.hubA == line.hubB) ||
                !lineStepFrom(l, h, step) || !inRange(step.next)) {
                continue;
            }
            if (!(step.efficiency > minEfficiency) ||
                !lineDirectionAllowed(state, l, step.direction)) {
                continue;
            }
            step.from = h;
            step.residual = lineResidual(state, l, step.direction);
            if (step.residual <= minResidual) {
                continue;
            }
            efficienciesAtMostOne_ = efficienciesAtMostOne_ && step.efficiency <= 1.0;
            lengthsNonNegative_ = lengthsNonNegative_ && step.length >= 0.0;
            lengthsFinite_ = lengthsFinite_ && std::isfinite(step.length);
            steps_[first_[h] + count_[h]++] = step;
        }
    }
    into_.resize(steps_.size());
    countInto_.assign(size, 0);
    for (int h = 0; h < hubs_; ++h) {
        for (std::size_t i = first_[h]; i < first_[h] + count_[h]; ++i) {
            const int next = steps_[i].next;
            into_[firstInto_[next] + countInto_[next]++] = i;
        }
    }
}

std::span<const RouteStep> PreviousGraph::stepsFrom(int h) const {
    return {steps_.data() + first_[h], count_[h]};
}

std::span<const std::size_t> PreviousGraph::stepsInto(int h) const {
    return {into_.data() + firstInto_[h], countInto_[h]};
}

PreviousLabels::PreviousLabels(const PreviousGraph& graph, int layers)
    : graph_(graph),
      label_(static_cast<std::size_t>(layers) * static_cast<std::size_t>(graph.hubs())),
      labelled_(label_.size()), settled_(static_cast<std::size_t>(graph.hubs())) {}

void PreviousLabels::clearLayer(int layer) {
    std::fill_n(labelled_.begin() + static_cast<std::ptrdiff_t>(offset(layer)), graph_.hubs(), 0);
}

void PreviousLabels::seed(int layer, int h, double value) {
    label_[offset(layer) + h] = value;
    labelled_[offset(layer) + h] = 1;
}

// Dijkstra's label setting backwards: each step maps a label monotonically and never
// improves it (efficiency <= 1, length >= 0, or unchanged), so the best unsettled label is
// final. Where that does not hold the labels are guesses, but which HUBs reach a goal is
// still exact. Networks of up to 64 HUBs keep the open HUBs in a bit set.
template <typename Better, typename Extend>
void PreviousLabels::settle(int layer, const std::vector<char>& blocked, Better better,
                            Extend extend) {
    const int hubs = graph_.hubs();
    double* label = label_.data() + offset(layer);
    char* labelled = labelled_.data() + offset(layer);
    std::fill(settled_.begin(), settled_.end(), 0);
    const bool small = hubs <= 64;
    std::uint64_t open = 0;
    if (small) {
        for (int h = 0; h < hubs; ++h) {
            open |= labelled[h] ? std::uint64_t{1} << h : 0;
        }
    }
    for (;;) {
        int v = -1;
        if (small) {
            for (std::uint64_t rest = open; rest != 0; rest &= rest - 1) {
                const int h = std::countr_zero(rest);
                if (v < 0 || better(label[h], label[v])) {
                    v = h;
                }
            }
        } else {
            for (int h = 0; h < hubs; ++h) {
                if (labelled[h] && !settled_[h] && (v < 0 || better(label[h], label[v]))) {
                    v = h;
                }
            }
        }
        if (v < 0) {
            return;
        }
        settled_[v] = 1;
        if (small) {
            open &= ~(std::uint64_t{1} << v);
        }
        for (std::size_t i : graph_.stepsInto(v)) {
            const RouteStep& step = graph_.step(i);
            const int u = step.from;
            if (blocked[u] || settled_[u]) {
                continue;
            }
            const double candidate = extend(label[v], step);
            if (!labelled[u] || better(candidate, label[u])) {
                label[u] = candidate;
                labelled[u] = 1;
                if (small) {
                    open |= std::uint64_t{1} << u;
                }
            }
        }
    }
}

void PreviousLabels::bestEfficiencyTo(int layer, int goal, const std::vector<char>& blocked) {
    clearLayer(layer);
    if (goal >= 0 && goal < graph_.hubs() && !blocked[goal]) {
        seed(layer, goal, 1.0);
    }
    settle(
        layer, blocked, [](double a, double b) { return a > b; },
        [](double e, const RouteStep& step) { return step.efficiency * e; });
}

void PreviousLabels::shortestDistanceTo(int layer, const std::vector<char>& goal,
                                        const std::vector<char>& blocked) {
    clearLayer(layer);
    for (int h = 0; h < graph_.hubs(); ++h) {
        if (goal[h] && !blocked[h]) {
            seed(layer, h, 0.0);
        }
    }
    settle(
        layer, blocked, [](double a, double b) { return a < b; },
        [](double d, const RouteStep& step) { return step.length + d; });
}

void PreviousLabels::largestSeedWithin(int layer, const std::vector<double>& seedValue,
                                       const std::vector<char>& blocked) {
    clearLayer(layer);
    for (int h = 0; h < graph_.hubs(); ++h) {
        if (seedValue[h] > 0.0 && !blocked[h]) {
            seed(layer, h, seedValue[h]);
        }
    }
    settle(
        layer, blocked, [](double a, double b) { return a > b; },
        [](double value, const RouteStep&) { return value; });
}

// Cheapest landed price from one source, as the depth-first enumeration of every simple path
// chooses it: the same paths in the same order, except for subtrees that provably hold no
// candidate able to replace the best route as it stands when the subtree is reached. A
// skipped subtree would have left the best route unchanged, so the winner is the same.
//
// Along a path the efficiency only falls and the distance only grows, so the best efficiency
// and the least distance still open towards the target bound a subtree's landed price and
// distance from below. The bounds are labels over the HUBs off the current path, computed
// once per HUB of the search.

namespace {

class SupplySearch {
public:
    SupplySearch(const PreviousGraph& graph, int target, double price, int source,
                 SupplyRoute& best)
        : graph_(graph), efficiencyLabels_(graph_, graph_.hubs() + 1),
          distanceLabels_(graph_, graph_.hubs() + 1), target_(target), price_(price),
          source_(source), best_(best), visited_(graph_.hubs(), 0), none_(graph_.hubs(), 0),
          goal_(graph_.hubs(), 0), stepsToTarget_(graph_.hubs(), 0),
          efficiencyReady_(graph_.hubs() + 1, 0), distanceReady_(graph_.hubs() + 1, 0),
          priceBoundHolds_(price >= 0.0 && graph_.efficienciesAtMostOne()) {
        goal_[target] = 1;
        for (std::size_t i : graph_.stepsInto(target)) {
            stepsToTarget_[graph_.step(i).from] = 1;
        }
    }

    void run() {
        visited_[source_] = 1;
        visit(source_, 1.0, 0.0);
    }

private:
    void visit(int h, double e, double d) {
        if (h == target_) {
            const double landed = price_ / std::max(e, 1e-12);
            if (supplyRouteIsBetter(landed, d, source_, best_)) {
                best_ = SupplyRoute{true, source_, landed, d, e, path_};
            }
            return;
        }
        // The labels of a layer see the HUBs off the path up to h, so they hold for all of h's
        // steps; they are computed when a step first needs them.
        const int layer = static_cast<int>(path_.size()) + 1;
        efficiencyReady_[layer] = 0;
        distanceReady_[layer] = 0;
        for (const RouteStep& step : graph_.stepsFrom(h)) {
            if (visited_[step.next]) {
                continue;
            }
            const double e2 = e * step.efficiency;
            const double d2 = d + step.length;
            if (!subtreeMayImprove(layer, step.next, e2, d2)) {
                continue;
            }
            visited_[step.next] = 1;
            path_.push_back(hopOf(step, h));
            visit(step.next, e2, d2);
            path_.pop_back();
            visited_[step.next] = 0;
        }
    }

    // Whether a candidate with at least this landed price and distance could replace the best.
    // Not supplyRouteIsBetter at the bounds: its tie tests are two-sided, and a rounding gap
    // between "cheaper" and "the same" can make a dearer candidate tie where the bound does not.
    bool mayReplace(double landedLow, double distanceLow) const {
        if (landedLow < best_.landedPrice - 1e-10) {
            return true;
        }
        if (!(landedLow - best_.landedPrice <= 1e-10)) {
            return false;
        }
        if (distanceLow < best_.distance - 1e-10) {
            return true;
        }
        return distanceLow - best_.distance <= 1e-10 && source_ < best_.source;
    }

    // Layer 0 holds labels over the whole graph: weaker than those of a path, but valid for
    // every subtree of the search.
    const std::vector<char>& blockedIn(int layer) const { return layer == 0 ? none_ : visited_; }

    void needEfficiencies(int layer) {
        if (!efficiencyReady_[layer]) {
            efficiencyLabels_.bestEfficiencyTo(layer, target_, blockedIn(layer));
            efficiencyReady_[layer] = 1;
        }
    }

    void needDistances(int layer) {
        if (!distanceReady_[layer]) {
            distanceLabels_.shortestDistanceTo(layer, goal_, blockedIn(layer));
            distanceReady_[layer] = 1;
        }
    }

    double landedBound(double efficiency) const {
        return priceBoundHolds_ ? price_ / std::max(efficiency, 1e-12) : -kInfinity;
    }

    // Whether the labels of a layer leave room for a candidate below w to replace the best.
    bool labelsMayImprove(int layer, int w, double e, double d) {
        const double landedLow =
            landedBound(efficiencyCeiling(e, efficiencyLabels_.label(layer, w)));
        if (!graph_.lengthsNonNegative() || landedLow < best_.landedPrice - 1e-10) {
            return mayReplace(landedLow, -kInfinity);
        }
        needDistances(layer);
        return mayReplace(landedLow, distanceFloor(d, distanceLabels_.label(layer, w)));
    }

    // From the cheapest test to the dearest: the path so far, the labels of the whole graph,
    // the labels of the HUBs off the current path.
    bool subtreeMayImprove(int layer, int w, double e, double d) {
        if (w == target_) {
            return true;
        }
        if (!best_.found) {
            // Any route replaces nothing; the target needs only to be reachable, which a
            // step from w to it settles at once.
            if (stepsToTarget_[w]) {
                return true;
            }
            needEfficiencies(layer);
            return efficiencyLabels_.reaches(layer, w);
        }
        const double distanceSoFar = graph_.lengthsNonNegative() ? d : -kInfinity;
        if (!mayReplace(landedBound(e), distanceSoFar)) {
            return false;
        }
        needEfficiencies(0);
        if (!efficiencyLabels_.reaches(0, w) || !labelsMayImprove(0, w, e, d)) {
            return false;
        }
        needEfficiencies(layer);
        return efficiencyLabels_.reaches(layer, w) && labelsMayImprove(layer, w, e, d);
    }

    const PreviousGraph& graph_;
    PreviousLabels efficiencyLabels_;
    PreviousLabels distanceLabels_;
    int target_;
    double price_;
    int source_;
    SupplyRoute& best_;
    std::vector<char> visited_;
    std::vector<char> none_;
    std::vector<char> goal_;
    std::vector<OrxHop> path_;
    std::vector<char> stepsToTarget_;   // per HUB: a step leads to the target
    std::vector<char> efficiencyReady_; // per layer
    std::vector<char> distanceReady_;   // per layer
    bool priceBoundHolds_;
};

} // namespace

void findBestSupplyRoute(const PreviousGraph& graph, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best) {
    // A target outside the network is never reached, so nothing can change.
    if (source < 0 || source >= graph.hubs() || target < 0 || target >= graph.hubs()) {
        return;
    }
    SupplySearch(graph, target, price[source], source, best).run();
}

// The Sinker route from one origin, as the depth-first enumeration of every simple path
// chooses it: the same paths in the same order, except for subtrees that provably hold no
// candidate able to replace the best route as it stands when the subtree is reached.
//
// Distance only grows along a path, so the least distance from a HUB to a HUB whose Sinkers
// still have room bounds its subtree's distances from below. The power a candidate delivers
// is at most what enters the subtree times its efficiency so far, and never more than the
// largest room still reachable (up to the rounding of room / e * e, covered by a margin).
// The labels over the HUBs off the current path are computed once per HUB of the search.

namespace {

// Covers the two roundings of (room / e) * e.
double deliveredCeiling(double room) {
    return room * (1.0 + 1e-15) + 1e-300;
}

class SinkerSearch {
public:
    SinkerSearch(const PreviousGraph& graph, int origin, double t, const SinkerPowerTable& absorbed,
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

    const PreviousGraph& graph_;
    PreviousLabels distanceLabels_;
    PreviousLabels roomLabels_;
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

void findSinkerRoute(const PreviousGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best) {
    if (origin < 0 || origin >= graph.hubs()) {
        return;
    }
    SinkerSearch(graph, origin, t, absorbed, originSurplus, best).run();
}

} // namespace previous_route_search
