/*
 * Checks how acquisition cost spreads over HUBs joined by lossy lines, first on networks written
 * out as literals and then on a recorded run. Two solvers take the same arguments: both must give
 * the hand-calculated results, and on random networks the per-source solver is the reference for
 * the other. The later tests fill the g_ records in a fixture, change a few of them, call
 * computeAcquisitionValuation() and read the outcome from g_acquisitionValuationSeries and
 * notices. The records therefore have to be complete before the call, because the function takes
 * no arguments.
 */
#include "results/acquisition_valuation.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/series_registry.h"
#include "support/economics_records.h"
#include "support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

// Compared character by character with the recorded notice, so rewording the message means
// changing it here too.
const char* const kFailure = "HUB acquisition valuation failed: singular or invalid flow network.";

// Result of one solve. The vectors hold one value per HUB and are read only after ok has been
// checked.
struct Solved {
    bool ok = false;
    Values inflow, cost, highest;
};

// Returns the three output arguments as one value. It must keep the same signature as
// solvePerSource, because a braced list such as {solveFast, solvePerSource} needs a single
// function pointer type.
Solved solveFast(int hubs, const std::vector<AcquisitionSource>& sources, const Values& prices,
                 const std::vector<AcquisitionEdge>& edges) {
    Solved s;
    s.ok = solveAcquisitionShares(hubs, sources, prices, edges, s.inflow, s.cost, s.highest);
    return s;
}

// Same wrapper around the solver that the random test treats as the reference.
Solved solvePerSource(int hubs, const std::vector<AcquisitionSource>& sources, const Values& prices,
                      const std::vector<AcquisitionEdge>& edges) {
    Solved s;
    s.ok =
        solveAcquisitionSharesPerSource(hubs, sources, prices, edges, s.inflow, s.cost, s.highest);
    return s;
}

TEST(SolveAcquisitionShares, LossyLineChargesTheLossesToTheReceivingHub) {
    // 10 kWh at 0.10 EUR/kWh enter HUB1 and all of it is sent over a line of 0.8 to HUB2.
    for (auto solve : {solveFast, solvePerSource}) {
        // A source is {HUB, kWh} and takes its price from the same position in the price list. An
        // edge is {from, to, kWh sent, efficiency}, so 10 kWh sent at 0.8 arrive as 8.
        const Solved s = solve(2, {{0, 10.0}}, {0.1}, {{0, 1, 10.0, 0.8}});
        ASSERT_TRUE(s.ok);
        EXPECT_NEAR(s.inflow[0], 10.0, 1e-12);
        EXPECT_NEAR(s.inflow[1], 8.0, 1e-12);
        // Cost covers the gross inflow of a HUB: HUB1 still shows 1 EUR although it passes on
        // everything it got.
        EXPECT_NEAR(s.cost[0], 1.0, 1e-12);
        // The full 1 EUR travels with the 8 kWh that arrive, which makes them cost 0.125 EUR/kWh
        // instead of 0.1.
        EXPECT_NEAR(s.cost[1], 1.0, 1e-12);
        // Exact comparison works because this is one of the input prices, picked and not
        // calculated. Losses do not raise it.
        EXPECT_EQ(s.highest, (Values{0.1, 0.1}));
    }
}

TEST(SolveAcquisitionShares, HighestTariffCountsOnlySharesAboveTheActivityFloor) {
    // The 0.5 EUR/kWh source holds a share of about 1e-14 of the HUB's inflow.
    for (auto solve : {solveFast, solvePerSource}) {
        const Solved s = solve(1, {{0, 1e-13}, {0, 10.0}, {0, 2.0}}, {0.5, 0.1, 0.2}, {});
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.highest, (Values{0.2}));
        // 10 kWh at 0.1 plus 2 kWh at 0.2 give 1.4 EUR. The tiny source would add 5e-14 EUR, well
        // inside the tolerance, so this line does not tell whether it was counted.
        EXPECT_NEAR(s.cost[0], 1.4, 1e-12);
    }
}

