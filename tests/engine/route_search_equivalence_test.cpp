// The fast route searches against the literal depth-first enumeration on random networks of
// up to 8 HUBs. Lengths, efficiencies and prices come from small sets full of exact ties,
// near-ties inside and just outside the tie tolerances, and sums that round differently
// (0.1 + 0.2 against 0.3), so that the order-dependent tie rules decide many routes.

#include "engine/configuration_state.h"
#include "engine/inter_hub_routing.h"
#include "engine/line_availability.h"
#include "engine/line_flow_state.h"
#include "engine/literal_route_search.h"
#include "engine/recorded_results.h"
#include "engine/route_search.h"
#include "support/engine_fixture.h"
#include "support/previous_route_search.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

class RandomNetwork {
public:
    explicit RandomNetwork(std::uint64_t seed, bool refusedValues = false)
        : rng_(seed), refusedValues_(refusedValues) {}

    template <typename T> T pick(const std::vector<T>& values) {
        return values[rng_() % values.size()];
    }
    bool chance(unsigned percent) { return rng_() % 100 < percent; }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    // Installs a network into the configuration and returns its line state: 2 to 8 HUBs and
    // a random density, or a full mesh of `meshHubs` HUBs. `nearlyFullSinkers` lets Sinkers be
    // all but full, which the previous searches take exponential time for on large meshes.
    LineFlowState install(int meshHubs = 0, bool nearlyFullSinkers = true) {
        const int hubs = meshHubs > 0 ? meshHubs : 2 + below(7);
        usableMesh_ = meshHubs > 0;
        largeMesh_ = meshHubs > 8;
        g_hubs.assign(hubs, HubRecord{});
        g_externalProviders.assign(hubs, ExternalProviderRecord{});
        g_lines.clear();
        const unsigned density = meshHubs > 0 ? 100 : pick<unsigned>({35, 60, 100});
        for (int a = 0; a < hubs; ++a) {
            for (int b = a + 1; b < hubs; ++b) {
                if (chance(density)) {
                    g_lines.push_back(randomLine(a, b));
                }
            }
        }
        shuffleLines();
        for (int h = 0; h < hubs; ++h) {
            const int sinkers = below(3);
            for (int i = 0; i < sinkers; ++i) {
                ResourceRecord sinker;
                sinker.id = "S" + std::to_string(h) + "_" + std::to_string(i);
                sinker.power =
                    nearlyFullSinkers
                        ? pick<double>({0.0, 5e-9, 5.0, 20.0, 20.0 + 5e-10, 20.0 + 5e-9, 100.0})
                        : pick<double>({0.0, 5.0, 20.0, 100.0});
                sinker.linkCapacity = pick<double>({5.0, 20.0, 60.0, 1000.0});
                g_hubs[h].sinkers.push_back(sinker);
            }
        }
        g_mode = chance(30) ? 1 : 0;
        std::vector<int> mask(g_lines.size());
        for (int& bits : mask) {
            bits = pick<int>({0, 1, 2, 3, 3, 3});
        }
        LineFlowState state = makeLineFlowState(0.0, mask);
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            if (chance(25)) {
                bookLineFlow(state, l, chance(50) ? 1 : -1, pick<double>({1e-10, 2.0, 20.0}));
            }
        }
        return state;
    }

    std::vector<double> prices() {
        std::vector<double> price(g_hubs.size());
        for (double& p : price) {
            p = largeMesh_ ? pick<double>({0.1, 0.1 + 5e-11, 0.12, 0.2, 0.3})
                           : pick<double>({0.0, 0.1, 0.1 + 5e-11, 0.1 + 2e-10, 0.12, 0.2, 0.3});
        }
        return price;
    }

    std::vector<double> surpluses() {
        std::vector<double> surplus(g_hubs.size());
        for (double& s : surplus) {
            s = pick<double>({0.0, 5e-9, 1.0, 10.0, 10.0 + 5e-10, 100.0, 1000.0});
        }
        return surplus;
    }

    SinkerPowerTable absorbed(bool nearlyFullSinkers = true) {
        SinkerPowerTable table(g_hubs.size());
        for (std::size_t h = 0; h < g_hubs.size(); ++h) {
            for (std::size_t i = 0; i < g_hubs[h].sinkers.size(); ++i) {
                table[h].push_back(nearlyFullSinkers
                                       ? pick<double>({0.0, 0.0, 3.0, 5.0, 5.0 + 5e-10, 5.0 + 5e-9})
                                       : pick<double>({0.0, 0.0, 3.0, 5.0}));
            }
        }
        return table;
    }

