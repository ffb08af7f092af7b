#pragma once

// The steps a route search may take in the current line state, and bounds on the best
// completions still open from each HUB: what lets a search skip whole subtrees.

#include "engine/line_flow_state.h"
#include "engine/route_rules.h"
#include "engine/route_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct RouteStep : LineStep {
    int from = 0;
    double residual = 0.0; // kW in the step's direction
};

// Which searches a graph serves: they differ in the steps they may take.
enum class RoutePurpose {
    Transfer, // findHopPath and findBestSupplyRoute: efficiency > 0, residual > 1e-9 kW
    Sinker,   // findSinkerRoute: efficiency > 1e-12, residual > 0 (its amount test follows)
};

// Completion labels over the whole graph (no HUB blocked) towards one target.
struct WholeGraphLabels {
    std::vector<double> label;
    std::vector<char> labelled;

    bool reaches(int h) const { return labelled[h] != 0; }
};

struct RouteSearchScratch;
class CompletionLabels;

// The steps that do not depend on the path taken: to a HUB in range, in a direction the
// Mode B mask allows, with the efficiency and residual that the purpose asks for. It holds as
// long as the line state it was built from does not change; after a booking refreshLine tells
// whether it still does.
class RouteGraph {
public:
    RouteGraph(const LineFlowState& state, RoutePurpose purpose);
    ~RouteGraph();
    // What it keeps refers to it, so it stays where it was built.
    RouteGraph(const RouteGraph&) = delete;
    RouteGraph& operator=(const RouteGraph&) = delete;

    // Builds the graph again for `state` in the room it already holds, as the constructor
    // would; what refers to the graph stays valid, the labels it kept go.
    void rebuild(const LineFlowState& state);

    // The working room of the searches on this graph, reused from one search to the next; one
    // search runs at a time.
    RouteSearchScratch& searchScratch() const;

    // After a booking on the line: takes the residuals of its steps from `state`, and removes
    // a step the line no longer offers (the others keep their order). A booking never opens a
    // step; should the line offer one the graph lacks, the graph must be built again.
    enum class Refresh { Unchanged, Closed, Opened };
    Refresh refreshLine(const LineFlowState& state, std::size_t line);

    // The largest product of efficiencies and the shortest distance from every HUB to
    // `target` over the whole graph; computed once per graph and target. They depend on the
    // steps, not on their residuals.
    const WholeGraphLabels& wholeGraphEfficiencyTo(int target) const;
    const WholeGraphLabels& wholeGraphDistanceTo(int target) const;

    // Between every two HUBs, over the steps the graph had when it was built: which HUBs each
    // reaches and, where every length is finite and not negative, the shortest distance. Bounds
    // that hold while steps only close (a closed step can only cut a walk or lengthen it);
    // computed on first request, for networks of up to 64 HUBs.
    struct AllPairs {
        std::vector<std::uint64_t> reach; // per HUB: bit h when a walk leads to h (itself too)
        std::vector<double> distance;     // [from * hubs + to], infinite without a walk
        bool distances = false;
    };
    bool hasAllPairs() const { return hubs_ <= 64; }
    const AllPairs& allPairs() const;

    int hubs() const { return hubs_; }
    // In line-list order.
    std::span<const RouteStep> stepsFrom(int h) const;
    std::span<const std::size_t> stepsInto(int h) const; // indices into steps()
    const RouteStep& step(std::size_t i) const { return steps_[i]; }

