// The tie rules and filters of the route searches, checked on the fast searches and on the
// literal enumeration alike: the enumeration is the reference of the equivalence tests.

#include "engine/route_search.h"

#include "engine/configuration_state.h"
#include "engine/literal_route_search.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

#include <string>

namespace {

// One row per implementation. The fast and the literal searches have the same signatures, so plain
// function pointers are enough to run each test body against both.
struct Searches {
    std::string name;
    bool (*hopPath)(const LineFlowState&, int, int, std::vector<OrxHop>&);
    void (*supplyRoute)(const LineFlowState&, int, const std::vector<double>&, int, SupplyRoute&);
    void (*sinkerRoute)(const LineFlowState&, int, double, const SinkerPowerTable&, double,
                        SinkerRoute&);
};

class RouteSearchTest : public EngineFixture, public ::testing::WithParamInterface<Searches> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(4);
    }

    std::vector<OrxHop> hopPath(int from, int to) {
        // The path goes in with one leftover hop. A search that fails without clearing it would
        // return false beside a non-empty path, and the next check would catch that.
        std::vector<OrxHop> path{OrxHop{}};
        const bool found = GetParam().hopPath(makeLineFlowState(0.0, mask), from, to, path);
        EXPECT_EQ(found, !path.empty());
        return path;
    }

    SupplyRoute supplyRoute(int target, const std::vector<double>& price,
                            const std::vector<int>& sources) {
        // One result is carried through the calls for all sources, and each call may replace it
        // only with a better route. The order of the sources is therefore the order in which ties
        // are met.
        SupplyRoute best;
        for (int source : sources) {
            GetParam().supplyRoute(makeLineFlowState(0.0, mask), target, price, source, best);
        }
        return best;
    }

    SinkerRoute sinkerRoute(const std::vector<double>& surplus, const LineFlowState& state) {
        SinkerRoute best;
        // Only as many HUBs as there are surplus entries act as origins: {100.0} makes HUB 0 the
        // sole one.
        for (int origin = 0; origin < static_cast<int>(surplus.size()); ++origin) {
            GetParam().sinkerRoute(state, origin, 0.0, absorbed, surplus[origin], best);
        }
        return best;
    }

    void addSinker(int hub, double power) {
        g_hubs[hub].sinkers.push_back(resource(
            "S" + std::to_string(hub) + "_" + std::to_string(g_hubs[hub].sinkers.size()), power));
        // Keeps one absorbed entry per Sinker under the same HUB and Sinker indices as g_hubs. A
        // test that sets absorbed[2][0] therefore speaks of the first Sinker added to HUB 2.
        absorbed.resize(g_hubs.size());
        absorbed[hub].push_back(0.0);
    }

    // Direction bits per line, indexed like g_lines. It stays empty in tests that do not set it.
    std::vector<int> mask;
    SinkerPowerTable absorbed;
};

std::vector<std::uint64_t> linesOf(const std::vector<OrxHop>& path) {
    std::vector<std::uint64_t> lines;
    for (const OrxHop& hop : path) {
        lines.push_back(hop.line);
    }
    return lines;
}

TEST_P(RouteSearchTest, FewestHopsBeatAShorterRouteWithMoreHops) {
    addLine(0, 1, 50.0, 1.0, 100.0);
    addLine(0, 2, 50.0, 1.0, 1.0);
    addLine(2, 1, 50.0, 1.0, 1.0);
    const std::vector<OrxHop> path = hopPath(0, 1);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], (OrxHop{0, 0, 1, 1}));
}

TEST_P(RouteSearchTest, AmongEqualHopsTheShorterThenTheFirstInLineOrder) {
    addLine(0, 2, 50.0, 1.0, 5.0);
    addLine(0, 3, 50.0, 1.0, 1.0);
    addLine(1, 2, 50.0, 1.0, 5.0); // HUB B side: the hop runs B to A
    addLine(3, 1, 50.0, 1.0, 2.0);
    // Both routes have two hops: 1 + 2 = 3 km through HUB 3 against 5 + 5 = 10 km through HUB 2.
    EXPECT_EQ(linesOf(hopPath(0, 1)), (std::vector<std::uint64_t>{1, 3}));
    // The way back uses the same lines in reverse order. Each is run from its B end to its A end,
    // hence direction -1.
    EXPECT_EQ(hopPath(1, 0), (std::vector<OrxHop>{{3, 1, 3, -1}, {1, 3, 0, -1}}));
    g_lines[3].length = 9.0; // now both 10 km: the first found, through HUB 2, stays
    EXPECT_EQ(linesOf(hopPath(0, 1)), (std::vector<std::uint64_t>{0, 2}));
}