private:
    // On a mesh most directions carry power. Large meshes keep fewer exact ties: the previous
    // searches they are checked against take exponential time where ties are everywhere.
    LineRecord randomLine(int a, int b) {
        LineRecord line;
        line.hubA = chance(50) ? a : b;
        line.hubB = line.hubA == a ? b : a;
        const std::vector<double> capacities =
            usableMesh_ ? std::vector<double>{0.0, 5.0, 50.0, 1000.0, 1000.0, 1000.0}
                        : std::vector<double>{0.0, 1e-10, 5.0, 50.0, 1000.0, 1000.0};
        const std::vector<double> efficiencies =
            usableMesh_ ? std::vector<double>{1.0, 0.99, 0.98, 0.97, 0.95, 0.93, 0.9}
                        : std::vector<double>{1.0, 1.0, 0.98, 0.95, 0.9, 0.5, 1e-13};
        line.capacityAB = pick(capacities);
        line.capacityBA = pick(capacities);
        line.efficiencyAB = pick(efficiencies);
        line.efficiencyBA = pick(efficiencies);
        line.length =
            largeMesh_
                ? pick<double>({1.0, 2.0, 3.0, 4.5, 5.0, 7.0, 10.0, 10.0 + 5e-10, 12.0, 20.0})
                : pick<double>({0.0, 0.1, 0.2, 0.3, 1.0, 2.0, 3.0, 10.0, 10.0 + 5e-10, 10.0 + 2e-9,
                                1e-10, 5e-11});
        if (refusedValues_ && chance(20)) {
            line.length = pick<double>({std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN(), -1.0});
        }
        line.singleDirection = chance(60);
        return line;
    }

    void shuffleLines() {
        for (std::size_t i = g_lines.size(); i > 1; --i) {
            std::swap(g_lines[i - 1], g_lines[rng_() % i]);
        }
    }

    std::mt19937_64 rng_;
    bool refusedValues_;
    bool usableMesh_ = false;
    bool largeMesh_ = false;
};

using RouteSearchEquivalenceTest = EngineFixture;

constexpr int kNetworks = 600;
// Sinker searches are cheap, and ties of delivered power need many networks to come up.
constexpr int kSinkerNetworks = 2500;

TEST_F(RouteSearchEquivalenceTest, HopPathsMatchTheEnumeration) {
    int found = 0;
    for (int n = 0; n < kNetworks; ++n) {
        RandomNetwork network(1000 + n);
        const LineFlowState state = network.install();
        const int hubs = static_cast<int>(g_hubs.size());
        for (int from = 0; from < hubs; ++from) {
            for (int to = 0; to < hubs; ++to) {
                std::vector<OrxHop> fast;
                std::vector<OrxHop> literal;
                const bool fastFound = findHopPath(state, from, to, fast);
                ASSERT_EQ(fastFound, literalFindHopPath(state, from, to, literal))
                    << "network " << n << " from " << from << " to " << to;
                ASSERT_EQ(fast, literal) << "network " << n << " from " << from << " to " << to;
                found += fastFound ? 1 : 0;
            }
        }
    }
    EXPECT_GT(found, 1000);
}

