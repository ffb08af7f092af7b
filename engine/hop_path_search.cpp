// Fewest hops, then the shortest distance, then the first path in line-list order.
//
// Breadth-first levels give the fewest hop count k; the k-hop paths are exactly the paths that
// climb one level per hop. Distances are summed hop by hop from the source in floating point,
// and adding a length is monotone in the running sum, so the least distance at the target
// follows from a forward pass over the levels. The first path in line-list order that reaches
// that least distance is then built hop by hop: a backward pass gives, for every HUB, the
// largest running distance from which the target can still be reached at the least distance,
// so the first line whose step keeps the running distance within that limit is the one the
// enumeration keeps.

#include "engine/route_graph.h"
#include "engine/route_search.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::uint64_t orderKey(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

double fromOrderKey(std::uint64_t key) {
    const std::uint64_t bits = (key >> 63) != 0 ? key & ~(std::uint64_t{1} << 63) : ~key;
    return std::bit_cast<double>(bits);
}

// The largest x with x + length <= limit in floating point (-infinity when only -infinity
// passes). The sum is monotone in x, so the answer is where the test turns: usually within a
// few doubles of limit - length, else found by bisection over the ordered doubles.
double largestStartWithin(double limit, double length) {
    const auto passes = [&](double x) { return x + length <= limit; };
    if (passes(kInfinity)) {
        return kInfinity;
    }
    double x = limit - length;
    for (int tries = 0; tries < 4 && !std::isnan(x); ++tries) {
        if (passes(x)) {
            const double up = std::nextafter(x, kInfinity);
            if (!passes(up)) {
                return x;
            }
            x = up;
        } else {
            x = std::nextafter(x, -kInfinity);
        }
    }
    std::uint64_t low = orderKey(-kInfinity);
    std::uint64_t high = orderKey(kInfinity);
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (passes(fromOrderKey(middle))) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return fromOrderKey(low);
}

struct HopLevels {
    std::vector<int> level; // -1: not reached
    std::vector<int> order; // HUBs in breadth-first order
};

// Paths end at `to`, so the search does not continue from there.
HopLevels hopLevels(const RouteGraph& graph, int from, int to) {
    HopLevels levels;
    levels.level.assign(graph.hubs(), -1);
    levels.level[from] = 0;
    levels.order.push_back(from);
    for (std::size_t i = 0; i < levels.order.size(); ++i) {
        const int u = levels.order[i];
        if (u == to) {
            continue;
        }
        for (const RouteStep& step : graph.stepsFrom(u)) {
            if (levels.level[step.next] < 0) {
                levels.level[step.next] = levels.level[u] + 1;
                levels.order.push_back(step.next);
            }
        }
    }
    return levels;
}

bool climbs(const HopLevels& levels, int u, const RouteStep& step) {
    return levels.level[step.next] == levels.level[u] + 1;
}

class ShortestHopPath {
public:
    ShortestHopPath(const RouteGraph& graph, const HopLevels& levels, int from, int to)
        : graph_(graph), levels_(levels), from_(from), to_(to), k_(levels.level[to]) {}

    bool build(std::vector<OrxHop>& path) {
        computeLimits(leastDistanceAtTarget());
        int v = from_;
        double d = 0.0;
        while (v != to_) {
            const RouteStep* chosen = nullptr;
            for (const RouteStep& step : graph_.stepsFrom(v)) {
                if (climbs(levels_, v, step) && hasLimit_[step.next] &&
                    d + step.length <= limit_[step.next]) {
                    chosen = &step;
                    break;
                }
            }
            if (chosen == nullptr) {
                path.clear();
                return false;
            }
            path.push_back(hopOf(*chosen, v));
            d = d + chosen->length;
            v = chosen->next;
        }
        return true;
    }

private:
    double leastDistanceAtTarget() const {
        std::vector<double> least(graph_.hubs(), kInfinity);
        least[from_] = 0.0;
        for (int u : levels_.order) {
            if (levels_.level[u] >= k_) {
                continue;
            }
            for (const RouteStep& step : graph_.stepsFrom(u)) {
                if (climbs(levels_, u, step)) {
                    const double d = least[u] + step.length;
                    if (d < least[step.next]) {
                        least[step.next] = d;
                    }
                }
            }
        }
        return least[to_];
    }

    // limit_[v]: the largest running distance at v from which some climbing path still
    // reaches the target at the least distance.
    void computeLimits(double leastDistance) {
        limit_.assign(graph_.hubs(), -kInfinity);
        hasLimit_.assign(graph_.hubs(), 0);
        limit_[to_] = leastDistance;
        hasLimit_[to_] = 1;
        for (auto it = levels_.order.rbegin(); it != levels_.order.rend(); ++it) {
            const int u = *it;
            if (u == from_ || u == to_ || levels_.level[u] >= k_) {
                continue;
            }
            for (const RouteStep& step : graph_.stepsFrom(u)) {
                if (!climbs(levels_, u, step) || !hasLimit_[step.next]) {
                    continue;
                }
                const double start = largestStartWithin(limit_[step.next], step.length);
                if (!hasLimit_[u] || start > limit_[u]) {
                    limit_[u] = start;
                    hasLimit_[u] = 1;
                }
            }
        }
    }

    const RouteGraph& graph_;
    const HopLevels& levels_;
    int from_;
    int to_;
    int k_;
    std::vector<double> limit_;
    std::vector<char> hasLimit_;
};

// Non-finite lengths defeat the ordering arguments above; such a configuration never passes
// the rule check, so the climbing paths are simply enumerated in line-list order.
class EnumeratedHopPath {
public:
    EnumeratedHopPath(const RouteGraph& graph, const HopLevels& levels, int to)
        : graph_(graph), levels_(levels), to_(to) {}

    std::vector<OrxHop> build(int from) {
        visit(from, 0.0);
        return best_;
    }

private:
    void visit(int h, double d) {
        if (h == to_) {
            if (!found_ || d < bestDistance_) {
                found_ = true;
                best_ = current_;
                bestDistance_ = d;
            }
            return;
        }
        for (const RouteStep& step : graph_.stepsFrom(h)) {
            if (climbs(levels_, h, step) && levels_.level[step.next] <= levels_.level[to_]) {
                current_.push_back(hopOf(step, h));
                visit(step.next, d + step.length);
                current_.pop_back();
            }
        }
    }

    const RouteGraph& graph_;
    const HopLevels& levels_;
    int to_;
    bool found_ = false;
    double bestDistance_ = 0.0;
    std::vector<OrxHop> current_;
    std::vector<OrxHop> best_;
};

} // namespace

bool findHopPath(const RouteGraph& graph, int from, int to, std::vector<OrxHop>& path) {
    path.clear();
    const int hubs = graph.hubs();
    if (from == to || from < 0 || from >= hubs || to < 0 || to >= hubs) {
        return false;
    }
    const HopLevels levels = hopLevels(graph, from, to);
    if (levels.level[to] < 0) {
        return false;
    }
    if (!graph.lengthsFinite()) {
        path = EnumeratedHopPath(graph, levels, to).build(from);
        return !path.empty();
    }
    return ShortestHopPath(graph, levels, from, to).build(path);
}

bool findHopPath(const LineFlowState& state, int from, int to, std::vector<OrxHop>& path) {
    const int hubs = hubCount();
    if (from == to || from < 0 || from >= hubs || to < 0 || to >= hubs) {
        path.clear();
        return false;
    }
    return findHopPath(RouteGraph(state, RoutePurpose::Transfer), from, to, path);
}
