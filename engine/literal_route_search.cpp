/*
 * Three depth-first searches walk the network over one LineFlowState, which they only read. Each
 * marks the next HUB, pushes the step, recurses and then undoes both, so the marks and the current
 * path match the recursion at every moment. The entry points refuse a start outside the network,
 * then build a search object for a single run. The hop search returns its own best path, while the
 * supply and sinker searches improve a record that the caller owns.
 */
#include "engine/literal_route_search.h"

#include "engine/configuration_state.h"
#include "engine/route_rules.h"

#include <algorithm>

namespace {

// The step from h along line l, unless it leaves the network or returns to the path.
bool openStep(std::size_t l, int h, const std::vector<char>& visited, LineStep& step) {
    // The order of the tests matters: lineStepFrom fills step before next is read, and the range
    // test comes before next is used as an index into visited.
    return lineStepFrom(l, h, step) && step.next >= 0 && step.next < hubCount() &&
           !visited[step.next];
}

// An open step that a transfer may take: some efficiency, more than 1e-9 kW left in its
// direction, and a direction the Mode B mask allows.
bool transferStep(const LineFlowState& state, std::size_t l, int h,
                  const std::vector<char>& visited, LineStep& step) {
    return openStep(l, h, visited, step) && step.efficiency > 0.0 &&
           !(lineResidual(state, l, step.direction) <= 1e-9) &&
           lineDirectionAllowed(state, l, step.direction);
}

// Good for one run only: the start stays marked and best_ is kept afterwards.
class HopEnumeration {
public:
    HopEnumeration(const LineFlowState& state, int to)
        : state_(state), to_(to), visited_(g_hubs.size(), 0) {}

    std::vector<OrxHop> run(int from) {
        visited_[from] = 1;
        visit(from, 0.0);
        return best_;
    }

private:
    void visit(int h, double d) {
        // Fewer hops win, then the shorter distance; a full tie keeps the path found first. So 2
        // hops over 50 replace 3 hops over 10, but not an earlier path of 2 hops over 50.
        if (h == to_) {
            if (best_.empty() || current_.size() < best_.size() ||
                (current_.size() == best_.size() && d < bestDistance_)) {
                best_ = current_;
                bestDistance_ = d;
            }
            return;
        }
        // From here at least one more hop is needed, so the path would end up longer than the
        // best. A path one hop shorter goes on, because it can still tie on hops and win on
        // distance.
        if (!best_.empty() && current_.size() >= best_.size()) {
            return;
        }
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            LineStep step;
            if (!transferStep(state_, l, h, visited_, step)) {
                continue;
            }
            // The mark holds only for this branch. If it were not cleared after the recursion,
            // later paths through the same HUB would be missed.
            visited_[step.next] = 1;
            current_.push_back(hopOf(step, h));
            visit(step.next, d + step.length);
            current_.pop_back();
            visited_[step.next] = 0;
        }
    }

    const LineFlowState& state_;
    int to_;
    std::vector<char> visited_;
    std::vector<OrxHop> current_;
    std::vector<OrxHop> best_;
    double bestDistance_ = 1e100;
};

class SupplyEnumeration {
public:
    SupplyEnumeration(const LineFlowState& state, int target, double price, int source,
                      SupplyRoute& best)
        : state_(state), target_(target), price_(price), source_(source), best_(best),
          visited_(g_hubs.size(), 0) {}

    void run() {
        visited_[source_] = 1;
        visit(source_, 1.0, 0.0);
    }

private:
    // e is the product of the step efficiencies so far and d the sum of the lengths. Nothing is
    // cut off by hop count as in the hop search, since a path with more hops may still lose less.
    void visit(int h, double e, double d) {
        if (h == target_) {
            // Losses raise the price per unit that arrives: 0.10 over efficiencies 0.9 and 0.8
            // gives e = 0.72 and about 0.139 landed. The floor of 1e-12 bounds the divisor.
            const double landed = price_ / std::max(e, 1e-12);
            if (supplyRouteIsBetter(landed, d, source_, best_)) {
                best_ = SupplyRoute{true, source_, landed, d, e, current_};
            }
            return;
        }
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            LineStep step;
            if (!transferStep(state_, l, h, visited_, step)) {
                continue;
            }
            visited_[step.next] = 1;
            current_.push_back(hopOf(step, h));
            visit(step.next, e * step.efficiency, d + step.length);
            current_.pop_back();
            visited_[step.next] = 0;
        }
    }

    const LineFlowState& state_;
    int target_;
    double price_;
    int source_;
    SupplyRoute& best_;
    std::vector<char> visited_;
    std::vector<OrxHop> current_;
};

