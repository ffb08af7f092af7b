/*
 * Traces supplied energy to the sinks that took it in two ways and requires both to agree. The
 * dense method yields a matrix with a row per source and a column per sink; the other yields one
 * factor per pair of HUBs, from which a share is rebuilt. Small cases worked by hand fix the
 * expected values, then random networks compare shares, revenues and prices of the two methods.
 * Attribution has to succeed before settlement, and attributeFlows needs the origins that
 * attributeSupplyOrigins fills in.
 */
#include "engine/hub_attribution.h"
#include "engine/interval_settlement.h"
#include "engine/supply_attribution.h"

#include "engine/configuration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(SupplyAttribution, OneHubSourceToSink) {
    SupplyAttribution origins;
    // Sources and sinks are given as HUB index and energy, and the edge list between them is empty
    // here.
    ASSERT_TRUE(attributeSupplyOrigins(1, {{0, 10.0}}, {}, {{0, 10.0}}, origins));
    EXPECT_EQ(origins.sinkShares, ShareMatrix({{10.0}}));
    ShareMatrix inclusive;
    ASSERT_TRUE(attributeFlows(1, {}, {{0, 10.0}}, origins, inclusive));
    EXPECT_EQ(inclusive, ShareMatrix({{10.0}}));
}

TEST(SupplyAttribution, LineLossesAreCarriedByTheSinkDownstream) {
    // An edge holds the sending HUB, the receiving HUB, the energy sent and the efficiency, so 10
    // kWh sent at 0.9 arrive as 9.
    const std::vector<AttributionEdge> edges{{0, 1, 10.0, 0.9}};
    SupplyAttribution origins;
    ASSERT_TRUE(attributeSupplyOrigins(2, {{0, 10.0}}, edges, {{1, 9.0}}, origins));
    EXPECT_DOUBLE_EQ(origins.sinkShares[0][0], 9.0);
    EXPECT_DOUBLE_EQ(origins.lossShares[0][0], 1.0);
    ShareMatrix inclusive;
    ASSERT_TRUE(attributeFlows(2, edges, {{1, 9.0}}, origins, inclusive));
    // The inclusive share adds the loss back: 9 kWh delivered plus 1 kWh lost on the line make the
    // 10 kWh that the source had to supply.
    EXPECT_DOUBLE_EQ(inclusive[0][0], 10.0);
}

TEST(SupplyAttribution, RefusesInvalidInputAndUnbalancedHubs) {
    SupplyAttribution origins;
    EXPECT_FALSE(attributeSupplyOrigins(0, {}, {}, {}, origins));
    EXPECT_FALSE(attributeSupplyOrigins(1, {{0, -1.0}}, {}, {}, origins));
    EXPECT_FALSE(attributeSupplyOrigins(1, {{0, std::nan("")}}, {}, {}, origins));
    // HUB index 1 is out of range when there is just one HUB.
    EXPECT_FALSE(attributeSupplyOrigins(1, {{1, 1.0}}, {}, {{0, 1.0}}, origins));
    EXPECT_FALSE(attributeSupplyOrigins(2, {{0, 1.0}}, {{0, 1, 1.0, 0.0}}, {{1, 0.0}}, origins));
    // The sink takes 1.5, exactly what this edge would deliver, so the balance holds and the
    // efficiency above 1 is the reason for the refusal.
    EXPECT_FALSE(attributeSupplyOrigins(2, {{0, 1.0}}, {{0, 1, 1.0, 1.5}}, {{1, 1.5}}, origins));
    // Off by 2e-8 on 1 kWh fails; the dispatch's accepted leftover passes.
    EXPECT_FALSE(attributeSupplyOrigins(1, {{0, 1.0}}, {}, {{0, 1.0 - 2e-8}}, origins));
    EXPECT_TRUE(attributeSupplyOrigins(1, {{0, 1.0}}, {}, {{0, 1.0 - 2e-8}}, origins, 1e-7));
    // A HUB with nothing passing through stays solvable.
    EXPECT_TRUE(attributeSupplyOrigins(3, {{0, 2.0}}, {}, {{0, 2.0}}, origins));
    HubAttribution byHub;
    // The leftover argument has the same meaning here: a gap of 2e-8 fails with 0.0 and passes
    // with 1e-7.
    EXPECT_EQ(attributeSupplyByHub(1, {{0, 1.0}}, {}, {{0, 1.0 - 2e-8}}, 0.0, byHub),
              AttributionOutcome::OriginsFailed);
    EXPECT_EQ(attributeSupplyByHub(1, {{0, 1.0}}, {}, {{0, 1.0 - 2e-8}}, 1e-7, byHub),
              AttributionOutcome::Attributed);
}

