// Route searches on a fully meshed network of 32 HUBs (496 lines, every simple path count
// beyond reach) and on a ring of 32, with varied line lengths and efficiencies, and on a mesh
// whose lines are all alike, where every route ties with many others.

#include "engine/configuration_state.h"
#include "engine/inter_hub_routing.h"
#include "engine/line_flow_state.h"
#include "engine/literal_route_search.h"
#include "engine/recorded_results.h"
#include "engine/route_search.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Mesh and UniformMesh join the same pairs of HUBs and differ only in the figures of their lines.
enum class Topology { Mesh, UniformMesh, Ring };

LineRecord makeLine(int a, int b, Topology topology) {
    LineRecord line;
    line.hubA = a;
    line.hubB = b;
    line.capacityAB = 1000.0;
    line.capacityBA = 1000.0;
    line.singleDirection = false;
    if (topology == Topology::UniformMesh) {
        line.length = 10.0;
        line.efficiencyAB = 0.98;
        line.efficiencyBA = 0.98;
    } else {
        // The figures come from the HUB indices, so every run sees the same network. For a = 1 and
        // b = 2 the length is 5 + 33 % 20 = 18; lengths range from 5 to 24.
        line.length = 5.0 + static_cast<double>((a * 7 + b * 13) % 20);
        // For a = 1 and b = 2 this gives 0.95 from A to B and 0.94 back. The two directions are
        // equal only when a and b share their last digit, so a search that mixed up directions
        // would see other losses.
        line.efficiencyAB = 0.90 + static_cast<double>((a + 2 * b) % 10) / 100.0;
        line.efficiencyBA = 0.90 + static_cast<double>((2 * a + b) % 10) / 100.0;
    }
    return line;
}

// Replaces the global configuration and recorded results, so it must run before makeLineFlowState,
// hubPrices or noAbsorption prepare the inputs of a search.
void installNetwork(Topology topology, int hubs) {
    g_configuration = defaultConfiguration();
    g_hubs.assign(hubs, HubRecord{});
    g_externalProviders.assign(hubs, ExternalProviderRecord{});
    g_lines.clear();
    if (topology == Topology::Ring) {
        for (int h = 0; h < hubs; ++h) {
            // The modulo closes the ring: with 32 HUBs the last line joins HUB 31 to HUB 0, giving
            // 32 lines.
            g_lines.push_back(makeLine(h, (h + 1) % hubs, topology));
        }
    } else {
        for (int a = 0; a < hubs; ++a) {
            // Starting at a + 1 joins each pair once and no HUB to itself: 32 * 31 / 2 = 496
            // lines, or 28 for 8 HUBs.
            for (int b = a + 1; b < hubs; ++b) {
                g_lines.push_back(makeLine(a, b, topology));
            }
        }
    }
    for (int h = 0; h < hubs; ++h) {
        ResourceRecord sinker;
        sinker.id = "HUB" + std::to_string(h + 1) + "_Sink1";
        sinker.power = 20.0;
        sinker.linkCapacity = 20.0;
        g_hubs[h].sinkers.push_back(sinker);
    }
    resetRecordedResultsForRun(g_configuration);
    // Gives each trace one power entry of zero. This follows the reset, which would otherwise come
    // between these entries and the routing that runs on them.
    for (EntityTrace& trace : g_entityTraces) {
        trace.power.push_back(0.0);
    }
}

// Prices repeat every five HUBs, from 0.10 to 0.14: HUB 7 gets 0.12, and HUBs 0 and 5 cost the
// same, so equal source prices occur too.
std::vector<double> hubPrices(int hubs) {
    std::vector<double> price(hubs);
    for (int h = 0; h < hubs; ++h) {
        price[h] = 0.10 + 0.01 * static_cast<double>(h % 5);
    }
    return price;
}

// One zero per Sinker of every HUB. The table takes its dimensions from g_hubs, so the network
// must be installed first.
SinkerPowerTable noAbsorption() {
    SinkerPowerTable absorbed(g_hubs.size());
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        absorbed[h].assign(g_hubs[h].sinkers.size(), 0.0);
    }
    return absorbed;
}

