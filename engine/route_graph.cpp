/*
 * Keeps the open steps of the line network in flat arrays, indexed both by the HUB they leave and
 * by the HUB they reach, and computes bounds on what a route can still achieve. rebuild fills the
 * arrays from the line state; refreshLine then follows single bookings and asks for a new build
 * when a step opens. CompletionLabels walks the incoming steps backwards from the goals, and the
 * graph caches its results per target until the steps change. The last two functions widen a label
 * by a rounding margin before it serves as a bound.
 */
#include "engine/route_graph.h"

#include "engine/configuration_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Marks a line side without a step; no real slot index reaches this value.
constexpr std::size_t kNoStep = static_cast<std::size_t>(-1);

} // namespace

// The thresholds must be set before rebuild, which tests each step against them.
RouteGraph::RouteGraph(const LineFlowState& state, RoutePurpose purpose) {
    const bool transfer = purpose == RoutePurpose::Transfer;
    minEfficiency_ = transfer ? 0.0 : 1e-12;
    minResidual_ = transfer ? 1e-9 : 0.0;
    rebuild(state);
}

RouteGraph::~RouteGraph() = default;

void RouteGraph::rebuild(const LineFlowState& state) {
    // Scratch and labels are sized by the HUB count, so a new count discards them. The initial -1
    // makes the first build take this branch.
    if (hubs_ != hubCount()) {
        hubs_ = hubCount();
        scratch_.reset();
        wholeLabels_.reset();
    }
    allPairsKnown_ = false;
    efficienciesAtMostOne_ = true;
    lengthsNonNegative_ = true;
    lengthsFinite_ = true;
    smallestEfficiency_ = 1.0;
    stepCount_ = 0;
    const auto size = static_cast<std::size_t>(hubs_);
    first_.assign(size + 1, 0);
    for (const LineRecord& line : g_lines) {
        for (int h : {line.hubA, line.hubB}) {
            if (h >= 0 && h < hubs_) {
                ++first_[h + 1];
            }
        }
    }
    for (std::size_t h = 0; h < size; ++h) {
        first_[h + 1] += first_[h];
    }
    // The same layout serves incoming steps, because a line brings a HUB at most as many incoming
    // steps as it has ends there.
    firstInto_ = first_;
    steps_.resize(first_[size]);
    count_.assign(size, 0);
    lineSteps_.assign(g_lines.size(), {kNoStep, kNoStep});
    bestStepEfficiency_.assign(size, 0.0);
    shortestStep_.assign(size, std::numeric_limits<double>::infinity());
    // From HUB A a line leads to HUB B; from HUB B (when it is not also HUB A) to HUB A.
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        for (int side = 0; side < 2; ++side) {
            RouteStep step;
            if (!keepsStep(state, l, side, step)) {
                continue;
            }
            efficienciesAtMostOne_ = efficienciesAtMostOne_ && step.efficiency <= 1.0;
            lengthsNonNegative_ = lengthsNonNegative_ && step.length >= 0.0;
            lengthsFinite_ = lengthsFinite_ && std::isfinite(step.length);
            smallestEfficiency_ = std::min(smallestEfficiency_, step.efficiency);
            bestStepEfficiency_[step.from] =
                std::max(bestStepEfficiency_[step.from], step.efficiency);
            shortestStep_[step.from] = std::min(shortestStep_[step.from], step.length);
            // Kept steps are packed at the start of the HUB's slots; slots of steps not kept stay
            // unused at the end.
            const std::size_t index = first_[step.from] + count_[step.from]++;
            ++stepCount_;
            steps_[index] = step;
            lineSteps_[l][side] = index;
        }
    }
    into_.resize(steps_.size());
    countInto_.assign(size, 0);
    // A second pass, since the slot of each step must be final before the incoming lists can refer
    // to it.
    for (int h = 0; h < hubs_; ++h) {
        for (std::size_t i = first_[h]; i < first_[h] + count_[h]; ++i) {
            const int next = steps_[i].next;
            into_[firstInto_[next] + countInto_[next]++] = i;
        }
    }
    forgetWholeGraphLabels();
}

// Built on first use and kept, so a graph that is never searched takes no room for it.
RouteSearchScratch& RouteGraph::searchScratch() const {
    if (!scratch_) {
        scratch_ = std::make_unique<RouteSearchScratch>(*this);
    }
    return *scratch_;
}