TEST(SolveSupplyShares, ClampsRoundingResidueAndRefusesMore) {
    // B is the right-hand side on entry and the solution on return. With a unit matrix the
    // solution equals B, so these entries reach the range check unchanged: -5e-8 becomes 0 and 1 +
    // 5e-8 becomes 1.
    ShareMatrix B{{-5e-8, 1.0 + 5e-8}};
    ASSERT_TRUE(solveSupplyShares({{1.0}}, B));
    EXPECT_EQ(B, ShareMatrix({{0.0, 1.0}}));
    // At -2e-7 the value is too far below zero to pass as rounding and the solve fails.
    B = {{-2e-7}};
    EXPECT_FALSE(solveSupplyShares({{1.0}}, B));
    B = {{1.0}};
    // A pivot of 1e-13 is treated as singular instead of being divided by.
    EXPECT_FALSE(solveSupplyShares({{1e-13}}, B));
}

// A network state as a dispatch leaves it: sources and sinks at every HUB, flows over a ring
// with chords, each HUB balanced.
struct RandomInterval {
    // The HUB count travels with the inputs because the attribution functions take it as a
    // separate argument.
    std::size_t n = 0;
    SettlementInputs inputs;
};

// The seed alone decides the network, so a failing seed can be run again. The distribution's exact
// values depend on the standard library, so no test should expect particular numbers from it.
RandomInterval randomInterval(unsigned seed, std::size_t n) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    RandomInterval result;
    result.n = n;
    std::vector<double> inflow(n, 0.0);
    std::vector<double> outflow(n, 0.0);
    auto& inputs = result.inputs;
    // One counter runs through sources and sinks alike, which keeps entry numbers unique across
    // both lists.
    std::size_t entry = 0;
    for (std::size_t h = 0; h < n; ++h) {
        for (int k = 0; k < 3; ++k) {
            const int kind = k == 0   ? EntityKinds::Provider
                             : k == 1 ? EntityKinds::ExternalProvider
                                      : EntityKinds::BStorage;
            // About one source in five gets no energy, so that shares and prices with a zero in
            // them are compared too.
            const double energy = unit(random) < 0.2 ? 0.0 : 10.0 * unit(random);
            inputs.sources.push_back({entry++, kind, h, energy, 0.05 + 0.3 * unit(random)});
            inflow[h] += energy;
        }
    }
    for (std::size_t h = 0; h < n; ++h) {
        const std::size_t next = (h + 1) % n;
        // With two or three HUBs the chord leads to the same HUB as the ring, so a pair can get
        // two parallel edges.
        const std::size_t chord = (h + n / 2) % n;
        for (std::size_t to : {next, chord}) {
            if (to == h || unit(random) < 0.3) {
                continue;
            }
            // An edge takes less than 0.4 of the inflow known so far, and a HUB has at most two,
            // so it sends on less than 0.8 of that inflow.
            const double energy = 0.4 * inflow[h] * unit(random);
            const double efficiency = 0.85 + 0.15 * unit(random);
            inputs.edges.push_back({h, to, energy, efficiency});
            outflow[h] += energy;
            // The receiver is credited after losses while the sender is debited in full; the
            // balance check expects the same convention.
            inflow[to] += energy * efficiency;
        }
    }
    for (std::size_t h = 0; h < n; ++h) {
        // What the HUB does not send on is split between a Consumer, a battery and a Sinker.
        double rest = inflow[h] - outflow[h];
        if (rest < 0.0) {
            // Keep the HUB balanced by letting it import more than it exports.
            inputs.sources.push_back({entry++, EntityKinds::Provider, h, -rest, 0.1});
            rest = 0.0;
        }
        const double a = unit(random);
        // Scaling by 1 - a keeps a + b at or below 1, so the Sinker's part cannot go negative.
        // With rest = 10, a = 0.5 and a second draw of 0.4, b is 0.2 and the split is 5, 2 and 3.
        const double b = unit(random) * (1.0 - a);
        inputs.sinks.push_back({entry++, EntityKinds::Consumer, h, 0, rest * a, true});
        inputs.sinks.push_back({entry++, EntityKinds::BStorage, h, 0, rest * b, true});
        // The closing flag is false for the Sinker, whose energy is neither sold nor priced.
        inputs.sinks.push_back({entry++, EntityKinds::Sinker, h, 0, rest * (1.0 - a - b), false});
    }
    return result;
}

