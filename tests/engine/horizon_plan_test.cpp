/*
 * Checks the energy plan that Mode B makes for a range of intervals: what providers, consumers and
 * batteries amount to in kWh, which directions each line may carry, and how much of a deficit is
 * left to an External Provider. The fixture sets up two hubs and four intervals of one hour; a
 * test adds lines, batteries or limits to the globals and then plans. Results are written to the
 * shared plan member, and several tests plan twice, so a new plan has to replace the earlier
 * figures, not add to them.
 */
#include "engine/horizon_plan.h"

#include "engine/configuration_state.h"
#include "engine/horizon_audit.h"
#include "engine/line_flow_state.h"
#include "engine/recorded_results.h"
#include "support/engine_fixture.h"
#include "support/network_builder.h"

namespace {

class HorizonPlanTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The hubs must exist before resources are added to them by index further down.
        installEmptyHubs(2);
        g_duration = 4.0;
        g_timeStep = 1.0;
        g_mode = 1;
        plan.intervalCount = 4;
        // HUB1 generates 10 kW, HUB2 needs 5 kW.
        g_hubs[0].providers.push_back(resource("P1", 10.0));
        g_hubs[1].consumers.push_back(resource("C2", 5.0));
    }

    // Plans the intervals from first up to, but not including, end. The planner needs one stored
    // energy per battery, so the table is first shaped after the hubs; resize keeps values that
    // are already there and gives new batteries 0.
    void planInterval(int first, int end) {
        plan.storedEnergy.resize(g_hubs.size());
        for (std::size_t h = 0; h < g_hubs.size(); ++h) {
            plan.storedEnergy[h].resize(g_hubs[h].bStorage.size(), 0.0);
        }
        planHorizonModeB(plan, first, end);
    }

    // Replaces the whole record, so earlier settings of that hub's provider are lost.
    void enableFixedExternal(int hub, double pmax) {
        g_externalProviders[hub] = ExternalProviderRecord{true, "", true, pmax, 0.3, pmax, 0.0};
    }

    HorizonPlan plan;
};

TEST_F(HorizonPlanTest, SurplusCoversADeficitAcrossALossyLine) {
    // Half is lost on the way, so the 10 kWh of HUB1 arrive as exactly the 5 kWh that HUB2 needs,
    // and nothing remains for an External Provider.
    addLine(0, 1, 100.0, 0.5, 1.0);
    planInterval(0, 1);
    EXPECT_EQ(plan.providerEnergy, (std::vector<std::vector<double>>{{10.0}, {}}));
    EXPECT_EQ(plan.providerEnergyPlan, plan.providerEnergy);
    EXPECT_EQ(plan.demandEnergy, (std::vector<double>{0.0, 5.0}));
    EXPECT_EQ(plan.directionMask, (std::vector<int>{kMaskAllowsAB}));
    EXPECT_EQ(plan.externalEligibility, (std::vector<double>{0.0, 0.0}));

    // The same line with its ends swapped: power still goes from HUB1 to HUB2, but that is now
    // from B to A, so the other mask bit is expected.
    g_lines[0] = LineRecord{1, 0, 100.0, 0.5, 1.0, 100.0, 0.5, true};
    planInterval(0, 1);
    EXPECT_EQ(plan.directionMask, (std::vector<int>{kMaskAllowsBA}));
}

// 10 kWh at HUB1, a 4 kW line: 4 kWh sent, 2 kWh delivered, 3 kWh left to the External
// Provider, whose fixed output counts as capacity but not as generation.
TEST_F(HorizonPlanTest, UnreachableDeficitBoundsTheExternalEligibility) {
    addLine(0, 1, 4.0, 0.5, 1.0);
    enableFixedExternal(1, 20.0);
    planInterval(0, 1);
    EXPECT_EQ(plan.externalCapacity, (std::vector<double>{0.0, 20.0}));
    EXPECT_DOUBLE_EQ(plan.externalEligibility[1], 3.0);
    EXPECT_EQ(plan.directionMask, (std::vector<int>{kMaskAllowsAB}));
    g_externalProviders[1].fixedAtPmax = false; // now it is generation and covers the need
    planInterval(0, 1);
    EXPECT_EQ(plan.externalEligibility[1], 0.0);
    // HUB2 now has 20 kWh of its own for a need of 5, so the line has nothing to carry and neither
    // direction is allowed.
    EXPECT_EQ(plan.directionMask, (std::vector<int>{0}));
}