class SinkerEnumeration {
public:
    SinkerEnumeration(const LineFlowState& state, int origin, double t,
                      const SinkerPowerTable& absorbed, SinkerRoute& best)
        : state_(state), origin_(origin), t_(t), absorbed_(absorbed), best_(best),
          visited_(g_hubs.size(), 0) {}

    void run(double originSurplus) {
        visited_[origin_] = 1;
        // hubs_ starts with the origin, so it stays one entry longer than lines_ and directions_.
        hubs_ = {origin_};
        visit(origin_, 1.0, 0.0, originSurplus);
    }

private:
    // bound is the most power, measured at the origin, that the path so far can carry. With a
    // surplus of 10, a first line with 8 left gives 8; if its efficiency is 0.9 and the second
    // line has 4.5 left, 4.5 / 0.9 lowers the bound to 5.
    void visit(int h, double e, double d, double bound) {
        // Sinkers at the origin itself are no candidates. Any other HUB is both tested and passed
        // through, as there is no fixed target at which to stop.
        if (h != origin_) {
            for (std::size_t i = 0; i < g_hubs[h].sinkers.size(); ++i) {
                double room =
                    sinkerInputRoom(h, static_cast<int>(i), t_, absorbed_) / std::max(e, 1e-12);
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
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            LineStep step;
            // transferStep is not used here because the residual is judged below, after its
            // conversion to power at the origin and against a limit of 1e-8.
            if (!openStep(l, h, visited_, step) || !(step.efficiency > 1e-12) ||
                !lineDirectionAllowed(state_, l, step.direction)) {
                continue;
            }
            const double room =
                std::min(lineResidual(state_, l, step.direction) / std::max(e, 1e-12), bound);
            if (!(room > 1e-8)) {
                continue;
            }
            visited_[step.next] = 1;
            hubs_.push_back(step.next);
            lines_.push_back(static_cast<int>(l));
            directions_.push_back(step.direction);
            visit(step.next, e * step.efficiency, d + step.length, room);
            directions_.pop_back();
            lines_.pop_back();
            hubs_.pop_back();
            visited_[step.next] = 0;
        }
    }

    const LineFlowState& state_;
    int origin_;
    double t_;
    const SinkerPowerTable& absorbed_;
    SinkerRoute& best_;
    std::vector<char> visited_;
    std::vector<int> hubs_;
    std::vector<int> lines_;
    std::vector<int> directions_;
};

bool inNetwork(int h) {
    return h >= 0 && h < hubCount();
}

} // namespace

bool literalFindHopPath(const LineFlowState& state, int from, int to, std::vector<OrxHop>& path) {
    path.clear();
    if (!inNetwork(from)) {
        return false;
    }
    path = HopEnumeration(state, to).run(from);
    // The path is also empty when from equals to, because the start is then reached without a hop;
    // the result is false in that case too.
    return !path.empty();
}

// best carries over from call to call, so sources offered one after another compete with each
// other. A source outside the network leaves it unchanged.
void literalFindBestSupplyRoute(const LineFlowState& state, int target,
                                const std::vector<double>& price, int source, SupplyRoute& best) {
    if (!inNetwork(source)) {
        return;
    }
    SupplyEnumeration(state, target, price[source], source, best).run();
}

void literalFindSinkerRoute(const LineFlowState& state, int origin, double t,
                            const SinkerPowerTable& absorbed, double originSurplus,
                            SinkerRoute& best) {
    if (!inNetwork(origin)) {
        return;
    }
    SinkerEnumeration(state, origin, t, absorbed, best).run(originSurplus);
}
