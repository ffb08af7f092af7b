/*
 * Checks the path from the global configuration to copied resource views and back, and what that
 * path does to performance events. Tests read views or event entries out of the fixture's two
 * HUBs, edit the copies, hand them to a setter, and then assert on g_hubs and g_performanceEvents.
 * An event names its resource by HUB, kind and position, so rewriting a resource list must also
 * renumber or drop events. The setters report success as a bool, and the message they fill is
 * printed when an assertion on them fails.
 */
#include "engine/configuration_state.h"
#include "engine/event_editing.h"
#include "engine/resource_views.h"
#include "support/engine_fixture.h"

namespace {

using ResourceViewsTest = EngineFixture;

TEST_F(ResourceViewsTest, ViewsCopyTheRecordsWithTheirPositions) {
    EXPECT_TRUE(ezuResources(0, 3).empty());
    const std::vector<ResourceView> batteries = ezuResources(0, 2);
    ASSERT_EQ(batteries.size(), 1u);
    EXPECT_EQ(batteries[0].id, "HUB1_Bat1");
    EXPECT_EQ(batteries[0].capacity, 100.0);
    EXPECT_EQ(batteries[0].power, 25.0);
    EXPECT_EQ(batteries[0].maxCharge, -1.0);
    EXPECT_EQ(batteries[0].sourceIndex, 0);
    // The fixture holds no Sinkers, so a kind that falls through to them gives an empty list.
    EXPECT_EQ(ezuResources(1, 7).size(), 0u) << "any other kind reads the Sinkers";
}

TEST_F(ResourceViewsTest, WritingBackSetsProviderPowerAndProfilePeriod) {
    std::vector<ResourceView> providers = ezuResources(0, 0);
    providers[0].capacity = 150.0;
    // A Provider's power is taken from its capacity, so this 1.0 must be lost: 150.0 is expected
    // for both below. A Consumer keeps the power written to it.
    providers[0].power = 1.0;
    // The period comes from the time of the last point, here 8.0. The Consumer gets no profile in
    // this test and its period stays 0.0.
    providers[0].profile = {{0.0, 10.0}, {8.0, 140.0}};
    std::vector<ResourceView> consumers = ezuResources(0, 1);
    consumers[0].power = 90.0;
    std::string message;
    ASSERT_TRUE(ezuSetResources(0, 0, providers, message)) << message;
    ASSERT_TRUE(ezuSetResources(0, 1, consumers, message)) << message;
    EXPECT_EQ(g_hubs[0].providers[0].power, 150.0);
    EXPECT_EQ(g_hubs[0].providers[0].capacity, 150.0);
    EXPECT_EQ(g_hubs[0].providers[0].profilePeriod, 8.0);
    EXPECT_EQ(g_hubs[0].consumers[0].power, 90.0);
    EXPECT_EQ(g_hubs[0].consumers[0].profilePeriod, 0.0);
}

TEST_F(ResourceViewsTest, EventsFollowTheirResourceThroughReorderingAndRemoval) {
    ResourceRecord second = g_hubs[0].providers[0];
    second.id = "HUB1_Prov2";
    g_hubs[0].providers.push_back(second);
    g_performanceEvents = {
        PerformanceEvent{0, 0, 0, {{0.0, 10.0}}, true},
        PerformanceEvent{0, 2, 0, {{0.0, 20.0}}, true}, // another kind: untouched
        PerformanceEvent{0, 0, 1, {{0.0, 30.0}}, true},
        PerformanceEvent{1, 0, 0, {{0.0, 40.0}}, true}, // another HUB: untouched
    };
    std::vector<ResourceView> views = ezuResources(0, 0);
    // After the swap the event with 10 percent moves from index 0 to 1 and the one with 30 percent
    // from 1 to 0. The events keep their own order in the vector; only their indices change.
    std::swap(views[0], views[1]);
    std::string message;
    ASSERT_TRUE(ezuSetResources(0, 0, views, message)) << message;
    EXPECT_EQ(g_hubs[0].providers[0].id, "HUB1_Prov2");
    ASSERT_EQ(g_performanceEvents.size(), 4u);
    EXPECT_EQ(g_performanceEvents[0].index, 1);
    EXPECT_EQ(g_performanceEvents[1].index, 0);
    EXPECT_EQ(g_performanceEvents[2].index, 0);
    EXPECT_EQ(g_performanceEvents[2].points[0].percent, 30.0);
    EXPECT_EQ(g_performanceEvents[3].index, 0);

    // Remove HUB1_Prov1 (now at position 1) and add a new Provider: its event goes, and the
    // new view, matching no record, brings none.
    views = ezuResources(0, 0);
    // The list read back is HUB1_Prov2, HUB1_Prov1, so this drops the latter. HUB1_Prov3 then
    // fills position 1 again, which shows that an event is not inherited by whatever takes its old
    // position.
    views.pop_back();
    ResourceView added;
    added.id = "HUB1_Prov3";
    views.push_back(added);
    ASSERT_TRUE(ezuSetResources(0, 0, views, message)) << message;
    ASSERT_EQ(g_performanceEvents.size(), 3u);
    EXPECT_EQ(g_performanceEvents[0], (PerformanceEvent{0, 2, 0, {{0.0, 20.0}}, true}));
    EXPECT_EQ(g_performanceEvents[1], (PerformanceEvent{0, 0, 0, {{0.0, 30.0}}, true}));
    EXPECT_EQ(g_performanceEvents[2].hub, 1);
}

TEST_F(ResourceViewsTest, EligibleEntitiesListEachHubsSuppliersWithTheirEvents) {
    g_externalProviders[1].description = "Grid";
    // The events are stored in reverse HUB order, while the entries come out by HUB and then by
    // kind. A disabled event still passes on its points, and an enabled one without points still
    // sets the flag.
    g_performanceEvents = {PerformanceEvent{1, 4, 0, {{0.0, 60.0}}, false},
                           PerformanceEvent{0, 2, 0, {}, true}};
    const std::vector<EventEntity> entries = eventEligibleEntities();
    const std::vector<EventEntity> expected = {
        {0, 0, 0, "HUB1 / HUB1_Prov1", false, {}},
        {0, 2, 0, "HUB1 / HUB1_Bat1", true, {}},
        {0, 4, 0, "HUB1 / External Provider", false, {}},
        {1, 0, 0, "HUB2 / HUB2_Prov1", false, {}},
        {1, 2, 0, "HUB2 / HUB2_Bat1", false, {}},
        {1, 4, 0, "HUB2 / External Provider (Grid)", false, {{0.0, 60.0}}},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(ResourceViewsTest, SettingEventsKeepsOnlyEnabledEntriesOrEntriesWithPoints) {
    std::vector<EventEntity> entries = eventEligibleEntities();
    entries[0].enabled = true;         // enabled without points: kept
    entries[1].points = {{0.0, 50.0}}; // disabled with points: kept
    entries[2].enabled = false;        // neither: dropped
    std::string message;
    ASSERT_TRUE(ezuSetEvents(entries, message)) << message;
    // The second HUB's three entries, left as they were read, are dropped as well, so two of six
    // remain.
    const std::vector<PerformanceEvent> expected = {
        PerformanceEvent{0, 0, 0, {}, true}, PerformanceEvent{0, 2, 0, {{0.0, 50.0}}, false}};
    EXPECT_EQ(g_performanceEvents, expected);
}

TEST_F(ResourceViewsTest, TotalsCountAndSumEveryHubsListOfAKind) {
    EXPECT_EQ(ezuResourceTotals(EntityKinds::Provider).count, 2);
    EXPECT_EQ(ezuResourceTotals(EntityKinds::Provider).capacitySum, 175.0);
    // The first HUB's battery gives 100.0 of this, the second HUB's the other 70.0.
    EXPECT_EQ(ezuResourceTotals(EntityKinds::BStorage).capacitySum, 170.0);
    EXPECT_EQ(ezuResourceTotals(EntityKinds::Sinker).count, 0);
}

} // namespace