// Every source is asked in turn with one shared record, as the run does, so the drift of the
// tolerant tie rule over a sequence of candidates is covered as well; the sources come in a
// shuffled order half of the time, so that the lower source index also decides ties.
TEST_F(RouteSearchEquivalenceTest, SupplyRoutesMatchTheEnumeration) {
    int multiHop = 0;
    for (int n = 0; n < kNetworks; ++n) {
        RandomNetwork network(5000 + n);
        const LineFlowState state = network.install();
        const std::vector<double> price = network.prices();
        const std::vector<double> surplus = network.surpluses();
        const int hubs = static_cast<int>(g_hubs.size());
        std::vector<int> sources(hubs);
        for (int s = 0; s < hubs; ++s) {
            sources[s] = s;
        }
        if (network.chance(50)) {
            for (int i = hubs; i > 1; --i) {
                std::swap(sources[i - 1], sources[network.below(i)]);
            }
        }
        for (int target = 0; target < hubs; ++target) {
            SupplyRoute fast;
            SupplyRoute literal;
            for (int source : sources) {
                if (surplus[source] <= 1e-9) {
                    continue;
                }
                findBestSupplyRoute(state, target, price, source, fast);
                literalFindBestSupplyRoute(state, target, price, source, literal);
                ASSERT_EQ(fast, literal)
                    << "network " << n << " target " << target << " source " << source;
            }
            multiHop += fast.path.size() > 1 ? 1 : 0;
        }
    }
    EXPECT_GT(multiHop, 100);
}

TEST_F(RouteSearchEquivalenceTest, SinkerRoutesMatchTheEnumeration) {
    int multiHop = 0;
    for (int n = 0; n < kSinkerNetworks; ++n) {
        RandomNetwork network(9000 + n);
        const LineFlowState state = network.install();
        const std::vector<double> surplus = network.surpluses();
        const SinkerPowerTable absorbed = network.absorbed();
        SinkerRoute fast;
        SinkerRoute literal;
        for (int origin = 0; origin < static_cast<int>(g_hubs.size()); ++origin) {
            if (surplus[origin] <= 1e-8) {
                continue;
            }
            findSinkerRoute(state, origin, 0.0, absorbed, surplus[origin], fast);
            literalFindSinkerRoute(state, origin, 0.0, absorbed, surplus[origin], literal);
            ASSERT_EQ(fast, literal) << "network " << n << " origin " << origin;
        }
        multiHop += fast.lines.size() > 1 ? 1 : 0;
    }
    EXPECT_GT(multiHop, 20);
}

// Lengths that the rule check refuses (infinite, NaN, negative) void the orderings the fast
// searches rely on; they must then fall back to choosing exactly as the enumeration does.
TEST_F(RouteSearchEquivalenceTest, RefusedLengthsStillChooseLikeTheEnumeration) {
    for (int n = 0; n < 200; ++n) {
        RandomNetwork network(20000 + n, true);
        const LineFlowState state = network.install();
        const std::vector<double> price = network.prices();
        const std::vector<double> surplus = network.surpluses();
        const SinkerPowerTable absorbed = network.absorbed();
        const int hubs = static_cast<int>(g_hubs.size());
        SinkerRoute fastSinker;
        SinkerRoute literalSinker;
        for (int a = 0; a < hubs; ++a) {
            SupplyRoute fastSupply;
            SupplyRoute literalSupply;
            for (int b = 0; b < hubs; ++b) {
                std::vector<OrxHop> fast;
                std::vector<OrxHop> literal;
                findHopPath(state, a, b, fast);
                literalFindHopPath(state, a, b, literal);
                ASSERT_EQ(fast, literal) << "network " << n << " from " << a << " to " << b;
                findBestSupplyRoute(state, a, price, b, fastSupply);
                literalFindBestSupplyRoute(state, a, price, b, literalSupply);
                // NaN distances compare unequal to themselves; compare the chosen routes.
                ASSERT_EQ(fastSupply.found, literalSupply.found) << "network " << n;
                ASSERT_EQ(fastSupply.source, literalSupply.source) << "network " << n;
                ASSERT_EQ(fastSupply.path, literalSupply.path) << "network " << n;
            }
            findSinkerRoute(state, a, 0.0, absorbed, surplus[a], fastSinker);
            literalFindSinkerRoute(state, a, 0.0, absorbed, surplus[a], literalSinker);
            ASSERT_EQ(fastSinker.found, literalSinker.found) << "network " << n;
            ASSERT_EQ(fastSinker.hub, literalSinker.hub) << "network " << n;
            ASSERT_EQ(fastSinker.sinker, literalSinker.sinker) << "network " << n;
            ASSERT_EQ(fastSinker.lines, literalSinker.lines) << "network " << n;
        }
    }
}