TEST(SolveAcquisitionShares, RefusesInvalidNetworks) {
    struct Case {
        const char* what;
        int hubs;
        std::vector<AcquisitionSource> sources;
        Values prices;
        std::vector<AcquisitionEdge> edges;
    };
    // Infinity passes a plain check for negative values, and NaN compares false with everything,
    // so range checks must be written to catch both.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In the lossless circulation each HUB's 10 kWh come entirely from the other, so the equations
    // say no more than that the two costs are equal and have no unique solution. In the lossy one
    // each HUB takes in 1 + 8 = 9 kWh but sends 10.
    const Case cases[] = {
        {"no HUB", 0, {}, {}, {}},
        {"prices and sources differ", 2, {{0, 1.0}}, {}, {}},
        {"source below HUB 0", 2, {{-1, 1.0}}, {0.1}, {}},
        {"source past the last HUB", 2, {{2, 1.0}}, {0.1}, {}},
        {"negative source energy", 2, {{0, -1.0}}, {0.1}, {}},
        {"infinite source energy", 2, {{0, inf}}, {0.1}, {}},
        {"negative price", 2, {{0, 1.0}}, {-0.1}, {}},
        {"undefined price", 2, {{0, 1.0}}, {nan}, {}},
        {"edge from below HUB 0", 2, {}, {}, {{-1, 1, 1.0, 1.0}}},
        {"edge to below HUB 0", 2, {}, {}, {{0, -1, 1.0, 1.0}}},
        {"edge past the last HUB", 2, {}, {}, {{0, 2, 1.0, 1.0}}},
        {"negative edge energy", 2, {}, {}, {{0, 1, -1.0, 1.0}}},
        {"undefined edge energy", 2, {}, {}, {{0, 1, nan, 1.0}}},
        {"efficiency 0", 2, {}, {}, {{0, 1, 1.0, 0.0}}},
        {"efficiency above 1", 2, {}, {}, {{0, 1, 1.0, 1.1}}},
        {"undefined efficiency", 2, {}, {}, {{0, 1, 1.0, nan}}},
        {"lossless circulation without source", 2, {}, {}, {{0, 1, 10.0, 1.0}, {1, 0, 10.0, 1.0}}},
        // Each HUB is credited with more than reaches it: the shares come out negative.
        {"lossy circulation",
         2,
         {{0, 1.0}, {1, 1.0}},
         {0.1, 0.2},
         {{0, 1, 10.0, 0.8}, {1, 0, 10.0, 0.8}}},
    };
    // Both solvers must refuse the same inputs. The output vectors are not examined after a
    // refusal.
    for (const Case& c : cases) {
        EXPECT_FALSE(solveFast(c.hubs, c.sources, c.prices, c.edges).ok) << c.what;
        EXPECT_FALSE(solvePerSource(c.hubs, c.sources, c.prices, c.edges).ok) << c.what;
    }
}

// A random flow network of up to 32 HUBs: sources at random HUBs, lines between random pairs,
// now and then a source-free lossless circulation that makes the system singular.
struct RandomNetwork {
    int hubs = 0;
    std::vector<AcquisitionSource> sources;
    // Runs parallel to sources: prices[i] belongs to sources[i], and a difference in length is
    // refused by the solvers.
    Values prices;
    std::vector<AcquisitionEdge> edges;
};

