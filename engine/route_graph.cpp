#include "engine/route_graph.h"

#include "engine/configuration_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

RouteGraph::RouteGraph(const LineFlowState& state, RoutePurpose purpose) : hubs_(hubCount()) {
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

std::span<const RouteStep> RouteGraph::stepsFrom(int h) const {
    return {steps_.data() + first_[h], count_[h]};
}

std::span<const std::size_t> RouteGraph::stepsInto(int h) const {
    return {into_.data() + firstInto_[h], countInto_[h]};
}

CompletionLabels::CompletionLabels(const RouteGraph& graph, int layers)
    : graph_(graph),
      label_(static_cast<std::size_t>(layers) * static_cast<std::size_t>(graph.hubs())),
      labelled_(label_.size()), settled_(static_cast<std::size_t>(graph.hubs())) {}

void CompletionLabels::clearLayer(int layer) {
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

void CompletionLabels::bestEfficiencyTo(int layer, int goal, const std::vector<char>& blocked) {
    clearLayer(layer);
    if (goal >= 0 && goal < graph_.hubs() && !blocked[goal]) {
        seed(layer, goal, 1.0);
    }
    settle(
        layer, blocked, [](double a, double b) { return a > b; },
        [](double e, const RouteStep& step) { return step.efficiency * e; });
}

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

// A path of k hops rounds k times and a label k times, each by at most 2^-53 relatively; the
// relative margin covers thousands of hops and the absolute one values that underflow.
double efficiencyCeiling(double e, double labelled) {
    return e * labelled * (1.0 + 1e-12) + 1e-300;
}

double distanceFloor(double d, double labelled) {
    return (d + labelled) * (1.0 - 1e-12);
}
