/*
 * Fixes the values of the default network one by one and checks the helpers that read the live
 * configuration. The live aggregate is the global g_configuration, and names such as g_hubs and
 * g_timeStep refer to its parts, so a test that assigns one changes what the others and the rule
 * check see. A changed default has to be changed here as well.
 */
#include "engine/configuration.h"
#include "engine/configuration_state.h"
#include "engine/rule_check.h"
#include "support/engine_fixture.h"

namespace {

using ConfigurationTest = EngineFixture;

// The parameters are the values that differ between the default resources; what they share is
// fixed in the body. Exact comparison of doubles works because the values are stored constants,
// not results of arithmetic. The trace adds the id to a failure message, since six calls share
// these lines.
void expectResource(const ResourceRecord& r, const char* id, double power, double capacity,
                    double tariff, double linkCapacity) {
    SCOPED_TRACE(id);
    EXPECT_EQ(r.id, id);
    EXPECT_EQ(r.power, power);
    EXPECT_EQ(r.capacity, capacity);
    EXPECT_EQ(r.tariff, tariff);
    EXPECT_EQ(r.linkCapacity, linkCapacity);
    EXPECT_EQ(r.linkEfficiency, 1.0);
    EXPECT_FALSE(r.fixedAtPmax);
    EXPECT_TRUE(r.description.empty());
    EXPECT_EQ(r.profilePeriod, 0.0);
    EXPECT_EQ(r.distance, 0.0);
    EXPECT_EQ(r.initialSoc, 95.0);
    EXPECT_EQ(r.minSoc, 25.0);
    EXPECT_EQ(r.maxSoc, 95.0);
    EXPECT_EQ(r.sellProfit, 5.0);
    EXPECT_EQ(r.chargingMode, 2);
    EXPECT_EQ(r.maxCharge, -1.0);
    EXPECT_TRUE(r.profile.empty());
}

TEST_F(ConfigurationTest, DefaultNetworkHasEveryDefault) {
    const ConfigurationAggregate c = defaultConfiguration();
    // These counts are asserted, not just expected, because the indexing further down would read
    // past the end of a shorter list.
    ASSERT_EQ(c.hubs.size(), 2u);
    ASSERT_EQ(c.externalProviders.size(), 2u);
    for (const ExternalProviderRecord& ep : c.externalProviders) {
        // Equality with a fresh record alone would still hold if the record's own initial values
        // changed, so two of them are also checked by value.
        EXPECT_EQ(ep, ExternalProviderRecord{});
        EXPECT_FALSE(ep.enabled);
        EXPECT_EQ(ep.pmax, 0.0);
    }
    for (const HubRecord& hub : c.hubs) {
        EXPECT_EQ(hub.providers.size(), 1u);
        EXPECT_EQ(hub.consumers.size(), 1u);
        EXPECT_EQ(hub.bStorage.size(), 1u);
        EXPECT_TRUE(hub.sinkers.empty());
    }
    // The link capacity equals the power in each of these six resources. Consumers have capacity 0
    // and batteries tariff 0.
    expectResource(c.hubs[0].providers[0], "HUB1_Prov1", 120, 120, 0.12, 120);
    expectResource(c.hubs[0].consumers[0], "HUB1_Cons1", 100, 0, 0.25, 100);
    expectResource(c.hubs[0].bStorage[0], "HUB1_Bat1", 25, 100, 0, 25);
    expectResource(c.hubs[1].providers[0], "HUB2_Prov1", 55, 55, 0.13, 55);
    expectResource(c.hubs[1].consumers[0], "HUB2_Cons1", 110, 0, 0.25, 110);
    expectResource(c.hubs[1].bStorage[0], "HUB2_Bat1", 20, 70, 0, 20);

    ASSERT_EQ(c.lines.size(), 1u);
    const LineRecord& line = c.lines[0];
    EXPECT_EQ(line.hubA, 0);
    EXPECT_EQ(line.hubB, 1);
    EXPECT_EQ(line.capacityAB, 50.0);
    EXPECT_EQ(line.efficiencyAB, 0.98);
    EXPECT_EQ(line.length, 10.0);
    EXPECT_EQ(line.capacityBA, 50.0);
    EXPECT_EQ(line.efficiencyBA, 0.98);
    EXPECT_TRUE(line.singleDirection);

    EXPECT_EQ(c.transmissionTariff, 0.0);
    EXPECT_TRUE(c.deratingWindows.empty());
    EXPECT_TRUE(c.performanceEvents.empty());
    EXPECT_EQ(c.duration, 24.0);
    EXPECT_EQ(c.step, 0.5);
    EXPECT_EQ(c.reservedSimValue, 0.4);
    EXPECT_EQ(c.horizon, 0.5);
    EXPECT_EQ(c.mode, 0);

    std::string message;
    // The rule check takes no configuration argument and works on the global one, so the defaults
    // must be installed before the call. Success also fills the message.
    g_configuration = c;
    EXPECT_TRUE(checkConfigurationRules(message));
    EXPECT_EQ(message, kCrcPassedText);
}

// These settings are not members of the aggregate, so comparing configurations says nothing about
// them; default-constructed objects are checked instead.
TEST_F(ConfigurationTest, SettingsBesideTheAggregateStartAtTheirInitialValues) {
    const MarketSettlementFlags market;
    EXPECT_FALSE(market.settleAtHighestTariff);
    EXPECT_FALSE(market.compensateUnsold);
    EXPECT_EQ(market.compensationPercent, 20.0);
    const ReportOptions options;
    EXPECT_EQ(options.power, 15u);
    EXPECT_EQ(options.economics, 15u);
}

TEST_F(ConfigurationTest, GlobalNamesAliasTheLiveAggregate) {
    g_configuration = defaultConfiguration();
    // Writing through the short names and reading through the aggregate shows that they are
    // references. With separate copies the step would still be 0.5 and the hub count 2.
    g_timeStep = 0.25;
    g_hubs.resize(3);
    EXPECT_EQ(g_configuration.step, 0.25);
    EXPECT_EQ(g_configuration.hubs.size(), 3u);
}

// Addresses are compared, so a returned copy or another list with equal contents fails. Kinds 0, 1
// and 2 select a list of their own; any other value tried, above the range or negative, gives the
// sinkers rather than an error.
TEST_F(ConfigurationTest, ResourceListByKindFallsBackToSinkers) {
    HubRecord hub;
    hub.sinkers.resize(2);
    hub.bStorage.resize(1);
    EXPECT_EQ(&hubResourceList(hub, 0), &hub.providers);
    EXPECT_EQ(&hubResourceList(hub, 1), &hub.consumers);
    EXPECT_EQ(&hubResourceList(hub, 2), &hub.bStorage);
    EXPECT_EQ(&hubResourceList(hub, 3), &hub.sinkers);
    EXPECT_EQ(&hubResourceList(hub, 7), &hub.sinkers);
    EXPECT_EQ(&hubResourceList(hub, -1), &hub.sinkers);
}

// The hub number is the index plus one, and the description appears in brackets only when there is
// one. Index 5 lies past the default network's two providers and still has to give a label.
TEST_F(ConfigurationTest, ExternalProviderLabel) {
    g_externalProviders[1].description = "Grid";
    EXPECT_EQ(externalProviderLabel(1), "HUB2 / External Provider (Grid)");
    EXPECT_EQ(externalProviderLabel(0), "HUB1 / External Provider");
    EXPECT_EQ(externalProviderLabel(5), "HUB6 / External Provider");
}

TEST_F(ConfigurationTest, CopyIsDeep) {
    ConfigurationAggregate original = defaultConfiguration();
    original.hubs[0].providers[0].profile = {{0, 10}, {24, 10}};
    ConfigurationAggregate copy = original;
    // The change is made two containers deep, in a profile point inside a resource inside a hub,
    // so a copy that shared any level would alter the original's 10. Assigning back must then
    // overwrite both changes.
    copy.hubs[0].providers[0].profile[1].value = 99;
    copy.lines[0].capacityAB = 1;
    EXPECT_EQ(original.hubs[0].providers[0].profile[1].value, 10);
    EXPECT_EQ(original.lines[0].capacityAB, 50);
    copy = original;
    EXPECT_EQ(copy, original);
}

} // namespace