// The signature is templated on the network type so that one driver serves both forms. Passing
// findHopPath to a parameter of this type selects the version for that network.
template <typename Network>
using HopSearch = bool (*)(const Network&, int, int, std::vector<OrxHop>&);
template <typename Network>
using SupplySearch = void (*)(const Network&, int, const std::vector<double>&, int, SupplyRoute&);
using SinkerSearch = void (*)(const LineFlowState&, int, double, const SinkerPowerTable&, double,
                              SinkerRoute&);

// What the searches of one iteration run on: the line state, from which each search builds its
// own graph, or one graph built per iteration for the unchanged state, as between two bookings.
template <typename Network> struct Searched;

// Hands back the caller's line state by reference, so no copy enters the timing.
template <> struct Searched<LineFlowState> {
    static const LineFlowState& of(const LineFlowState& lines) { return lines; }
};

// Returns a new graph by value. It is a snapshot of the line state, so it may be shared only by
// searches between which the lines do not change.
template <> struct Searched<RouteGraph> {
    static RouteGraph of(const LineFlowState& lines) {
        return RouteGraph(lines, RoutePurpose::Transfer);
    }
};

template <typename Network>
void hopPathsOver(benchmark::State& state, HopSearch<Network> search, Topology topology, int hubs) {
    installNetwork(topology, hubs);
    const LineFlowState lines = makeLineFlowState(0.0);
    std::vector<OrxHop> path;
    for (auto _ : state) {
        // Binding to a const reference extends the life of a returned graph to the end of the
        // iteration. The graph is thus built once inside the timing and shared by all pairs; a
        // line state is merely referred to.
        const auto& network = Searched<Network>::of(lines);
        for (int to = 0; to < hubs; ++to) {
            for (int from = 0; from < hubs; ++from) {
                benchmark::DoNotOptimize(search(network, from, to, path));
            }
        }
    }
    // Pairs with from equal to to are searched and counted as well: 32 HUBs make 1024 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * hubs * hubs);
}

// Every target asks every source in turn with one shared record, as a battery purchase does.
template <typename Network>
void supplyRoutesOver(benchmark::State& state, SupplySearch<Network> search, Topology topology,
                      int hubs) {
    installNetwork(topology, hubs);
    const LineFlowState lines = makeLineFlowState(0.0);
    const std::vector<double> price = hubPrices(hubs);
    for (auto _ : state) {
        const auto& network = Searched<Network>::of(lines);
        for (int target = 0; target < hubs; ++target) {
            // A new record for each target, since a best route kept from another target would
            // compete with this one's. Within a target, each source's search meets the record left
            // by the earlier sources.
            SupplyRoute best;
            for (int source = 0; source < hubs; ++source) {
                search(network, target, price, source, best);
            }
            benchmark::DoNotOptimize(best);
        }
    }
    state.SetItemsProcessed(state.iterations() * hubs * hubs);
}

// The registrations take plain names.
constexpr auto hopPathsBetweenAllPairs = &hopPathsOver<LineFlowState>;
// The pointer's name becomes the first part of the reported benchmark name, as in
// hopPathsOnOneGraph/mesh32.
constexpr auto hopPathsOnOneGraph = &hopPathsOver<RouteGraph>;
constexpr auto supplyRoutesToAllTargets = &supplyRoutesOver<LineFlowState>;
constexpr auto supplyRoutesOnOneGraph = &supplyRoutesOver<RouteGraph>;

// One pass of the residual routing: every origin with surplus, one shared record.
void sinkerRouteOfOnePass(benchmark::State& state, SinkerSearch search, Topology topology,
                          int hubs) {
    installNetwork(topology, hubs);
    const LineFlowState lines = makeLineFlowState(0.0);
    const SinkerPowerTable absorbed = noAbsorption();
    for (auto _ : state) {
        // The record starts afresh in each iteration, while the lines and the absorbed table stay
        // const, so all iterations do the same work.
        SinkerRoute best;
        for (int origin = 0; origin < hubs; ++origin) {
            search(lines, origin, 0.0, absorbed, 30.0, best);
        }
        benchmark::DoNotOptimize(best);
    }
    // An item here is one origin, not a pair of HUBs: 32 per iteration on the large networks.
    state.SetItemsProcessed(state.iterations() * hubs);
}