// `step` is meaningful only when the result is true. The side-1 test skips a line from a HUB to
// itself, which would otherwise yield the same step twice.
bool RouteGraph::keepsStep(const LineFlowState& state, std::size_t l, int side,
                           RouteStep& step) const {
    const LineRecord& line = g_lines[l];
    const int h = side == 0 ? line.hubA : line.hubB;
    const auto inRange = [this](int hub) { return hub >= 0 && hub < hubs_; };
    if (!inRange(h) || (side == 1 && line.hubA == line.hubB) || !lineStepFrom(l, h, step) ||
        !inRange(step.next)) {
        return false;
    }
    // Written as a negation so that a NaN efficiency is turned away too.
    if (!(step.efficiency > minEfficiency_) || !lineDirectionAllowed(state, l, step.direction)) {
        return false;
    }
    step.from = h;
    step.residual = lineResidual(state, l, step.direction);
    return step.residual > minResidual_;
}

// Steps that stay open get only a new residual. The labels do not depend on residuals, so they
// survive unless a step closes.
RouteGraph::Refresh RouteGraph::refreshLine(const LineFlowState& state, std::size_t line) {
    Refresh outcome = Refresh::Unchanged;
    for (int side = 0; side < 2; ++side) {
        RouteStep step;
        const bool keeps = keepsStep(state, line, side, step);
        const std::size_t index = lineSteps_[line][side];
        if (keeps && index == kNoStep) {
            // The graph has no entry for this step, and side 0 may already have been updated: the
            // caller has to rebuild before using the graph again.
            return Refresh::Opened;
        }
        if (keeps) {
            steps_[index].residual = step.residual;
        } else if (index != kNoStep) {
            removeStep(index);
            outcome = Refresh::Closed;
        }
    }
    return outcome;
}

// The step leaves its HUB's slots and its target's list; the steps after it in the HUB move
// down one slot, and what points at them follows. The labels kept for the graph go: without
// the step they may be weaker.
void RouteGraph::removeStep(std::size_t index) {
    // A copy, because the shift below overwrites this slot.
    const RouteStep removed = steps_[index];
    const auto dropFromInto = [this](int hub, std::size_t stepIndex) {
        auto begin = into_.begin() + static_cast<std::ptrdiff_t>(firstInto_[hub]);
        auto end = begin + static_cast<std::ptrdiff_t>(countInto_[hub]);
        end = std::remove(begin, end, stepIndex);
        --countInto_[hub];
    };
    // Must come before the shift. Once a later index has been renamed to this one, the removal
    // would drop the moved step as well.
    dropFromInto(removed.next, index);
    lineSteps_[removed.line][removed.from == g_lines[removed.line].hubA ? 0 : 1] = kNoStep;
    const std::size_t last = first_[removed.from] + count_[removed.from] - 1;
    // Ascending order keeps the indices unique: each step moves into the slot just vacated.
    // Removing slot 4 of slots 3 to 5 moves step 5 to 4, and its incoming entry and line entry
    // change from 5 to 4.
    for (std::size_t j = index + 1; j <= last; ++j) {
        RouteStep& moved = steps_[j - 1];
        moved = steps_[j];
        auto begin = into_.begin() + static_cast<std::ptrdiff_t>(firstInto_[moved.next]);
        auto end = begin + static_cast<std::ptrdiff_t>(countInto_[moved.next]);
        std::replace(begin, end, j, j - 1);
        lineSteps_[moved.line][moved.from == g_lines[moved.line].hubA ? 0 : 1] = j - 1;
    }
    // The per-HUB best efficiency and shortest length and the flags over all steps are left alone:
    // with fewer steps they still bound the rest, if less tightly.
    --count_[removed.from];
    --stepCount_;
    forgetWholeGraphLabels();
}

// The labels keep their room for the next computation.
void RouteGraph::forgetWholeGraphLabels() {
    const auto size = static_cast<std::size_t>(hubs_);
    efficiencyTo_.resize(size);
    distanceTo_.resize(size);
    efficiencyKnown_.assign(size, 0);
    distanceKnown_.assign(size, 0);
}

// One layer is enough, as each result is copied out before the next target is computed.
// noneBlocked_ and goal_ are created with the labels and so always fit the HUB count.
CompletionLabels& RouteGraph::wholeGraphWorkspace() const {
    if (!wholeLabels_) {
        wholeLabels_ = std::make_unique<CompletionLabels>(*this, 1);
        noneBlocked_.assign(static_cast<std::size_t>(hubs_), 0);
        goal_.assign(static_cast<std::size_t>(hubs_), 0);
    }
    return *wholeLabels_;
}

const WholeGraphLabels& RouteGraph::wholeGraphEfficiencyTo(int target) const {
    const auto t = static_cast<std::size_t>(target);
    if (!efficiencyKnown_[t]) {
        CompletionLabels& labels = wholeGraphWorkspace();
        labels.bestEfficiencyTo(0, target, noneBlocked_);
        labels.copyLayer(0, efficiencyTo_[t]);
        efficiencyKnown_[t] = 1;
    }
    return efficiencyTo_[t];
}