// Takes the generator by reference, so successive calls continue one stream. Adding, removing or
// reordering a draw changes this network and those after it.
RandomNetwork randomNetwork(std::mt19937_64& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RandomNetwork network;
    network.hubs = 1 + static_cast<int>(random() % 32);
    // Both bounds are inclusive, hence hubs - 1.
    std::uniform_int_distribution<int> hub(0, network.hubs - 1);
    const int sources = static_cast<int>(random() % 40);
    for (int s = 0; s < sources; ++s) {
        // Now and then a residue whose share straddles the activity floor.
        const double energy = random() % 10 == 0 ? 1e-11 * unit(random) : 50.0 * unit(random);
        network.sources.push_back({hub(random), energy});
        network.prices.push_back(0.05 + 0.4 * unit(random));
    }
    // Gives 0 to 2 * hubs attempts. The energies drawn below are not balanced against what reaches
    // the sending HUB, so a network can be refused even without the planted circulation.
    const int edges = static_cast<int>(random() % (2 * network.hubs + 1));
    for (int e = 0; e < edges; ++e) {
        const int from = hub(random);
        const int to = hub(random);
        // A line from a HUB to itself is dropped, so fewer edges than drawn may result, and none
        // with a single HUB.
        if (from != to) {
            // Braced lists are evaluated from left to right, so the energy is drawn before the
            // efficiency, which lies between 0.8 and 1.
            network.edges.push_back({from, to, 40.0 * unit(random), 0.8 + 0.2 * unit(random)});
        }
    }
    // Cuts HUBs 0 and 1 off from sources and from the other HUBs, then lets them feed only each
    // other. Leaving one source or line to them could make the system solvable again.
    if (random() % 8 == 0 && network.hubs >= 2) {
        network.sources.erase(std::remove_if(network.sources.begin(), network.sources.end(),
                                             [](const AcquisitionSource& s) { return s.hub < 2; }),
                              network.sources.end());
        // Restores equal lengths after the erase. This trims from the end, so the remaining prices
        // may move to other sources, which does not matter for random prices.
        network.prices.resize(network.sources.size());
        network.edges.erase(
            std::remove_if(network.edges.begin(), network.edges.end(),
                           [](const AcquisitionEdge& e) { return e.from < 2 || e.to < 2; }),
            network.edges.end());
        network.edges.push_back({0, 1, 10.0, 1.0});
        network.edges.push_back({1, 0, 10.0, 1.0});
    }
    return network;
}

TEST(SolveAcquisitionShares, MatchesThePerSourceSolveOnRandomNetworks) {
    // A fixed seed repeats the same trials from run to run. The standard does not prescribe the
    // algorithms of the distributions, so another standard library may produce other networks.
    std::mt19937_64 random(20240611);
    int solved = 0;
    int singular = 0;
    for (int trial = 0; trial < 2000; ++trial) {
        const RandomNetwork n = randomNetwork(random);
        const Solved fast = solveFast(n.hubs, n.sources, n.prices, n.edges);
        const Solved reference = solvePerSource(n.hubs, n.sources, n.prices, n.edges);
        // Agreement on refusal counts as much as agreement on numbers; the vectors are compared
        // only when both succeeded.
        ASSERT_EQ(fast.ok, reference.ok) << "trial " << trial;
        if (!fast.ok) {
            // Counts each refused trial, whatever the reason for the refusal.
            ++singular;
            continue;
        }
        ++solved;
        // Inflow and highest tariff get no tolerance, unlike cost. A change to one solver that
        // alters the rounding of inflow, or moves a share across the activity floor, fails here.
        ASSERT_EQ(fast.inflow, reference.inflow);
        ASSERT_EQ(fast.highest, reference.highest) << "trial " << trial;
        // Relative to the HUB's cost, or to what its inflow would cost at the dearest price
        // where rounding residue of shares that are 0 leaves the cost itself at nothing.
        const double dearest =
            n.prices.empty() ? 0.0 : *std::max_element(n.prices.begin(), n.prices.end());
        for (int k = 0; k < n.hubs; ++k) {
            const auto h = static_cast<std::size_t>(k);
            const double scale =
                std::max(std::fabs(reference.cost[h]), reference.inflow[h] * dearest);
            // With a scale of 0 the two costs must be equal, and "less or equal" lets 0 against 0
            // pass.
            EXPECT_LE(std::fabs(fast.cost[h] - reference.cost[h]), 1e-9 * scale)
                << "trial " << trial << " HUB " << k;
        }
    }
    // Guards against an empty comparison: if the generator drifted towards networks of one kind,
    // the loop could pass having tested almost nothing of the other.
    EXPECT_GT(solved, 1000);
    EXPECT_GT(singular, 50);
}