TEST_P(RouteSearchTest, HopPathNeedsCapacityAndAnAllowedDirection) {
    addLine(0, 1, 50.0, 0.9, 1.0);
    addLine(0, 2, 50.0, 0.9, 1.0);
    addLine(2, 1, 50.0, 0.9, 1.0);
    // A HUB has no path to itself: the search reports failure and an empty path, not success with
    // zero hops.
    EXPECT_TRUE(hopPath(2, 2).empty());
    EXPECT_TRUE(hopPath(0, 3).empty());
    g_lines[0].capacityAB = 1e-9;
    EXPECT_EQ(linesOf(hopPath(0, 1)), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(linesOf(hopPath(1, 0)), (std::vector<std::uint64_t>{0}));
    g_lines[0].capacityAB = 50.0;
    g_mode = 1;
    mask = {kMaskAllowsBA, kMaskAllowsAB | kMaskAllowsBA, kMaskAllowsAB | kMaskAllowsBA};
    EXPECT_EQ(linesOf(hopPath(0, 1)), (std::vector<std::uint64_t>{1, 2}));
    mask[0] = kMaskAllowsAB;
    g_mode = 0; // outside Mode B the mask is not consulted
    mask = {0, 0, 0};
    EXPECT_EQ(linesOf(hopPath(0, 1)), (std::vector<std::uint64_t>{0}));
}

TEST_P(RouteSearchTest, SingleDirectionLineCarryingPowerBlocksTheOtherWay) {
    addLine(0, 1, 50.0, 1.0, 1.0);
    LineFlowState state = makeLineFlowState(0.0);
    // Books 5 kW from A to B, which is what closes the line for a hop from HUB 1 to HUB 0 while
    // singleDirection holds.
    bookLineFlow(state, 0, 1, 5.0);
    std::vector<OrxHop> path;
    EXPECT_FALSE(GetParam().hopPath(state, 1, 0, path));
    g_lines[0].singleDirection = false;
    EXPECT_TRUE(GetParam().hopPath(state, 1, 0, path));
}

TEST_P(RouteSearchTest, SupplyRouteIsTheCheapestLandedPrice) {
    addLine(0, 1, 50.0, 0.5, 1.0);
    addLine(0, 2, 50.0, 1.0, 1.0);
    addLine(2, 1, 50.0, 0.9, 1.0);
    addLine(3, 1, 50.0, 1.0, 1.0);
    const std::vector<double> price{0.10, 0.30, 0.10, 0.12};
    // From HUB 1 itself: 0.30. Directly from HUB 0: 0.20; through HUB 2: 0.111...; HUB 3:
    // 0.12; HUB 2 directly: 0.111... at a shorter distance than HUB 0's route through it.
    SupplyRoute best = supplyRoute(1, price, {1});
    EXPECT_TRUE(best.found);
    EXPECT_TRUE(best.path.empty());
    // A source in the target HUB needs no line, so the price arrives unchanged, without a division
    // by an efficiency.
    EXPECT_EQ(best.landedPrice, 0.30);
    best = supplyRoute(1, price, {0, 1, 3});
    EXPECT_EQ(best.source, 0);
    EXPECT_EQ(linesOf(best.path), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_DOUBLE_EQ(best.landedPrice, 0.10 / 0.9);
    EXPECT_DOUBLE_EQ(best.efficiency, 0.9);
    EXPECT_EQ(best.distance, 2.0);
    best = supplyRoute(1, price, {0, 1, 2, 3});
    EXPECT_EQ(best.source, 2);
    EXPECT_EQ(best.distance, 1.0);
}

TEST_P(RouteSearchTest, SupplyPricesWithin1e10TieAndTheShorterThenLowerSourceWins) {
    addLine(0, 1, 50.0, 1.0, 2.0);
    addLine(2, 1, 50.0, 1.0, 2.0 - 5e-11);
    addLine(3, 1, 50.0, 1.0, 1.0);
    // HUB 2 is 5e-11 dearer than HUB 0 and ties with it. HUB 3 is 2e-10 dearer, outside the
    // tolerance, so its 1 km route does not help it.
    std::vector<double> price{0.1, 0.0, 0.1 + 5e-11, 0.1 + 2e-10};
    EXPECT_EQ(supplyRoute(1, price, {0, 2, 3}).source, 0); // distances tie as well
    // Here HUB 2 is found first and HUB 0 must still replace it: the lower source wins by number,
    // not by being searched first.
    EXPECT_EQ(supplyRoute(1, price, {2, 0}).source, 0);    // the lower source
    g_lines[1].length = 1.5;
    EXPECT_EQ(supplyRoute(1, price, {0, 2, 3}).source, 2); // same price, shorter
}

TEST_P(RouteSearchTest, SinkerInTheOriginHubIsNeverATarget) {
    addLine(0, 1, 50.0, 1.0, 1.0);
    addSinker(0, 100.0);
    // HUB 2 has no line, so the only Sinker that HUB 0 could reach is its own.
    addSinker(2, 100.0);
    const SinkerRoute best = sinkerRoute({10.0, 0.0, 0.0, 0.0}, makeLineFlowState(0.0));
    EXPECT_FALSE(best.found);
}

TEST_P(RouteSearchTest, SinkerRouteIsTheShortestThenDeliversMore) {
    addLine(0, 1, 50.0, 1.0, 3.0);
    addLine(0, 2, 50.0, 0.5, 3.0 + 5e-10);
    addLine(0, 3, 50.0, 1.0, 2.0);
    addSinker(1, 20.0);
    addSinker(2, 30.0);
    addSinker(3, 0.0); // no room: not a candidate
    // 20 kW delivered through line 0 against 25 kW through line 1: 50 kW (its capacity) sent
    // at efficiency 0.5 to a Sinker that could take 30 kW; the distances tie within 1e-9 km.
    SinkerRoute best = sinkerRoute({100.0}, makeLineFlowState(0.0));
    ASSERT_TRUE(best.found);
    EXPECT_EQ(best.hub, 2);
    // The source amount is what leaves the origin, before losses: 50 kW sent, 25 kW delivered.
    EXPECT_EQ(best.sourceAmount, 50.0);
    EXPECT_EQ(best.efficiency, 0.5);
    EXPECT_EQ(best.hubs, (std::vector<int>{0, 2}));
    EXPECT_EQ(best.lines, (std::vector<int>{1}));
    EXPECT_EQ(best.directions, (std::vector<int>{1}));
    // 20 + 5e-10 kW delivered is no more than 1e-9 kW better: the first found stays.
    g_hubs[2].sinkers[0].power = 20.0 + 5e-10;
    // Power and link capacity are changed together, so the Sinker's limit is the same whichever of
    // the two binds.
    g_hubs[2].sinkers[0].linkCapacity = 20.0 + 5e-10;
    best = sinkerRoute({100.0}, makeLineFlowState(0.0));
    EXPECT_EQ(best.hub, 1);
    EXPECT_EQ(best.sourceAmount, 20.0);
    // A shorter route wins whatever it delivers.
    g_hubs[3].sinkers[0].power = 1.0;
    g_hubs[3].sinkers[0].linkCapacity = 1.0;
    best = sinkerRoute({100.0}, makeLineFlowState(0.0));
    EXPECT_EQ(best.hub, 3);
    EXPECT_EQ(best.sourceAmount, 1.0);
}

TEST_P(RouteSearchTest, SinkerRoomIsBoundedByLinesAndWhatTheSinkerTook) {
    addLine(0, 1, 50.0, 0.5, 1.0);
    addLine(1, 2, 10.0, 1.0, 1.0);
    addSinker(2, 100.0);
    absorbed[2][0] = 95.0;
    SinkerRoute best = sinkerRoute({100.0}, makeLineFlowState(0.0));
    ASSERT_TRUE(best.found);
    EXPECT_EQ(best.sourceAmount, 10.0); // 5 kW of room at efficiency 0.5
    absorbed[2][0] = 0.0;
    best = sinkerRoute({100.0}, makeLineFlowState(0.0));
    // The limit of a later line applies to the power that reaches it: 10 / 0.5 = 20 kW at the
    // origin, below the first line's own 50 kW.
    EXPECT_EQ(best.sourceAmount, 20.0); // 10 kW on the second line behind efficiency 0.5
    EXPECT_EQ(best.distance, 2.0);
}

// Runs every test once per row. The row's name becomes the end of the test name, so a failure
// tells which implementation broke.
INSTANTIATE_TEST_SUITE_P(
    FastAndLiteral, RouteSearchTest,
    ::testing::Values(Searches{"fast", findHopPath, findBestSupplyRoute, findSinkerRoute},
                      Searches{"literal", literalFindHopPath, literalFindBestSupplyRoute,
                               literalFindSinkerRoute}),
    [](const ::testing::TestParamInfo<Searches>& info) { return info.param.name; });

} // namespace