// The whole phase: 30 kW of surplus in every HUB, 20 kW of Sinker room in every HUB.
void residualRoutingPhase(benchmark::State& state, Topology topology, int hubs) {
    installNetwork(topology, hubs);
    for (auto _ : state) {
        // The routing works on the surplus, the absorbed power and the line state together, so all
        // three are rebuilt for each iteration, outside the timing. Reusing them would start the
        // next iteration from an already routed network.
        state.PauseTiming();
        LineFlowState lines = makeLineFlowState(0.0);
        // With 32 HUBs this is 960 kW of surplus against 640 kW of Sinker room, so at least 320 kW
        // finds no Sinker even without line losses or limits.
        std::vector<double> surplus(hubs, 30.0);
        SinkerPowerTable absorbed = noAbsorption();
        // Clearing here keeps the log from growing across iterations and leaves only the last
        // iteration's entries for the counter below.
        g_eventLog.clear();
        state.ResumeTiming();
        routeResidualToSinkers(surplus, absorbed, lines, 0.0, 0.5);
        benchmark::DoNotOptimize(surplus);
    }
    // Read after the loop, so it does not depend on how many iterations the library chose.
    state.counters["routes"] = static_cast<double>(g_eventLog.size());
}

BENCHMARK_CAPTURE(hopPathsBetweenAllPairs, mesh32, findHopPath, Topology::Mesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hopPathsBetweenAllPairs, uniformMesh32, findHopPath, Topology::UniformMesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(hopPathsBetweenAllPairs, ring32, findHopPath, Topology::Ring, 32)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(hopPathsOnOneGraph, mesh32, findHopPath, Topology::Mesh, 32)
    ->Unit(benchmark::kMillisecond);
// The ring has few lines, so building the graph weighs differently against the searches here than
// on the mesh.
BENCHMARK_CAPTURE(hopPathsOnOneGraph, ring32, findHopPath, Topology::Ring, 32)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(supplyRoutesToAllTargets, mesh32, findBestSupplyRoute, Topology::Mesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(supplyRoutesToAllTargets, uniformMesh32, findBestSupplyRoute,
                  Topology::UniformMesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(supplyRoutesToAllTargets, ring32, findBestSupplyRoute, Topology::Ring, 32)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(supplyRoutesOnOneGraph, mesh32, findBestSupplyRoute, Topology::Mesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(supplyRoutesOnOneGraph, ring32, findBestSupplyRoute, Topology::Ring, 32)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(sinkerRouteOfOnePass, mesh32, findSinkerRoute, Topology::Mesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sinkerRouteOfOnePass, uniformMesh32, findSinkerRoute, Topology::UniformMesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sinkerRouteOfOnePass, ring32, findSinkerRoute, Topology::Ring, 32)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(residualRoutingPhase, mesh32, Topology::Mesh, 32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(residualRoutingPhase, uniformMesh32, Topology::UniformMesh, 32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(residualRoutingPhase, ring32, Topology::Ring, 32)->Unit(benchmark::kMillisecond);

// The enumeration itself, on the largest mesh it finishes on in reasonable time, next to the
// searches on the same network.
BENCHMARK_CAPTURE(supplyRoutesToAllTargets, literalMesh8, literalFindBestSupplyRoute,
                  Topology::Mesh, 8)
    ->Unit(benchmark::kMillisecond);
// Same network and same 64 target and source pairs as the literal entry above, so the two times
// compare directly.
BENCHMARK_CAPTURE(supplyRoutesToAllTargets, mesh8, findBestSupplyRoute, Topology::Mesh, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sinkerRouteOfOnePass, literalMesh8, literalFindSinkerRoute, Topology::Mesh, 8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sinkerRouteOfOnePass, mesh8, findSinkerRoute, Topology::Mesh, 8)
    ->Unit(benchmark::kMillisecond);

} // namespace