const WholeGraphLabels& RouteGraph::wholeGraphDistanceTo(int target) const {
    const auto t = static_cast<std::size_t>(target);
    if (!distanceKnown_[t]) {
        CompletionLabels& labels = wholeGraphWorkspace();
        // The goal flag is set for this computation only; left standing, it would make this target
        // a goal of the next one too.
        goal_[t] = 1;
        labels.shortestDistanceTo(0, goal_, noneBlocked_);
        goal_[t] = 0;
        labels.copyLayer(0, distanceTo_[t]);
        distanceKnown_[t] = 1;
    }
    return distanceTo_[t];
}

// Warshall's closure over bit sets, then Floyd's shortest distances: n^3 simple steps that a
// dense graph of a few dozen HUBs takes faster than a label setting per goal set.
const RouteGraph::AllPairs& RouteGraph::allPairs() const {
    if (allPairsKnown_) {
        return allPairs_;
    }
    const auto n = static_cast<std::size_t>(hubs_);
    std::vector<std::uint64_t>& reach = allPairs_.reach;
    reach.assign(n, 0);
    for (std::size_t h = 0; h < n; ++h) {
        reach[h] |= std::uint64_t{1} << h;
        for (const RouteStep& step : stepsFrom(static_cast<int>(h))) {
            reach[h] |= std::uint64_t{1} << step.next;
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t i = 0; i < n; ++i) {
            // A HUB that reaches k also reaches whatever k reaches. HUBs must be taken as k in the
            // outer loop, so that walks through all earlier ones are already included.
            if (reach[i] >> k & 1) {
                reach[i] |= reach[k];
            }
        }
    }
    // Negative or infinite lengths leave the distance table empty, and the flag says so; the reach
    // sets are valid either way.
    allPairs_.distances = lengthsNonNegative_ && lengthsFinite_;
    std::vector<double>& distance = allPairs_.distance;
    distance.assign(allPairs_.distances ? n * n : 0, std::numeric_limits<double>::infinity());
    if (allPairs_.distances) {
        for (std::size_t h = 0; h < n; ++h) {
            distance[h * n + h] = 0.0;
            for (const RouteStep& step : stepsFrom(static_cast<int>(h))) {
                // Several lines may join the same two HUBs; the shortest counts.
                double& direct = distance[h * n + static_cast<std::size_t>(step.next)];
                direct = std::min(direct, step.length);
            }
        }
        for (std::size_t k = 0; k < n; ++k) {
            const double* viaK = distance.data() + k * n;
            for (std::size_t i = 0; i < n; ++i) {
                double* fromI = distance.data() + i * n;
                const double toK = fromI[k];
                // Without a walk to k nothing in this row can improve.
                if (toK == std::numeric_limits<double>::infinity()) {
                    continue;
                }
                for (std::size_t j = 0; j < n; ++j) {
                    fromI[j] = std::min(fromI[j], toK + viaK[j]);
                }
            }
        }
    }
    allPairsKnown_ = true;
    return allPairs_;
}

std::span<const RouteStep> RouteGraph::stepsFrom(int h) const {
    return {steps_.data() + first_[h], count_[h]};
}

std::span<const std::size_t> RouteGraph::stepsInto(int h) const {
    return {into_.data() + firstInto_[h], countInto_[h]};
}

CompletionLabels::CompletionLabels(const RouteGraph& graph, int layers)
    : graph_(graph), layers_(layers) {}

// The values of unlabelled HUBs are copied as they are and mean nothing, so `reaches` has to be
// asked before a label is read.
void CompletionLabels::copyLayer(int layer, WholeGraphLabels& into) const {
    const auto first = static_cast<std::ptrdiff_t>(offset(layer));
    const auto end = first + graph_.hubs();
    into.label.assign(label_.begin() + first, label_.begin() + end);
    into.labelled.assign(labelled_.begin() + first, labelled_.begin() + end);
}

void CompletionLabels::clearLayer(int layer) {
    // The room is taken on the first computation: many searches never need one.
    if (label_.empty()) {
        label_.assign(static_cast<std::size_t>(layers_) * static_cast<std::size_t>(graph_.hubs()),
                      0.0);
        labelled_.assign(label_.size(), 0);
        settled_.assign(static_cast<std::size_t>(graph_.hubs()), 0);
    }
    // Only the flags are cleared; old values stay behind them until they are overwritten.
    std::fill_n(labelled_.begin() + static_cast<std::ptrdiff_t>(offset(layer)), graph_.hubs(), 0);
}

void CompletionLabels::seed(int layer, int h, double value) {
    label_[offset(layer) + h] = value;
    labelled_[offset(layer) + h] = 1;
}

