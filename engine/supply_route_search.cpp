// Cheapest landed price from one source, as the depth-first enumeration of every simple path
// chooses it: the same paths in the same order, except for subtrees that provably hold no
// candidate able to replace the best route as it stands when the subtree is reached. A
// skipped subtree would have left the best route unchanged, so the winner is the same.
//
// Along a path the efficiency only falls and the distance only grows, so the best efficiency
// and the least distance still open towards the target bound a subtree's landed price and
// distance from below. The bounds are labels over the HUBs off the current path, computed
// once per HUB of the search.

#include "engine/route_graph.h"
#include "engine/route_rules.h"
#include "engine/route_search.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::vector<char>& zeroed(std::vector<char>& flags, std::size_t size) {
    flags.assign(size, 0);
    return flags;
}

class SupplySearch {
public:
    SupplySearch(const RouteGraph& graph, int target, double price, int source, SupplyRoute& best)
        : graph_(graph), scratch_(graph.searchScratch()), efficiencyLabels_(scratch_.firstLabels),
          distanceLabels_(scratch_.secondLabels), target_(target), price_(price), source_(source),
          best_(best), visited_(zeroed(scratch_.visited, graph_.hubs())),
          none_(zeroed(scratch_.none, graph_.hubs())), goal_(zeroed(scratch_.goal, graph_.hubs())),
          path_(scratch_.path), stepsToTarget_(zeroed(scratch_.marks, graph_.hubs())),
          efficiencyReady_(zeroed(scratch_.firstReady, graph_.hubs() + 1)),
          distanceReady_(zeroed(scratch_.secondReady, graph_.hubs() + 1)),
          priceBoundHolds_(price >= 0.0 && graph_.efficienciesAtMostOne()),
          pathLabels_(!graph_.dense()),
          stepBounds_(priceBoundHolds_ && graph_.lengthsNonNegative() && graph_.lengthsFinite()) {
        path_.clear();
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
        // A search that keeps finding subtrees worth entering takes the path's labels as well:
        // where the whole graph's bounds are too weak to stop it, those of the path do. On a
        // dense graph they cost more than they spare in all but the longest searches.
        if (!pathLabels_ && ++visits_ > pathLabelVisits_) {
            pathLabels_ = true;
        }
        if (h == target_) {
            const double landed = price_ / std::max(e, 1e-12);
            if (supplyRouteIsBetter(landed, d, source_, best_)) {
                best_ = SupplyRoute{true, source_, landed, d, e, path_};
            }
            return;
        }
        // No step from h can pass its first test when even the best of them cannot.
        if (best_.found && stepBounds_ &&
            !mayReplace(landedBound(e * graph_.bestStepEfficiency(h)),
                        d + graph_.shortestStep(h))) {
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

    // Layer 0 is the graph's own, shared by every search of the graph towards the target.
    void needEfficiencies(int layer) {
        if (layer > 0 && !efficiencyReady_[layer]) {
            efficiencyLabels_.bestEfficiencyTo(layer, target_, blockedIn(layer));
            efficiencyReady_[layer] = 1;
        }
    }

    void needDistances(int layer) {
        if (layer > 0 && !distanceReady_[layer]) {
            distanceLabels_.shortestDistanceTo(layer, goal_, blockedIn(layer));
            distanceReady_[layer] = 1;
        }
    }

    bool reachesTarget(int layer, int w) const {
        return layer == 0 ? graph_.wholeGraphEfficiencyTo(target_).reaches(w)
                          : efficiencyLabels_.reaches(layer, w);
    }
    double efficiencyLabel(int layer, int w) const {
        return layer == 0 ? graph_.wholeGraphEfficiencyTo(target_).label[w]
                          : efficiencyLabels_.label(layer, w);
    }
    double distanceLabel(int layer, int w) const {
        return layer == 0 ? graph_.wholeGraphDistanceTo(target_).label[w]
                          : distanceLabels_.label(layer, w);
    }

    double landedBound(double efficiency) const {
        return priceBoundHolds_ ? price_ / std::max(efficiency, 1e-12) : -kInfinity;
    }

    // Whether the labels of a layer leave room for a candidate below w to replace the best.
    bool labelsMayImprove(int layer, int w, double e, double d) {
        const double landedLow = landedBound(efficiencyCeiling(e, efficiencyLabel(layer, w)));
        if (!graph_.lengthsNonNegative() || landedLow < best_.landedPrice - 1e-10) {
            return mayReplace(landedLow, -kInfinity);
        }
        needDistances(layer);
        return mayReplace(landedLow, distanceFloor(d, distanceLabel(layer, w)));
    }

    // From the cheapest test to the dearest: the path so far, the labels of the whole graph,
    // the labels of the HUBs off the current path. On a dense graph the path blocks too little
    // for the last to prune what the whole graph's labels let through, and costs more than the
    // subtrees it would spare, so there it is left out.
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
            return reachesTarget(layer, w);
        }
        const double distanceSoFar = graph_.lengthsNonNegative() ? d : -kInfinity;
        if (!mayReplace(landedBound(e), distanceSoFar)) {
            return false;
        }
        if (!reachesTarget(0, w) || !labelsMayImprove(0, w, e, d)) {
            return false;
        }
        if (!pathLabels_) {
            return true;
        }
        needEfficiencies(layer);
        return reachesTarget(layer, w) && labelsMayImprove(layer, w, e, d);
    }

    const RouteGraph& graph_;
    RouteSearchScratch& scratch_;
    CompletionLabels& efficiencyLabels_;
    CompletionLabels& distanceLabels_;
    int target_;
    double price_;
    int source_;
    SupplyRoute& best_;
    std::vector<char>& visited_;
    std::vector<char>& none_;
    std::vector<char>& goal_;
    std::vector<OrxHop>& path_;
    std::vector<char>& stepsToTarget_;   // per HUB: a step leads to the target
    std::vector<char>& efficiencyReady_; // per layer
    std::vector<char>& distanceReady_;   // per layer
    bool priceBoundHolds_;
    bool pathLabels_; // whether the labels of the HUBs off the path are worth their cost
    std::size_t visits_ = 0;
    std::size_t pathLabelVisits_ = 64 * static_cast<std::size_t>(graph_.hubs());
    bool stepBounds_; // whether the steps' best efficiency and least length bound them all
};

} // namespace

void findBestSupplyRoute(const RouteGraph& graph, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best) {
    // A target outside the network is never reached, so nothing can change.
    if (source < 0 || source >= graph.hubs() || target < 0 || target >= graph.hubs()) {
        return;
    }
    SupplySearch(graph, target, price[source], source, best).run();
}

void findBestSupplyRoute(const LineFlowState& state, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best) {
    findBestSupplyRoute(RouteGraph(state, RoutePurpose::Transfer), target, price, source, best);
}
