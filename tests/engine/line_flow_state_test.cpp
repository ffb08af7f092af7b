/*
 * Checks the state in which transfers over the lines are booked. It starts from the capacities of
 * the configured lines; each booking adds to one direction and returns the net flow, and
 * lineResidual tells how much more a direction may take. The tests share one line with 50 kW from
 * A to B but 30 kW back, so that a mix-up of directions shows.
 */
#include "engine/line_flow_state.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

namespace {

class LineFlowStateTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        installEmptyHubs(2);
        addLine(0, 1, 50.0, 0.98, 10.0);
        g_lines[0].capacityBA = 30.0;
    }
};

TEST_F(LineFlowStateTest, StartsWithTheCapacitiesAndNothingBooked) {
    const LineFlowState state = makeLineFlowState(4.0);
    ASSERT_EQ(state.lines.size(), 1u);
    EXPECT_EQ(state.lines[0].limitAB, 50.0);
    EXPECT_EQ(state.lines[0].limitBA, 30.0);
    EXPECT_EQ(state.lines[0].sentAB, 0.0);
    EXPECT_EQ(state.lines[0].sentBA, 0.0);
    EXPECT_EQ(state.lines[0].net, 0.0);
}

TEST_F(LineFlowStateTest, BookingKeepsTheNetCurrent) {
    LineFlowState state = makeLineFlowState(0.0);
    EXPECT_EQ(bookLineFlow(state, 0, 1, 5.0), 5.0);
    EXPECT_EQ(bookLineFlow(state, 0, 1, 2.5), 7.5);
    // The net is A to B minus B to A, 7.5 - 10 = -2.5. The two sent sums only grow and are never
    // offset against each other.
    EXPECT_EQ(bookLineFlow(state, 0, -1, 10.0), -2.5);
    EXPECT_EQ(bookLineFlow(state, 0, 0, 1.0), -3.5); // direction 0 books B->A
    EXPECT_EQ(state.lines[0].sentAB, 7.5);
    EXPECT_EQ(state.lines[0].sentBA, 11.0);
}

TEST_F(LineFlowStateTest, SingleDirectionRefusesTheOpposingTransfer) {
    LineFlowState state = makeLineFlowState(0.0);
    bookLineFlow(state, 0, 1, 5.0);
    EXPECT_EQ(lineResidual(state, 0, 1), 45.0);
    // The refusal comes from the 5 kW already booked the other way; the capacity alone would leave
    // 30 kW.
    EXPECT_EQ(lineResidual(state, 0, -1), 0.0);
}

TEST_F(LineFlowStateTest, LegacyPolicyAllowsTheOpposingTransfer) {
    g_lines[0].singleDirection = false;
    LineFlowState state = makeLineFlowState(0.0);
    bookLineFlow(state, 0, 1, 5.0);
    EXPECT_EQ(lineResidual(state, 0, -1), 30.0);
    bookLineFlow(state, 0, -1, 40.0); // beyond the limit: nothing left, never negative
    EXPECT_EQ(lineResidual(state, 0, -1), 0.0);
    // The 40 kW booked in the opposite direction neither use up nor enlarge this room: 50 - 5 =
    // 45.
    EXPECT_EQ(lineResidual(state, 0, 1), 45.0);
}

TEST_F(LineFlowStateTest, OnlyModeBConsultsTheDirectionMask) {
    const LineFlowState allowsAB = makeLineFlowState(0.0, {kMaskAllowsAB});
    const LineFlowState noMask = makeLineFlowState(0.0);
    EXPECT_TRUE(lineDirectionAllowed(allowsAB, 0, -1));
    g_mode = 1;
    EXPECT_TRUE(lineDirectionAllowed(allowsAB, 0, 1));
    EXPECT_FALSE(lineDirectionAllowed(allowsAB, 0, -1));
    EXPECT_TRUE(lineDirectionAllowed(makeLineFlowState(0.0, {3}), 0, -1));
    // In Mode B a state made without masks refuses the transfer, so a missing mask does not mean
    // permission.
    EXPECT_FALSE(lineDirectionAllowed(noMask, 0, 1));
}

} // namespace