// Two HUBs over two 1 h intervals joined by a line of 0.8. First HUB1's 0.10 EUR/kWh Provider
// delivers 10 kWh, all sent to HUB2; then HUB1 also buys 10 kWh at 0.30 EUR/kWh and sends
// nothing.
class AcquisitionValuationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hubs.assign(2, HubRecord{});
        g_externalProviders.assign(2, ExternalProviderRecord{});
        g_externalProviders[0].enabled = true;
        g_lines = {makeLine(0, 1, 1.0, 0.8, 0.8)};
        g_timeStep = 1.0;
        g_duration = 2.0;
        g_hubs[0].providers = {makeResource("P1", 0.1)};
        g_hubs[1].consumers = {makeResource("C2")};
        // Tests address these traces by position: [0] is P1 and [2] is C2. Intervals last 1 h, so
        // kW and kWh have the same numbers, and C2's 8 is what remains of the 10 sent at 0.8.
        g_entityTraces = {
            makeTrace("P1", 0, EntityKinds::Provider, {10, 10}, 0.1),
            makeTrace("HUB1_External", 0, EntityKinds::ExternalProvider, {0, 10}, 0.3),
            makeTrace("C2", 1, EntityKinds::Consumer, {8, 0}, 0.5),
        };
        g_intervals = {makeInterval(0.0, {0, 8}, {0, 0}, {10}, {0}),
                       makeInterval(1.0, {0, 0}, {0, 0}, {0}, {0})};
        g_resultsValid = true;
    }
};

TEST_F(AcquisitionValuationTest, FourSeriesPerHubOverALossyLine) {
    ASSERT_TRUE(computeAcquisitionValuation());
    const std::vector<std::string> titles = {
        "Weighted average acquisition cost [EUR/kWh]",
        "Highest active supply tariff - NOT true marginal cost [EUR/kWh]",
        "Change in highest active tariff [EUR/kWh per interval]",
        "Cumulative gross acquisition cost [EUR]",
    };
    std::vector<std::string> labels;
    for (const char* hub : {"HUB1 | ", "HUB2 | "}) {
        for (const std::string& title : titles) {
            labels.push_back(hub + title);
        }
    }
    // Fixes the order as well: HUB by HUB with four titles each, so indices 0 to 3 are HUB1 and 4
    // to 7 are HUB2.
    EXPECT_EQ(seriesLabels(g_acquisitionValuationSeries), labels);
    const auto& c = g_acquisitionValuationSeries;
    // In the second interval 10 kWh at 0.1 and 10 at 0.3 cost 4 EUR over 20 kWh, which is 0.2.
    expectSeries(c, labels[0], {0.1, 0.2});
    expectSeries(c, labels[1], {0.1, 0.3});
    // The first interval has no predecessor and shows 0; then 0.3 - 0.1 = 0.2.
    expectSeries(c, labels[2], {0.0, 0.2});
    expectSeries(c, labels[3], {1.0, 5.0});
    // 1 EUR over 8 kWh is 0.125. Without inflow in the second interval the average is 0, not NaN.
    expectSeries(c, labels[4], {0.125, 0.0});
    expectSeries(c, labels[5], {0.1, 0.0});
    expectSeries(c, labels[6], {0.0, -0.1});
    expectSeries(c, labels[7], {1.0, 1.0});
    EXPECT_EQ(c[4].hub, 1);
    EXPECT_TRUE(notices.empty());
}

