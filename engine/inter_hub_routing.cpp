/*
 * Works out how much power a chain of lines can carry, books it hop by hop, and sends leftover
 * surplus to Sinkers elsewhere. Amounts are first settled at the source end, and each hop then
 * carries that amount times the efficiencies of the hops before it. The residual phase repeats
 * search, booking and refresh: a route found on the graph changes the line state, and graph and
 * rooms must follow before the next search. The shorter overloads only supply a default trace
 * writer or a temporary graph.
 */
#include "engine/inter_hub_routing.h"

#include "engine/configuration_state.h"
#include "engine/event_log.h"
#include "engine/line_availability.h"
#include "engine/number_format.h"
#include "engine/route_search.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace {

double hopEfficiency(const OrxHop& hop) {
    return lineEfficiency(g_lines[static_cast<std::size_t>(hop.line)], hop.direction);
}

// `power` is what enters the line at `from`; `to` is credited with what is left after the loss.
// With efficiency 0.9, 10 kW over 1 h exports 10 kWh and imports 9, so a HUB in mid-path counts in
// both totals.
void bookHop(LineFlowState& state, std::size_t line, int direction, int from, int to, double power,
             double dt, std::vector<HubRunTotals>& totals) {
    bookLineFlow(state, line, direction, power);
    totals[from].exportedEnergy += power * dt;
    totals[to].importedEnergy += lineEfficiency(g_lines[line], direction) * power * dt;
}

// One `best` is handed through the searches of all origins, so the result is a single route for
// the whole network. HUBs holding 1e-8 kW or less are not searched, which lets the phase end on
// rounding remnants.
SinkerRoute bestSinkerRoute(const std::vector<double>& surplus, const SinkerRooms& rooms) {
    SinkerRoute best;
    for (int h = 0; h < static_cast<int>(surplus.size()); ++h) {
        if (surplus[h] > 1e-8) {
            findSinkerRoute(rooms, h, surplus[h], best);
        }
    }
    return best;
}

void bookSinkerRoute(const SinkerRoute& route, LineFlowState& state, double dt) {
    double product = 1.0;
    for (std::size_t k = 0; k < route.lines.size(); ++k) {
        const auto line = static_cast<std::size_t>(route.lines[k]);
        const double power = route.sourceAmount * product;
        bookHop(state, line, route.directions[k], route.hubs[k], route.hubs[k + 1], power, dt,
                g_hubTotals);
        product *= lineEfficiency(g_lines[line], route.directions[k]);
    }
}

// Every Sinker trace of the route's HUB that carries the Sinker's id, last entry.
void raiseSinkerTraces(int hub, int sinker, double power) {
    // Traces are matched by HUB and record id, not by index. Empty traces are skipped because
    // back() needs an entry, so the current interval's value must already have been appended.
    const ResourceRecord& record = g_hubs[hub].sinkers[sinker];
    for (EntityTrace& trace : g_entityTraces) {
        if (trace.kind == EntityKinds::Sinker && trace.hub == hub && trace.name == record.id &&
            !trace.power.empty()) {
            trace.power.back() += power;
        }
    }
}

void logSinkerRoute(const SinkerRoute& route, double input, double t) {
    logEvent(t, "INFO",
             "RESIDUAL ROUTE " + hubLabel(route.origin) + " -> " + hubLabel(route.hub) +
                 " | source=" + formatFixed(route.sourceAmount, 6) +
                 " kW | sinker input=" + formatFixed(input, 6) +
                 " kW | distance=" + formatFixed(route.distance, 3) + " km");
}

} // namespace

double transferAlongPath(LineFlowState& state, const std::vector<OrxHop>& path, double available,
                         double demand, double dt, std::vector<HubRunTotals>& totals) {
    if (path.empty() || available <= 1e-9 || demand <= 1e-9) {
        return 0.0;
    }
    // A path of a network of at most 32 HUBs has fewer hops than this.
    std::array<double, 64> small;
    std::vector<double> large;
    double* before = small.data();
    if (path.size() > small.size()) {
        large.resize(path.size());
        before = large.data();
    }
    // before[i] is the share of the source power that reaches the start of hop i. Efficiencies 0.9
    // and 0.8 give before = {1, 0.9} and total = 0.72.
    before[0] = 1.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        before[i] = before[i - 1] * hopEfficiency(path[i - 1]);
    }
    const double total = before[path.size() - 1] * hopEfficiency(path.back());
    // Guards the division below; a path that loses practically everything moves nothing.
    if (total <= 1e-12) {
        return 0.0;
    }
    double x = std::min(demand / total, available);
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Each residual is divided by before[i] to express it as source power. Continuing the
        // example, a demand of 36 asks for 50 at the source, but a residual of 36 on the second
        // hop allows 36 / 0.9 = 40, so 28.8 arrives.
        x = std::min(
            x, lineResidual(state, static_cast<std::size_t>(path[i].line), path[i].direction) /
                   before[i]);
    }
    if (x <= 1e-9) {
        return 0.0;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        bookHop(state, static_cast<std::size_t>(path[i].line), path[i].direction, path[i].from,
                path[i].to, x * before[i], dt, totals);
    }
    return x * total;
}

void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt) {
    routeResidualToSinkers(surplus, absorbed, state, t, dt, raiseSinkerTraces);
}

void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt,
                            const SinkerTraceRaise& raise) {
    std::unique_ptr<RouteGraph> graph;
    routeResidualToSinkers(surplus, absorbed, state, t, dt, raise, graph);
}

void routeResidualToSinkers(std::vector<double>& surplus, SinkerPowerTable& absorbed,
                            LineFlowState& state, double t, double dt,
                            const SinkerTraceRaise& raise, std::unique_ptr<RouteGraph>& graph) {
    // Nothing is booked during a pass, so all its searches share one graph and one view of the
    // rooms; a booking refreshes the lines it used and the rooms of the Sinker's HUB.
    bool current = false;
    std::optional<SinkerRooms> rooms;
    for (int pass = 0; pass < kMaxResidualRoutePasses; ++pass) {
        if (!current) {
            rooms.reset();
            if (graph) {
                graph->rebuild(state);
            } else {
                graph = std::make_unique<RouteGraph>(state, RoutePurpose::Sinker);
            }
            current = true;
        }
        if (!rooms) {
            rooms.emplace(*graph, t, absorbed);
        }
        const SinkerRoute route = bestSinkerRoute(surplus, *rooms);
        if (!route.found) {
            return;
        }
        bookSinkerRoute(route, state, dt);
        for (int line : route.lines) {
            if (graph->refreshLine(state, static_cast<std::size_t>(line)) ==
                RouteGraph::Refresh::Opened) {
                // The rooms were made from the old graph, so they go with it. The remaining lines
                // need no refresh, since the rebuild reads the whole state.
                rooms.reset();
                current = false;
                break;
            }
        }
        const double x = route.sourceAmount;
        // `input` is the power reaching the Sinker's HUB. `absorbed` counts it before the Sinker's
        // own link, while the trace gets it after that link's loss.
        const double input = route.efficiency * x;
        surplus[route.origin] = std::max(surplus[route.origin] - x, 0.0);
        absorbed[route.hub][route.sinker] += input;
        if (rooms) {
            rooms->sinkerTook(route.hub, t, absorbed);
        }
        raise(route.hub, route.sinker,
              input * g_hubs[route.hub].sinkers[route.sinker].linkEfficiency);
        logSinkerRoute(route, input, t);
    }
}
