/*
 * Pins how performanceFactor turns the schedules in the shared list g_performanceEvents into a
 * multiplier: the percentage of the latest step reached, divided by 100, or 1 when nothing
 * applies. SetUp empties the list after the base fixture's own setup, and addEvent appends to it,
 * so the order of the addEvent calls is the order of the schedules.
 */
#include "engine/performance_events.h"

#include "engine/configuration_state.h"
#include "support/engine_fixture.h"

namespace {

class PerformanceEventsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_performanceEvents.clear();
    }

    static void addEvent(int hub, int kind, int index, std::vector<EventPoint> points,
                         bool enabled = true) {
        g_performanceEvents.push_back(
            PerformanceEvent{hub, kind, index, std::move(points), enabled});
    }
};

TEST_F(PerformanceEventsTest, WithoutAnApplicableScheduleTheFactorIsOne) {
    EXPECT_EQ(performanceFactor(0, EntityKinds::Provider, 0, 5.0), 1.0);
    addEvent(0, EntityKinds::Provider, 1, {{0.0, 10.0}});
    addEvent(1, EntityKinds::Provider, 0, {{0.0, 10.0}});
    addEvent(0, EntityKinds::BStorage, 0, {{0.0, 10.0}});
    addEvent(0, EntityKinds::ExternalProvider, 0, {});
    EXPECT_EQ(performanceFactor(0, EntityKinds::Provider, 0, 5.0), 1.0);
    EXPECT_EQ(performanceFactor(0, EntityKinds::ExternalProvider, 0, 5.0), 1.0);
    addEvent(1, EntityKinds::BStorage, 0, {{2.0, 10.0}});
    EXPECT_EQ(performanceFactor(1, EntityKinds::BStorage, 0, 1.9), 1.0);
}

TEST_F(PerformanceEventsTest, OnlyTheFirstScheduleOfAnEntityCounts) {
    addEvent(0, EntityKinds::Provider, 0, {{0.0, 20.0}}, false);
    addEvent(0, EntityKinds::Provider, 0, {{0.0, 40.0}});
    EXPECT_EQ(performanceFactor(0, EntityKinds::Provider, 0, 1.0), 1.0);
    // Until here the disabled first entry hid the enabled second one. Once enabled it gives 20 /
    // 100 = 0.2, and the second entry's 0.4 still plays no part.
    g_performanceEvents[0].enabled = true;
    EXPECT_DOUBLE_EQ(performanceFactor(0, EntityKinds::Provider, 0, 1.0), 0.2);
}

TEST_F(PerformanceEventsTest, StepsTakeEffectFromTheirOwnTime) {
    addEvent(0, EntityKinds::Provider, 0, {{1.0, 50.0}, {3.0, 0.0}, {4.0, 80.0}});
    // A step counts from slightly before its time: 1.0 - 0.5e-10 already gives 0.5, while 1.0 -
    // 2e-10 is still 1.0. The last step holds on.
    const struct {
        double t;
        double factor;
    } cases[] = {
        {0.999, 1.0}, {1.0, 0.5}, {1.0 - 0.5e-10, 0.5}, {1.0 - 2e-10, 1.0}, {2.99, 0.5},
        {3.0, 0.0},   {3.5, 0.0}, {4.0, 0.8},           {100.0, 0.8},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(performanceFactor(0, EntityKinds::Provider, 0, c.t), c.factor)
            << "t=" << c.t;
    }
}

} // namespace