// Supply routes to every target over every source with surplus (one shared record), and the
// Sinker routes of every origin, against reference searches of the same network.
template <typename ReferenceSupply, typename ReferenceSinker>
void expectReferenceRoutes(RandomNetwork& network, const LineFlowState& state, int n,
                           ReferenceSupply referenceSupply, ReferenceSinker referenceSinker) {
    const int hubs = static_cast<int>(g_hubs.size());
    const std::vector<double> price = network.prices();
    const std::vector<double> surplus = network.surpluses();
    const SinkerPowerTable absorbed = network.absorbed(false);
    const RouteGraph transfer(state, RoutePurpose::Transfer);
    SinkerRoute fastSinker;
    SinkerRoute referenceSinkerRoute;
    for (int a = 0; a < hubs; ++a) {
        SupplyRoute fastSupply;
        SupplyRoute referenceSupplyRoute;
        for (int b = 0; b < hubs; ++b) {
            if (surplus[b] > 1e-9) {
                findBestSupplyRoute(transfer, a, price, b, fastSupply);
                referenceSupply(a, price, b, referenceSupplyRoute);
                ASSERT_EQ(fastSupply, referenceSupplyRoute) << "network " << n << " target " << a;
            }
        }
        if (surplus[a] > 1e-8) {
            findSinkerRoute(state, a, 0.0, absorbed, surplus[a], fastSinker);
            referenceSinker(a, absorbed, surplus[a], referenceSinkerRoute);
            ASSERT_EQ(fastSinker, referenceSinkerRoute) << "network " << n << " origin " << a;
        }
    }
}

// Full meshes, where the searches leave the labels of the path out and reuse the graph's.
TEST_F(RouteSearchEquivalenceTest, FullMeshesUpToEightHubsMatchTheEnumeration) {
    for (int n = 0; n < 24; ++n) {
        RandomNetwork network(30000 + n);
        const LineFlowState state = network.install(4 + n % 5);
        const RouteGraph transfer(state, RoutePurpose::Transfer);
        const int hubs = static_cast<int>(g_hubs.size());
        for (int a = 0; a < hubs; ++a) {
            for (int b = 0; b < hubs; ++b) {
                std::vector<OrxHop> fast;
                std::vector<OrxHop> literal;
                findHopPath(transfer, a, b, fast);
                literalFindHopPath(state, a, b, literal);
                ASSERT_EQ(fast, literal) << "network " << n << " from " << a << " to " << b;
            }
        }
        expectReferenceRoutes(
            network, state, n,
            [&](int target, const std::vector<double>& price, int source, SupplyRoute& best) {
                literalFindBestSupplyRoute(state, target, price, source, best);
            },
            [&](int origin, const SinkerPowerTable& absorbed, double surplus, SinkerRoute& best) {
                literalFindSinkerRoute(state, origin, 0.0, absorbed, surplus, best);
            });
    }
}

// Meshes the enumeration cannot finish: against the searches as they were before they reused
// graphs and labels and left the path's labels out on dense graphs.
TEST_F(RouteSearchEquivalenceTest, FullMeshesOfSixteenAndThirtyTwoHubsMatchThePreviousSearches) {
    for (int n = 0; n < 8; ++n) {
        RandomNetwork network(40000 + n);
        const LineFlowState state = network.install(n % 2 == 0 ? 16 : 32, false);
        const previous_route_search::PreviousGraph transfer(state, RoutePurpose::Transfer);
        const previous_route_search::PreviousGraph sinker(state, RoutePurpose::Sinker);
        expectReferenceRoutes(
            network, state, n,
            [&](int target, const std::vector<double>& price, int source, SupplyRoute& best) {
                previous_route_search::findBestSupplyRoute(transfer, target, price, source, best);
            },
            [&](int origin, const SinkerPowerTable& absorbed, double surplus, SinkerRoute& best) {
                previous_route_search::findSinkerRoute(sinker, origin, 0.0, absorbed, surplus,
                                                       best);
            });
    }
}