    // Along a path efficiency then only falls and distance only grows: the bounds hold.
    bool efficienciesAtMostOne() const { return efficienciesAtMostOne_; }
    bool lengthsNonNegative() const { return lengthsNonNegative_; }
    bool lengthsFinite() const { return lengthsFinite_; }
    // Whether at least half of all steps between HUBs are open: blocking a few HUBs then
    // leaves a search about the same completions.
    bool dense() const {
        return steps() * 2 >= static_cast<std::size_t>(hubs_) * static_cast<std::size_t>(hubs_ - 1);
    }
    std::size_t steps() const { return stepCount_; }
    // Over the steps from h: the largest efficiency (0 without any) and the least length
    // (infinite without any); bounds that hold while steps only close.
    double bestStepEfficiency(int h) const { return bestStepEfficiency_[h]; }
    double shortestStep(int h) const { return shortestStep_[h]; }
    // The least efficiency of a step (1 without steps).
    double smallestEfficiency() const { return smallestEfficiency_; }

private:
    // Whether the line offers a step from its HUB A (side 0) or HUB B (side 1), and which.
    bool keepsStep(const LineFlowState& state, std::size_t line, int side, RouteStep& step) const;
    void removeStep(std::size_t index);
    void forgetWholeGraphLabels();
    CompletionLabels& wholeGraphWorkspace() const;

    int hubs_ = -1;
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
    double smallestEfficiency_ = 1.0;
    std::size_t stepCount_ = 0;
    std::vector<double> bestStepEfficiency_; // per HUB
    std::vector<double> shortestStep_;       // per HUB
    double minEfficiency_ = 0.0;             // what the purpose asks a step to exceed
    double minResidual_ = 0.0;
    std::vector<std::array<std::size_t, 2>> lineSteps_;  // per line: its steps (kNoStep when none)
    mutable std::vector<WholeGraphLabels> efficiencyTo_; // per target
    mutable std::vector<WholeGraphLabels> distanceTo_;
    mutable std::vector<char> efficiencyKnown_; // per target
    mutable std::vector<char> distanceKnown_;
    mutable std::unique_ptr<CompletionLabels> wholeLabels_; // computes the two above
    mutable std::vector<char> noneBlocked_;                 // per HUB, all 0
    mutable std::vector<char> goal_;                        // per HUB, all 0 between uses
    mutable std::unique_ptr<RouteSearchScratch> scratch_;
    mutable AllPairs allPairs_;
    mutable bool allPairsKnown_ = false;
};

// Best completions towards a set of goal HUBs over walks that avoid the `blocked` HUBs: for
// every HUB the best value of the walks from it to a goal, found by label setting backwards
// from the goals. Walks include every simple path, so the labels bound what a depth-first
// search can still find below a HUB; they are computed in floating point in another order
// than along a path, which the margins of the bound helpers cover. A depth-first search keeps
// one layer of labels per depth, so a deeper level does not overwrite what a shallower one
// still needs.
class CompletionLabels {
public:
    CompletionLabels(const RouteGraph& graph, int layers);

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
    // Into `into`, keeping its room.
    void copyLayer(int layer, WholeGraphLabels& into) const;

private:
    std::size_t offset(int layer) const {
        return static_cast<std::size_t>(layer) * static_cast<std::size_t>(graph_.hubs());
    }
    void clearLayer(int layer);
    void seed(int layer, int h, double value);

    template <typename Better, typename Extend>
    void settle(int layer, const std::vector<char>& blocked, Better better, Extend extend);

    const RouteGraph& graph_;
    int layers_;
    std::vector<double> label_;  // [layer][hub]
    std::vector<char> labelled_; // [layer][hub]
    std::vector<char> settled_;  // scratch of one computation
    std::vector<int> order_;     // scratch of largestSeedWithin
    std::vector<int> queue_;
};

// What a path entering h with efficiency e can reach at most at the goal, given the label
// bestEfficiencyTo gave h; covers the rounding of every product along the path.
double efficiencyCeiling(double e, double labelled);
// What a path entering h at distance d reaches at least, given h's shortestDistanceTo label.
double distanceFloor(double d, double labelled);

// A search's working room: flags per HUB and per depth, the path being walked and two sets of
// labels with one layer per depth.
struct RouteSearchScratch {
    explicit RouteSearchScratch(const RouteGraph& graph)
        : firstLabels(graph, graph.hubs() + 1), secondLabels(graph, graph.hubs() + 1) {}

    std::vector<char> visited, goal, marks, none; // per HUB
    std::vector<char> firstReady, secondReady;    // per depth
    std::vector<OrxHop> path;
    std::vector<int> hubs, lines, directions;
    CompletionLabels firstLabels;
    CompletionLabels secondLabels;
};