TEST_F(HorizonPlanTest, EmptyHorizonPlansNothing) {
    addLine(0, 1, 100.0, 0.5, 1.0);
    enableFixedExternal(1, 20.0);
    // First and end are equal, so no time is covered. The result lists must still get their full
    // shape, filled with zeros, because later code indexes them by hub and line.
    planInterval(2, 2);
    EXPECT_EQ(plan.providerEnergy, (std::vector<std::vector<double>>{{0.0}, {}}));
    EXPECT_EQ(plan.demandEnergy, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(plan.externalCapacity, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(plan.batteryAvailability, (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(plan.directionMask, (std::vector<int>{0}));
}

TEST_F(HorizonPlanTest, IntervalsAreCutAtTheDuration) {
    g_duration = 3.5;
    planInterval(3, 6); // interval 3 lasts 0.5 h, intervals 4 and 5 nothing
    EXPECT_DOUBLE_EQ(plan.providerEnergy[0][0], 5.0);
    // Two full hours give 2 x 10 = 20 kWh. A result of 25 would mean that the previous plan had
    // not been cleared.
    planInterval(0, 2);
    EXPECT_DOUBLE_EQ(plan.providerEnergy[0][0], 20.0);
}

TEST_F(HorizonPlanTest, DeratingLinkLossesAndPerformanceScaleTheEnergies) {
    // Overlapping windows multiply: in the first hour (1 - 0.2) x (1 - 0.5) = 0.4 remains, in the
    // second just the 0.5 of the longer window.
    g_deratingWindows = {{0, 0.0, 1.0, 0.2}, {0, 0.0, 2.0, 0.5}};
    g_hubs[1].consumers[0].linkEfficiency = 0.5;
    g_hubs[0].providers[0].linkEfficiency = 0.9;
    g_performanceEvents.push_back(
        PerformanceEvent{0, EntityKinds::Provider, 0, {{1.0, 50.0}}, true});
    planInterval(0, 2);
    // 10 x 0.9 x 0.4 in the first hour, 10 x 0.9 x 0.5 x 50 % in the second.
    EXPECT_DOUBLE_EQ(plan.providerEnergy[0][0], 3.6 + 2.25);
    // A consumer's link works the other way from a provider's: the hub must supply more than the
    // consumer gets, so 5 kW / 0.5 = 10 kW over two hours is 20 kWh.
    EXPECT_DOUBLE_EQ(plan.demandEnergy[1], 20.0);
}

TEST_F(HorizonPlanTest, BatteryAvailabilityIsBoundedByItsLinkAndItsStoredEnergy) {
    ResourceRecord battery = resource("B1", 20.0, 0.9);
    battery.capacity = 100.0;
    battery.linkCapacity = 15.0;
    battery.minSoc = 25.0;
    g_hubs[1].bStorage.push_back(battery);
    const struct {
        double stored;
        int intervals;
        double availability;
    } cases[] = {
        {40.0, 2, 0.9 * 15.0}, // 15 kWh above the minimum, 27 kWh deliverable
        {100.0, 1, 13.5},      // 75 kWh above the minimum, 15 kW x 0.9 x 1 h deliverable
        {25.0, 2, 0.0},        // at the minimum
        {10.0, 2, 0.0},        // below it
    };
    for (const auto& c : cases) {
        // One inner list per hub; HUB1 has no battery, so its list is empty.
        plan.storedEnergy = {{}, {c.stored}};
        planHorizonModeB(plan, 0, c.intervals);
        EXPECT_DOUBLE_EQ(plan.batteryAvailability[1], c.availability) << "stored " << c.stored;
    }
}

// HUB1 takes HUB2's whole surplus over line 1 (B to A); HUB3 could then only be reached from
// HUB4 through HUB1 and HUB2, which needs line 1 from A to B.
TEST_F(HorizonPlanTest, SingleDirectionLineUsedOneWayIsNotOfferedTheOther) {
    // Starts again with four hubs, without the two resources that the fixture added.
    installEmptyHubs(4);
    g_hubs[0].consumers.push_back(resource("C1", 5.0));
    g_hubs[1].providers.push_back(resource("P2", 5.0));
    g_hubs[2].consumers.push_back(resource("C3", 5.0));
    g_hubs[3].providers.push_back(resource("P4", 10.0));
    addLine(0, 1, 100.0, 1.0, 1.0);
    addLine(3, 0, 100.0, 1.0, 1.0);
    addLine(1, 2, 100.0, 1.0, 1.0);
    enableFixedExternal(2, 50.0);
    planInterval(0, 1);
    EXPECT_EQ(plan.directionMask, (std::vector<int>{kMaskAllowsBA, 0, 0}));
    EXPECT_DOUBLE_EQ(plan.externalEligibility[2], 5.0);

    g_lines[0].singleDirection = false;
    planInterval(0, 1);
    EXPECT_EQ(plan.directionMask,
              (std::vector<int>{kMaskAllowsAB | kMaskAllowsBA, kMaskAllowsAB, kMaskAllowsAB}));
    EXPECT_EQ(plan.externalEligibility[2], 0.0);
}

TEST_F(HorizonPlanTest, AuditLinesFollowEveryPlan) {
    addLine(0, 1, 100.0, 0.5, 1.0);
    enableFixedExternal(1, 2.5);
    planInterval(0, 2);
    // The first time stamps the lines, the second is named as the next update. Two hours give 20
    // kWh at HUB1, 10 kWh needed at HUB2 and 2 x 2.5 = 5 kWh of external capacity; the 20 kWh
    // arrive as 10 over the line, so the eligibility is 0.
    logHorizonAudit(plan, 0.0, 2.0);
    EXPECT_EQ(g_eventLog,
              (std::vector<std::string>{
                  "t=0.000 h | INFO | HORIZON AUDIT HUB1 provider=20.000000 kWh; "
                  "consumer=0.000000 kWh; external capacity=0.000000 kWh; battery "
                  "availability=0.000000 kWh; external eligibility=0.000000 kWh",
                  "t=0.000 h | INFO | HORIZON AUDIT HUB2 provider=0.000000 kWh; "
                  "consumer=10.000000 kWh; external capacity=5.000000 kWh; battery "
                  "availability=0.000000 kWh; external eligibility=0.000000 kWh",
                  "t=0.000 h | INFO | HORIZON AUDIT LINE1 direction-mask=1",
                  "t=0.000 h | INFO | Mode B horizon energy plan updated; next scheduled update at "
                  "2.000 h",
              }));
}

} // namespace