void expectClose(double factored, double dense, double scale) {
    // The tolerance is relative to the larger of the dense value and the scale: a dense value of 2
    // with a scale of 10 allows 1e-8. When both are zero practically no deviation is allowed.
    EXPECT_NEAR(factored, dense, 1e-9 * std::max({std::fabs(dense), scale, 1e-300}));
}

TEST(HubAttribution, MatchesTheDenseSharesAndSettlement) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        for (bool highest : {false, true}) {
            // Sizes run from 2 to 10 HUBs. The same seed rebuilds the same network for both
            // pricing rules.
            const RandomInterval interval = randomInterval(seed, 2 + seed % 9);
            const SettlementInputs& in = interval.inputs;
            const auto sources = attributionSources(in);
            const auto sinks = attributionSinks(in);
            SupplyAttribution origins;
            ShareMatrix inclusive;
            ASSERT_TRUE(attributeSupplyOrigins(interval.n, sources, in.edges, sinks, origins));
            ASSERT_TRUE(attributeFlows(interval.n, in.edges, sinks, origins, inclusive));
            HubAttribution byHub;
            ASSERT_EQ(attributeSupplyByHub(interval.n, sources, in.edges, sinks, 0.0, byHub),
                      AttributionOutcome::Attributed);
            for (std::size_t k = 0; k < sources.size(); ++k) {
                for (std::size_t l = 0; l < sinks.size(); ++l) {
                    // The HUB factor is per kWh of source and per kWh of sink. If a 5 kWh source
                    // gives 5 kWh to a 10 kWh sink, the factor is 5 / 50 = 0.1, and multiplying by
                    // both energies returns the share.
                    const double perUnit = sources[k].energy * sinks[l].energy;
                    expectClose(perUnit * byHub.sinkFactor(sources[k].hub, sinks[l].hub),
                                origins.sinkShares[k][l], sources[k].energy);
                    expectClose(perUnit * byHub.lossInclusiveFactor(sources[k].hub, sinks[l].hub),
                                inclusive[k][l], sources[k].energy);
                }
            }
            const SettlementOutcome dense =
                settleFromDenseShares(in, origins.sinkShares, inclusive, highest);
            const SettlementOutcome factored = settleFromHubShares(in, byHub, highest);
            double scale = 0.0;
            for (std::size_t k = 0; k < sources.size(); ++k) {
                // The spread is a difference of sums and can nearly cancel out, so its error is
                // measured against the largest revenue instead of against itself.
                scale = std::max(scale, std::fabs(dense.revenue[k]));
                expectClose(factored.revenue[k], dense.revenue[k], 0.0);
                expectClose(factored.sold[k], dense.sold[k], 0.0);
            }
            for (std::size_t l = 0; l < sinks.size(); ++l) {
                expectClose(factored.unitPrice[l], dense.unitPrice[l], 0.0);
                expectClose(factored.received[l], dense.received[l], 0.0);
            }
            expectClose(factored.spread, dense.spread, scale);
        }
    }
}

