#pragma once

// The route searches as they stood before the graphs and labels were reused across searches
// and left out on dense graphs, for the checks of full meshes of 16 and 32 HUBs.

#include "engine/line_flow_state.h"
#include "engine/route_graph.h"
#include "engine/route_types.h"

#include <span>
#include <vector>

namespace previous_route_search {

// The steps a route search may take in the current line state, and bounds on the best
// completions still open from each HUB: what lets a search skip whole subtrees.

// The steps that do not depend on the path taken: to a HUB in range, in a direction the
// Mode B mask allows, with the efficiency and residual that the purpose asks for. It holds as
// long as the line state it was built from does not change.
class PreviousGraph {
public:
    PreviousGraph(const LineFlowState& state, RoutePurpose purpose);

    int hubs() const { return hubs_; }
    // In line-list order.
    std::span<const RouteStep> stepsFrom(int h) const;
    std::span<const std::size_t> stepsInto(int h) const; // indices into steps()
    const RouteStep& step(std::size_t i) const { return steps_[i]; }

    // Along a path efficiency then only falls and distance only grows: the bounds hold.
    bool efficienciesAtMostOne() const { return efficienciesAtMostOne_; }
    bool lengthsNonNegative() const { return lengthsNonNegative_; }
    bool lengthsFinite() const { return lengthsFinite_; }

private:
    int hubs_;
    // Each HUB owns a slot per line touching it; the steps it keeps fill its slots from the
    // start, in line-list order.
    std::vector<RouteStep> steps_;
    std::vector<std::size_t> first_; // first slot of HUB h
    std::vector<std::size_t> count_; // steps kept by HUB h
    std::vector<std::size_t> into_;  // step indices, slots grouped by the HUB they reach
    std::vector<std::size_t> firstInto_;
    std::vector<std::size_t> countInto_;
    bool efficienciesAtMostOne_ = true;
    bool lengthsNonNegative_ = true;
    bool lengthsFinite_ = true;
};

// Best completions towards a set of goal HUBs over walks that avoid the `blocked` HUBs: for
// every HUB the best value of the walks from it to a goal, found by label setting backwards
// from the goals. Walks include every simple path, so the labels bound what a depth-first
// search can still find below a HUB; they are computed in floating point in another order
// than along a path, which the margins of the bound helpers cover. A depth-first search keeps
// one layer of labels per depth, so a deeper level does not overwrite what a shallower one
// still needs.
class PreviousLabels {
public:
    PreviousLabels(const PreviousGraph& graph, int layers);

    // Largest product of efficiencies from each HUB to the goal.
    void bestEfficiencyTo(int layer, int goal, const std::vector<char>& blocked);
    // Shortest distance from each HUB to the nearest goal (goal[h] != 0).
    void shortestDistanceTo(int layer, const std::vector<char>& goal,
                            const std::vector<char>& blocked);
    // Largest seed[h] among the goals (seed[h] > 0) reachable from each HUB.
    void largestSeedWithin(int layer, const std::vector<double>& seed,
                           const std::vector<char>& blocked);

    bool reaches(int layer, int h) const { return labelled_[offset(layer) + h] != 0; }
    double label(int layer, int h) const { return label_[offset(layer) + h]; }

private:
    std::size_t offset(int layer) const {
        return static_cast<std::size_t>(layer) * static_cast<std::size_t>(graph_.hubs());
    }
    void clearLayer(int layer);
    void seed(int layer, int h, double value);

    template <typename Better, typename Extend>
    void settle(int layer, const std::vector<char>& blocked, Better better, Extend extend);

    const PreviousGraph& graph_;
    std::vector<double> label_;  // [layer][hub]
    std::vector<char> labelled_; // [layer][hub]
    std::vector<char> settled_;  // scratch of one computation
};

void findBestSupplyRoute(const PreviousGraph& graph, int target, const std::vector<double>& price,
                         int source, SupplyRoute& best);
void findSinkerRoute(const PreviousGraph& graph, int origin, double t,
                     const SinkerPowerTable& absorbed, double originSurplus, SinkerRoute& best);

} // namespace previous_route_search