// Dijkstra's label setting backwards: each step maps a label monotonically and never
// improves it (efficiency <= 1, length >= 0, or unchanged), so the best unsettled label is
// final. Where that does not hold the labels are guesses, but which HUBs reach a goal is
// still exact. Networks of up to 64 HUBs keep the open HUBs in a bit set.
template <typename Better, typename Extend>
void CompletionLabels::settle(int layer, const std::vector<char>& blocked, Better better,
                              Extend extend) {
    const int hubs = graph_.hubs();
    double* label = label_.data() + offset(layer);
    char* labelled = labelled_.data() + offset(layer);
    // `settled_` is shared by the layers, so it belongs to the running computation alone.
    std::fill(settled_.begin(), settled_.end(), 0);
    const bool small = hubs <= 64;
    std::uint64_t open = 0;
    if (small) {
        for (int h = 0; h < hubs; ++h) {
            // From here on `open` holds exactly the HUBs labelled but not settled, the same set
            // the larger networks find by scanning.
            open |= labelled[h] ? std::uint64_t{1} << h : 0;
        }
    }
    for (;;) {
        int v = -1;
        if (small) {
            for (std::uint64_t rest = open; rest != 0; rest &= rest - 1) {
                const int h = std::countr_zero(rest);
                // Strict comparison in ascending order: equal labels go to the lowest HUB in both
                // branches, so network size does not change the choice.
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
        // Each round settles one HUB for good, which ends the loop after at most as many rounds as
        // there are HUBs.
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
            // The flag is tested first because the label of an unlabelled HUB is a leftover.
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

// With steps 0-1 at 0.9, 1-2 at 0.8 and 0-2 at 0.7 and goal 2, HUB 0 is first labelled 0.7.
// Settling HUB 1 at 0.8 then offers 0.9 * 0.8 = 0.72, which replaces it. A blocked or out-of-range
// goal leaves every HUB unlabelled.
void CompletionLabels::bestEfficiencyTo(int layer, int goal, const std::vector<char>& blocked) {
    clearLayer(layer);
    if (goal >= 0 && goal < graph_.hubs() && !blocked[goal]) {
        seed(layer, goal, 1.0);
    }
    settle(
        layer, blocked, [](double a, double b) { return a > b; },
        [](double e, const RouteStep& step) { return step.efficiency * e; });
}

// All goals start at distance 0 in one computation, so each HUB ends with the distance to its
// nearest goal.
void CompletionLabels::shortestDistanceTo(int layer, const std::vector<char>& goal,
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

void CompletionLabels::largestSeedWithin(int layer, const std::vector<double>& seedValue,
                                         const std::vector<char>& blocked) {
    // The value carried back is the seed itself, so no ordering of the walk matters but that
    // of the seeds: from the largest down, each labels the HUBs that reach it and have no label
    // yet; a labelled HUB was reached from a seed at least as large, and so were those behind it.
    clearLayer(layer);
    double* label = label_.data() + offset(layer);
    char* labelled = labelled_.data() + offset(layer);
    order_.clear();
    for (int h = 0; h < graph_.hubs(); ++h) {
        if (seedValue[h] > 0.0 && !blocked[h]) {
            order_.push_back(h);
        }
    }
    std::sort(order_.begin(), order_.end(),
              [&seedValue](int a, int b) { return seedValue[a] > seedValue[b]; });
    for (int goal : order_) {
        // This goal reaches a seed at least as large. With 8 at HUB 1 and 5 at HUB 3, a HUB 3 that
        // leads to HUB 1 already carries 8.
        if (labelled[goal]) {
            continue;
        }
        const double value = seedValue[goal];
        label[goal] = value;
        labelled[goal] = 1;
        queue_.assign(1, goal);
        // Walked by index because the queue grows, and may move in memory, during the loop.
        for (std::size_t q = 0; q < queue_.size(); ++q) {
            for (std::size_t i : graph_.stepsInto(queue_[q])) {
                const int u = graph_.step(i).from;
                if (!blocked[u] && !labelled[u]) {
                    label[u] = value;
                    labelled[u] = 1;
                    queue_.push_back(u);
                }
            }
        }
    }
}

// A path of k hops rounds k times and a label k times, each by at most 2^-53 relatively; the
// relative margin covers thousands of hops and the absolute one values that underflow.
double efficiencyCeiling(double e, double labelled) {
    // The margins only raise the product: 0.9 and a label of 0.8 give slightly more than 0.72. A
    // search may therefore discard a HUB whose ceiling is below its best route without losing an
    // equal or better one to rounding.
    return e * labelled * (1.0 + 1e-12) + 1e-300;
}

// Lowers the sum, the cautious direction for a minimum, as long as distances are not negative.
// Sums do not underflow as products do, so no absolute margin is needed.
double distanceFloor(double d, double labelled) {
    return (d + labelled) * (1.0 - 1e-12);
}
