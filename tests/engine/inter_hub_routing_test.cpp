/*
 * Checks how power is moved between hubs over lossy lines. transferAlongPath sends as much as
 * supply, demand and lines allow along one given path; routeResidualToSinkers repeats such
 * transfers until the surplus or the room in the Sinkers runs out. Both use up line capacity in a
 * LineFlowState, which belongs to one time step, and add to the hub totals. Flows are in kW while
 * totals are in kWh, so the step length given to the call turns one into the other.
 */
#include "engine/inter_hub_routing.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

namespace {

class TransferAlongPathTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(3);
        addLine(0, 1, 100.0, 0.9, 1.0);
        addLine(2, 1, 100.0, 0.9, 1.0);
        totals.assign(3, HubRunTotals{});
    }

    // A hop names the line, the hub it leaves, the hub it reaches and the sign of the direction.
    // The second line was added from HUB3 to HUB2, so going from HUB2 to HUB3 crosses it from B to
    // A and the sign is -1.
    const std::vector<OrxHop> twoHops{{0, 0, 1, 1}, {1, 1, 2, -1}};
    std::vector<HubRunTotals> totals;
};

TEST_F(TransferAlongPathTest, CoversTheDemandAndBooksEveryHop) {
    LineFlowState state = makeLineFlowState(0.0);
    const double delivered = transferAlongPath(state, twoHops, 100.0, 50.0, 0.5, totals);
    EXPECT_DOUBLE_EQ(delivered, 50.0);
    // To deliver 50 kW over two lines of 0.9 each, the source must give 50 / 0.81, about 61.7 kW.
    // The second line then carries about 55.6 kW.
    const double taken = 50.0 / 0.81;
    EXPECT_DOUBLE_EQ(state.lines[0].sentAB, taken);
    EXPECT_DOUBLE_EQ(state.lines[1].sentBA, taken * 0.9);
    // Net flow counts A to B as positive, so a flow from B to A is negative.
    EXPECT_DOUBLE_EQ(state.lines[1].net, -taken * 0.9);
    EXPECT_DOUBLE_EQ(totals[0].exportedEnergy, taken * 0.5);
    // The hub in the middle imports what is left after the first line and exports the same amount,
    // so passing power on does not change its balance.
    EXPECT_DOUBLE_EQ(totals[1].importedEnergy, 0.9 * taken * 0.5);
    EXPECT_DOUBLE_EQ(totals[1].exportedEnergy, taken * 0.9 * 0.5);
    EXPECT_DOUBLE_EQ(totals[2].importedEnergy, 0.9 * taken * 0.9 * 0.5);
    EXPECT_EQ(totals[2].exportedEnergy, 0.0);
}

// A line's capacity limits what is sent into it, before its loss. The second line takes 10 kW,
// which needs 10 / 0.5 = 20 kW at the source, and 10 x 0.9 = 9 kW arrive.
TEST_F(TransferAlongPathTest, LaterHopResidualLimitsTheSourcePower) {
    g_lines[0].efficiencyAB = 0.5;
    g_lines[1].capacityBA = 10.0;
    LineFlowState state = makeLineFlowState(0.0);
    const double delivered = transferAlongPath(state, twoHops, 100.0, 100.0, 1.0, totals);
    EXPECT_DOUBLE_EQ(state.lines[0].sentAB, 20.0);
    EXPECT_DOUBLE_EQ(state.lines[1].sentBA, 10.0);
    EXPECT_DOUBLE_EQ(delivered, 9.0);
}

TEST_F(TransferAlongPathTest, AvailablePowerLimitsTheTransfer) {
    LineFlowState state = makeLineFlowState(0.0);
    EXPECT_DOUBLE_EQ(transferAlongPath(state, twoHops, 10.0, 50.0, 1.0, totals), 8.1);
}

TEST_F(TransferAlongPathTest, NothingWorthMovingBooksNothing) {
    LineFlowState state = makeLineFlowState(0.0);
    EXPECT_EQ(transferAlongPath(state, {}, 100.0, 50.0, 1.0, totals), 0.0);
    EXPECT_EQ(transferAlongPath(state, twoHops, 1e-9, 50.0, 1.0, totals), 0.0);
    EXPECT_EQ(transferAlongPath(state, twoHops, 100.0, 1e-9, 1.0, totals), 0.0);
    // This comes last because it changes the state: with 1 kW booked from B to A, the first hop is
    // closed for this step. The path must be refused as a whole, so the open second line stays
    // unused too.
    bookLineFlow(state, 0, -1, 1.0); // the single-direction line now refuses A->B
    EXPECT_EQ(transferAlongPath(state, twoHops, 100.0, 50.0, 1.0, totals), 0.0);
    EXPECT_EQ(state.lines[1].sentBA, 0.0);
    EXPECT_EQ(totals[0].exportedEnergy, 0.0);
}

class ResidualRoutingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(3);
        addLine(0, 1, 50.0, 0.8, 12.5);
        addLine(1, 2, 50.0, 0.5, 1.0);
        ResourceRecord sinker = resource("SINK2", 20.0, 0.9);
        g_hubs[1].sinkers.push_back(sinker);
        g_hubs[2].sinkers.push_back(resource("SINK3", 100.0));
        // The traces are built from the configuration, so this must follow the adding of hubs and
        // Sinkers. Routing adds to the latest sample of a trace, and so each trace is given one to
        // start from.
        resetRecordedResultsForRun(g_configuration);
        for (EntityTrace& trace : g_entityTraces) {
            trace.power.push_back(0.0);
        }
        // One list per hub with one entry per Sinker, holding the kW already taken in this step;
        // HUB1 has no Sinker.
        absorbed = {{}, {0.0}, {0.0}};
    }

    // Gives the latest sample of the named trace. A missing name gives -1, which no expected power
    // equals, so it cannot pass unnoticed.
    double traceValue(const std::string& name) const {
        for (const EntityTrace& trace : g_entityTraces) {
            if (trace.name == name) {
                return trace.power.back();
            }
        }
        return -1.0;
    }

    SinkerPowerTable absorbed;
};

TEST_F(ResidualRoutingTest, RoutesSurplusToRemoteSinkersUntilNoneIsLeft) {
    std::vector<double> surplus{40.0, 0.0, 0.0};
    LineFlowState state = makeLineFlowState(2.0);
    routeResidualToSinkers(surplus, absorbed, state, 2.0, 0.5);

    // First the nearer Sinker fills (25 kW sent, 20 kW arriving), then the rest goes on to
    // HUB3: 15 kW sent, 12 kW crossing the second line, 6 kW arriving.
    ASSERT_EQ(g_eventLog.size(), 2u);
    EXPECT_EQ(g_eventLog[0],
              "t=2.000 h | INFO | RESIDUAL ROUTE HUB1 -> HUB2 | source=25.000000 kW | "
              "sinker input=20.000000 kW | distance=12.500 km");
    EXPECT_EQ(g_eventLog[1],
              "t=2.000 h | INFO | RESIDUAL ROUTE HUB1 -> HUB3 | source=15.000000 kW | "
              "sinker input=6.000000 kW | distance=13.500 km");
    EXPECT_EQ(surplus[0], 0.0);
    EXPECT_DOUBLE_EQ(absorbed[1][0], 20.0);
    EXPECT_DOUBLE_EQ(absorbed[2][0], 6.0);
    // The Sinker's limit of 20 kW applies at the hub side of its link, while the trace shows what
    // gets through: 20 x 0.9 = 18 kW.
    EXPECT_DOUBLE_EQ(traceValue("SINK2"), 18.0); // behind its 0.9 link
    EXPECT_DOUBLE_EQ(traceValue("SINK3"), 6.0);
    // Both routes cross the first line, so its flow is 25 + 15 = 40 kW, within its 50. The totals
    // below are halved by the step of 0.5 h: HUB2 imports 40 x 0.8 x 0.5 = 16 kWh and passes on 12
    // x 0.5 = 6 kWh.
    EXPECT_DOUBLE_EQ(state.lines[0].sentAB, 40.0);
    EXPECT_DOUBLE_EQ(state.lines[1].sentAB, 12.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[0].exportedEnergy, 20.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[1].importedEnergy, 16.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[1].exportedEnergy, 6.0);
    EXPECT_DOUBLE_EQ(g_hubTotals[2].importedEnergy, 3.0);
}

// With the second line closed, HUB2's Sinker still takes 25 kW from the source and the remaining
// 15 kW stay in the surplus, where the caller can see them. The loop has to end although surplus
// and a free Sinker are both left.
TEST_F(ResidualRoutingTest, LeavesWhatNoRouteCanTake) {
    g_lines[1].capacityAB = 0.0;
    std::vector<double> surplus{40.0, 0.0, 0.0};
    LineFlowState state = makeLineFlowState(0.0);
    routeResidualToSinkers(surplus, absorbed, state, 0.0, 1.0);
    EXPECT_EQ(g_eventLog.size(), 1u);
    EXPECT_DOUBLE_EQ(surplus[0], 15.0);
}

TEST_F(ResidualRoutingTest, EndsAtOnceWithoutSurplusOrRoom) {
    std::vector<double> surplus{1e-8, 0.0, 0.0};
    LineFlowState state = makeLineFlowState(0.0);
    routeResidualToSinkers(surplus, absorbed, state, 0.0, 1.0);
    surplus[0] = 30.0;
    // Both Sinkers are now filled to their power of 20 and 100 kW, so 30 kW of surplus finds no
    // room. The first call ended for the other reason, a surplus too small to count; the checks
    // below cover both calls.
    absorbed = {{}, {20.0}, {100.0}};
    routeResidualToSinkers(surplus, absorbed, state, 0.0, 1.0);
    EXPECT_TRUE(g_eventLog.empty());
    EXPECT_EQ(state.lines[0].sentAB, 0.0);
    EXPECT_EQ(surplus[0], 30.0);
}

} // namespace
