/*
 * Checks the functions that append named result series to catalogues, and the call that empties
 * the global ones again. The first test drives the registrars through one table, where each row
 * pairs a call with the catalogue it should fill and the record it should leave there. The second
 * covers the stability catalogue, whose group numbers live in a separate vector matched by
 * position. Both count records from zero, so the catalogues have to be empty when a test starts.
 */
#include "results/series_registry.h"

#include "results/result_store.h"
#include "support/engine_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using SeriesRegistryTest = EngineFixture;

// A hub of -1 is expected from the registrars that are given neither a hub index nor a trace, such
// as the resource power one.
struct RegistrationCase {
    const char* what;
    std::function<void(const std::vector<double>&)> registerSeries;
    std::vector<SeriesRecord>* catalogue;
    std::string label;
    int hub;
    int kind;
};

TEST_F(SeriesRegistryTest, EachRegistrationFormsItsLabelHubAndKind) {
    // The trace has a tariff and a power of its own so the checks below can tell that neither
    // reaches the record: 0.0 and {1.0, 2.0} are expected, not 0.3 and {5.0}.
    EntityTrace provider;
    provider.name = "P1";
    provider.hub = 2;
    provider.tariff = 0.3;
    provider.power = {5.0};
    EntityTrace consumer = provider;
    consumer.name = "C1";
    consumer.hub = 1;
    ResourceRecord battery;
    battery.id = "B1";
    std::vector<SeriesRecord> valuation;

    // Hub index 11 must read HUB12 in the valuation label: labels count from one, while the hub
    // field keeps the zero-based index.
    const RegistrationCase cases[] = {
        {"sinker",
         [](const auto& v) { registerSinkerEconomicsSeries("S1", 0, "Remuneration [EUR]", v); },
         &g_sinkerEconomicsSeries, "S1 | Remuneration [EUR]", 0, SeriesKinds::Derived},
        {"resource power",
         [](const auto& v) { registerResourcePowerSeries("NETWORK | x [kW]", v, 6); },
         &g_resourcePowerSeries, "NETWORK | x [kW]", -1, 6},
        {"valuation",
         [&](const auto& v) { registerValuationSeries(valuation, 11, "Cost [EUR/kWh]", v); },
         &valuation, "HUB12 | Cost [EUR/kWh]", 11, SeriesKinds::Derived},
        {"provider",
         [&](const auto& v) { registerProviderEconomicsSeries(provider, "Offered tariff", v); },
         &g_providerEconomicsSeries, "P1 | Offered tariff", 2, SeriesKinds::Derived},
        {"battery",
         [&](const auto& v) { registerBatteryEconomicsSeries(battery, 3, "Revenue [EUR]", v); },
         &g_batteryEconomicsSeries, "B1 | Revenue [EUR]", 3, SeriesKinds::Derived},
        {"consumer",
         [&](const auto& v) { registerConsumerEconomicsSeries(consumer, "Bill [EUR]", v); },
         &g_consumerEconomicsSeries, "C1 | Bill [EUR]", 1, SeriesKinds::Derived},
        {"hub economics", [](const auto& v) { registerHubEconomicsSeries("HUB1 | y", v); },
         &g_hubEconomicsSeries, "HUB1 | y", -1, SeriesKinds::Derived},
    };
    std::vector<double> values = {1.0, 2.0};
    for (const RegistrationCase& c : cases) {
        c.registerSeries(values);
        // Stops the test before back() could run on an empty vector.
        ASSERT_EQ(c.catalogue->size(), 1u) << c.what;
        const SeriesRecord& series = c.catalogue->back();
        EXPECT_EQ(series.name, c.label) << c.what;
        EXPECT_EQ(series.hub, c.hub) << c.what;
        EXPECT_EQ(series.kind, c.kind) << c.what;
        EXPECT_EQ(series.tariff, 0.0) << c.what;
        EXPECT_EQ(series.power, (std::vector<double>{1.0, 2.0})) << c.what;
        EXPECT_TRUE(series.soc.empty()) << c.what;
    }
    EXPECT_EQ(values, (std::vector<double>{1.0, 2.0})); // each kept its own copy
}

TEST_F(SeriesRegistryTest, StabilityGroupsStayParallelAndClearingEmptiesAll) {
    registerStabilitySeries(3, "GSF(t) [dimensionless]", {0.9});
    registerStabilitySeries(0, "SSF(t) [dimensionless]", {1.0});
    ASSERT_EQ(g_stabilitySeries.size(), 2u);
    // Groups keep registration order, 3 then 0; sorting them would pair one series with the group
    // of the other.
    EXPECT_EQ(g_stabilitySeriesGroups, (std::vector<int>{3, 0}));
    EXPECT_EQ(g_stabilitySeries[1].name, "SSF(t) [dimensionless]");
    EXPECT_EQ(g_stabilitySeries[1].hub, -1);
    EXPECT_EQ(g_stabilitySeries[1].kind, SeriesKinds::Derived);

    registerHubEconomicsSeries("x", {});
    g_hubBalanceSeries.emplace_back();
    clearSeriesCatalogues();
    EXPECT_TRUE(g_stabilitySeries.empty());
    EXPECT_TRUE(g_stabilitySeriesGroups.empty());
    EXPECT_TRUE(g_hubEconomicsSeries.empty());
    EXPECT_TRUE(g_hubBalanceSeries.empty());
}

} // namespace