// The same steps, in the same order and with the same residuals, in two graphs.
void expectSameSteps(const RouteGraph& kept, const RouteGraph& built, int n) {
    ASSERT_EQ(kept.hubs(), built.hubs());
    ASSERT_EQ(kept.steps(), built.steps()) << "network " << n;
    for (int h = 0; h < built.hubs(); ++h) {
        const auto keptSteps = kept.stepsFrom(h);
        const auto builtSteps = built.stepsFrom(h);
        ASSERT_EQ(keptSteps.size(), builtSteps.size()) << "network " << n;
        for (std::size_t i = 0; i < keptSteps.size(); ++i) {
            EXPECT_EQ(keptSteps[i].line, builtSteps[i].line);
            EXPECT_EQ(keptSteps[i].residual, builtSteps[i].residual);
        }
        ASSERT_EQ(kept.stepsInto(h).size(), built.stepsInto(h).size());
        for (std::size_t i = 0; i < kept.stepsInto(h).size(); ++i) {
            EXPECT_EQ(kept.step(kept.stepsInto(h)[i]).line, built.step(built.stepsInto(h)[i]).line);
        }
    }
}

// The bounds a graph takes when it is built (a refreshed graph keeps the older, weaker ones).
void expectSameBounds(const RouteGraph& rebuilt, const RouteGraph& built, int n) {
    for (int h = 0; h < built.hubs(); ++h) {
        EXPECT_EQ(rebuilt.bestStepEfficiency(h), built.bestStepEfficiency(h)) << "network " << n;
        EXPECT_EQ(rebuilt.shortestStep(h), built.shortestStep(h)) << "network " << n;
    }
    EXPECT_EQ(rebuilt.efficienciesAtMostOne(), built.efficienciesAtMostOne());
    EXPECT_EQ(rebuilt.lengthsNonNegative(), built.lengthsNonNegative());
    EXPECT_EQ(rebuilt.smallestEfficiency(), built.smallestEfficiency());
}

// A graph kept across bookings offers exactly the steps, in the same order and with the same
// residuals, as one built after them, and its searches choose the same routes; built again in
// its room for another line state, it is the graph built for that state.
TEST_F(RouteSearchEquivalenceTest, AGraphRefreshedAfterBookingsIsTheGraphBuiltAfterThem) {
    for (int n = 0; n < 150; ++n) {
        RandomNetwork network(50000 + n);
        LineFlowState state = network.install(n % 3 == 0 ? 12 : 0);
        const int hubs = static_cast<int>(g_hubs.size());
        const std::vector<double> price = network.prices();
        const std::vector<double> surplus = network.surpluses();
        const SinkerPowerTable absorbed = network.absorbed(false);
        for (RoutePurpose purpose : {RoutePurpose::Transfer, RoutePurpose::Sinker}) {
            RouteGraph kept(state, purpose);
            LineFlowState booked = state;
            for (int k = 0; k < 6 && !g_lines.empty(); ++k) {
                const auto line =
                    static_cast<std::size_t>(network.below(static_cast<int>(g_lines.size())));
                bookLineFlow(booked, line, network.chance(50) ? 1 : -1,
                             network.pick<double>({1e-10, 2.0, 20.0, 1000.0}));
                ASSERT_NE(kept.refreshLine(booked, line), RouteGraph::Refresh::Opened);
            }
            const RouteGraph built(booked, purpose);
            expectSameSteps(kept, built, n);
            if (purpose == RoutePurpose::Sinker) {
                // Built again for fewer open steps, then for more.
                kept.rebuild(booked);
                expectSameSteps(kept, built, n);
                expectSameBounds(kept, built, n);
                kept.rebuild(state);
                const RouteGraph fresh(state, purpose);
                expectSameSteps(kept, fresh, n);
                expectSameBounds(kept, fresh, n);
                for (int origin = 0; origin < hubs; ++origin) {
                    SinkerRoute fromKept;
                    SinkerRoute fromFresh;
                    findSinkerRoute(kept, origin, 0.0, absorbed, surplus[origin], fromKept);
                    findSinkerRoute(fresh, origin, 0.0, absorbed, surplus[origin], fromFresh);
                    ASSERT_EQ(fromKept, fromFresh) << "network " << n;
                }
            }
            if (purpose == RoutePurpose::Transfer) {
                for (int target = 0; target < hubs; ++target) {
                    SupplyRoute fromKept;
                    SupplyRoute fromBuilt;
                    for (int source = 0; source < hubs; ++source) {
                        findBestSupplyRoute(kept, target, price, source, fromKept);
                        findBestSupplyRoute(built, target, price, source, fromBuilt);
                        ASSERT_EQ(fromKept, fromBuilt) << "network " << n;
                    }
                }
            }
        }
    }
}