TEST(HubAttribution, FailsWhereTheDenseMethodFails) {
    const RandomInterval interval = randomInterval(7, 5);
    auto sinks = attributionSinks(interval.inputs);
    // One more kWh at a single sink breaks the balance of its HUB, which both methods must notice.
    sinks[0].energy += 1.0;
    HubAttribution byHub;
    SupplyAttribution origins;
    EXPECT_FALSE(attributeSupplyOrigins(interval.n, attributionSources(interval.inputs),
                                        interval.inputs.edges, sinks, origins));
    EXPECT_EQ(attributeSupplyByHub(interval.n, attributionSources(interval.inputs),
                                   interval.inputs.edges, sinks, 0.0, byHub),
              AttributionOutcome::OriginsFailed);
}

// Two Providers at 0.10 and 0.20 EUR/kWh share one Consumer's 10 kWh.
SettlementInputs twoProvidersOneConsumer() {
    SettlementInputs in;
    // A source lists its entry, kind, HUB, energy and tariff, in that order.
    in.sources = {{0, EntityKinds::Provider, 0, 5.0, 0.10},
                  {1, EntityKinds::Provider, 0, 5.0, 0.20}};
    in.sinks = {{2, EntityKinds::Consumer, 0, 0, 10.0, true}};
    return in;
}

TEST(IntervalSettlement, PricesAtOwnOrHighestTariff) {
    const SettlementInputs in = twoProvidersOneConsumer();
    HubAttribution byHub;
    ASSERT_EQ(attributeSupplyByHub(1, attributionSources(in), {}, attributionSinks(in), 0.0, byHub),
              AttributionOutcome::Attributed);
    const SettlementOutcome own = settleFromHubShares(in, byHub, false);
    // Own tariffs average to (5 x 0.10 + 5 x 0.20) / 10 = 0.15, and each Provider earns its own
    // rate.
    EXPECT_DOUBLE_EQ(own.unitPrice[0], 0.15);
    EXPECT_DOUBLE_EQ(own.revenue[0], 0.5);
    EXPECT_DOUBLE_EQ(own.revenue[1], 1.0);
    const SettlementOutcome highest = settleFromHubShares(in, byHub, true);
    // Under the highest-tariff rule both Providers are paid 0.20, so the cheaper one earns 5 x
    // 0.20 = 1.00 instead of 0.50.
    EXPECT_DOUBLE_EQ(highest.unitPrice[0], 0.20);
    EXPECT_DOUBLE_EQ(highest.revenue[0], 1.0);
    EXPECT_DOUBLE_EQ(highest.revenue[1], 1.0);
    // The Consumer pays 10 x 0.20 = 2.00 and the Providers receive 2.00 together, which leaves no
    // spread.
    EXPECT_DOUBLE_EQ(highest.spread, 0.0);
}

TEST(IntervalSettlement, SinkerEnergyIsNeitherSoldNorPriced) {
    SettlementInputs in;
    in.sources = {{0, EntityKinds::Provider, 0, 4.0, 0.10},
                  {1, EntityKinds::ExternalProvider, 0, 4.0, 0.30}};
    in.sinks = {{2, EntityKinds::Sinker, 0, 0, 8.0, false}};
    HubAttribution byHub;
    ASSERT_EQ(attributeSupplyByHub(1, attributionSources(in), {}, attributionSinks(in), 0.0, byHub),
              AttributionOutcome::Attributed);
    const SettlementOutcome outcome = settleFromHubShares(in, byHub, false);
    // The Provider's 4 kWh went to the Sinker, so it earns nothing and its tariff of 0.10 does not
    // enter the spread either.
    EXPECT_EQ(outcome.sold[0], 0.0);
    EXPECT_EQ(outcome.revenue[0], 0.0);
    // The External Provider's energy that only a Sinker took is paid from the funding balance.
    EXPECT_DOUBLE_EQ(outcome.spread, -4.0 * 0.30);
}

} // namespace