TEST_F(AcquisitionValuationTest, DischargingBatteryIsPricedAtItsSalesRevenue) {
    // B1 discharges 5 kWh for 1 EUR in the first interval; B2 charges and is no source.
    g_hubs[0].bStorage = {makeResource("B1"), makeResource("B2")};
    g_entityTraces.push_back(makeTrace("B1", 0, EntityKinds::BStorage, {5, 0}, 0.9));
    g_entityTraces.push_back(makeTrace("B2", 0, EntityKinds::BStorage, {-5, -5}, 0.9));
    // Indexed by HUB, battery and interval. B1's price is 1 EUR / 5 kWh = 0.2, so the 0.9 in its
    // trace must not show up in the results.
    g_batteryDischargeRevenue = {{{1.0, 0.0}, {0.0, 0.0}}, {}};
    g_batteryDischargedEnergy = {{{5.0, 0.0}, {0.0, 0.0}}, {}};
    g_intervals[0].sentAB = {0};
    ASSERT_TRUE(computeAcquisitionValuation());
    // HUB1: 10 kWh at 0.1 and 5 kWh at 0.2 cost 2 EUR.
    expectSeries(g_acquisitionValuationSeries, "HUB1 | Weighted average acquisition cost [EUR/kWh]",
                 {2.0 / 15.0, 0.2});
    expectSeries(g_acquisitionValuationSeries,
                 "HUB1 | Highest active supply tariff - NOT true marginal cost [EUR/kWh]",
                 {0.2, 0.3});
}

TEST_F(AcquisitionValuationTest, SourceFreeLosslessCirculationFails) {
    // Without loss and without a source in the first interval, the 10 kWh sent each way circulate
    // on their own. The second interval could be solved, yet one failing interval fails the whole
    // valuation.
    g_lines = {makeLine(0, 1, 1.0, 1.0, 1.0)};
    g_entityTraces[0].power = {0, 10};
    g_intervals[0].sentAB = {10};
    g_intervals[0].sentBA = {10};
    // Planted to show that a failed solve empties the catalogue, whereas a refusal for missing
    // results leaves it alone.
    g_acquisitionValuationSeries = {makeTrace("earlier", 0, 8, {1})};
    EXPECT_FALSE(computeAcquisitionValuation());
    EXPECT_TRUE(g_acquisitionValuationSeries.empty());
    EXPECT_EQ(notices, (std::vector<std::string>{kFailure}));
}

TEST_F(AcquisitionValuationTest, CurtailmentResidueIsNoFlow) {
    // A circulation and a source of a few 1e-13 kWh would make the system singular if counted.
    g_lines = {makeLine(0, 1, 1.0, 1.0, 1.0)};
    g_entityTraces[0].power = {0, 10};
    // Takes the place of C2's trace, so HUB2 now has a source, though one too small to count.
    g_entityTraces[2] = makeTrace("P2", 1, EntityKinds::Provider, {4e-13, 0}, 0.2);
    g_intervals[0].sentAB = {3e-13};
    g_intervals[0].sentBA = {3e-13};
    ASSERT_TRUE(computeAcquisitionValuation());
    // HUB2 counts as having no inflow, so its average is 0 and not P2's 0.2.
    expectSeries(g_acquisitionValuationSeries, "HUB2 | Weighted average acquisition cost [EUR/kWh]",
                 {0.0, 0.0});
    EXPECT_TRUE(notices.empty());
}

TEST_F(AcquisitionValuationTest, WithoutResultsTheSeriesStay) {
    g_acquisitionValuationSeries = {makeTrace("earlier", 0, 8, {1})};
    // Validity must be tested before the old series are cleared, otherwise the planted one would
    // be lost.
    g_resultsValid = false;
    EXPECT_FALSE(computeAcquisitionValuation());
    EXPECT_EQ(g_acquisitionValuationSeries.size(), 1u);
    EXPECT_EQ(notices, (std::vector<std::string>{
                           "Run a completed simulation before requesting HUB economics graphs."}));
}

} // namespace