// The residual phase keeps one graph and one view of the rooms from pass to pass; its routes
// are those of searching every origin anew with the enumeration in every pass. Every other
// network takes a graph kept from the network before, built again in its room.
TEST_F(RouteSearchEquivalenceTest, ResidualPhaseRoutesAsTheEnumerationDoesPassByPass) {
    int passes = 0;
    std::unique_ptr<RouteGraph> kept;
    for (int n = 0; n < 300; ++n) {
        RandomNetwork network(60000 + n);
        const LineFlowState initial = network.install(n % 4 == 0 ? 6 : 0);
        std::vector<double> surplus = network.surpluses();
        SinkerPowerTable absorbed = network.absorbed();
        resetRecordedResultsForRun(g_configuration);

        std::vector<double> expectedSurplus = surplus;
        SinkerPowerTable expectedAbsorbed = absorbed;
        LineFlowState expectedLines = initial;
        for (int pass = 0; pass < 1000; ++pass) {
            SinkerRoute best;
            for (int h = 0; h < static_cast<int>(g_hubs.size()); ++h) {
                if (expectedSurplus[h] > 1e-8) {
                    literalFindSinkerRoute(expectedLines, h, 0.0, expectedAbsorbed,
                                           expectedSurplus[h], best);
                }
            }
            if (!best.found) {
                break;
            }
            ++passes;
            double product = 1.0;
            for (std::size_t k = 0; k < best.lines.size(); ++k) {
                const auto line = static_cast<std::size_t>(best.lines[k]);
                bookLineFlow(expectedLines, line, best.directions[k], best.sourceAmount * product);
                product *= lineEfficiency(g_lines[line], best.directions[k]);
            }
            expectedSurplus[best.origin] =
                std::max(expectedSurplus[best.origin] - best.sourceAmount, 0.0);
            expectedAbsorbed[best.hub][best.sinker] += best.efficiency * best.sourceAmount;
        }

        LineFlowState lines = initial;
        if (n % 2 == 0) {
            routeResidualToSinkers(surplus, absorbed, lines, 0.0, 1.0);
        } else {
            routeResidualToSinkers(
                surplus, absorbed, lines, 0.0, 1.0, [](int, int, double) {}, kept);
        }
        ASSERT_EQ(surplus, expectedSurplus) << "network " << n;
        ASSERT_EQ(absorbed, expectedAbsorbed) << "network " << n;
        for (std::size_t l = 0; l < g_lines.size(); ++l) {
            ASSERT_EQ(lines.lines[l].sentAB, expectedLines.lines[l].sentAB) << "network " << n;
            ASSERT_EQ(lines.lines[l].sentBA, expectedLines.lines[l].sentBA) << "network " << n;
        }
    }
    EXPECT_GT(passes, 300);
}

} // namespace
