/*
 * Checks the plain-text summaries of the network configuration and of its tariffs against expected
 * wording, layout and number formats. The tests write the engine's global configuration directly
 * and then call summary functions that take no arguments, so the state has to be set before the
 * call. Two tests compare the whole text for the default two-HUB network. The other two change
 * that network and search for fragments spanning several lines, which also pins the order of
 * sections and their blank lines.
 */
#include "reports/configuration_summary.h"

#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

class ConfigurationSummaryTest : public EngineFixture {};

TEST_F(ConfigurationSummaryTest, DefaultNetworkSummary) {
    // The whole text is compared, so a changed space, decimal or section breaks the test. Empty
    // sections keep their heading, and lines end in CRLF, the last one included.
    const std::string expected =
        "ORVALENDRIX VELQUORAN v2.6.01 - NETWORK CONFIGURATION\r\n"
        "Project: (unsaved)\r\n"
        "HUBs: 2 | Inter-HUB lines: 1 | Events: 0\r\n"
        "\r\n"
        "HUB1 | Providers=1 Consumers=1 Batteries=1 Sinkers=0\r\n"
        "  Providers / HUB1_Prov1: power=120.000 kW, capacity=120.000 kWh, price=0.120 EUR/kWh, "
        "local line=120.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "  Consumers / HUB1_Cons1: power=100.000 kW, capacity=0.000 kWh, price=0.250 EUR/kWh, "
        "local line=100.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "  B_Storage / HUB1_Bat1: power=25.000 kW, capacity=100.000 kWh, price=0.000 EUR/kWh, "
        "local line=25.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "\r\n"
        "HUB2 | Providers=1 Consumers=1 Batteries=1 Sinkers=0\r\n"
        "  Providers / HUB2_Prov1: power=55.000 kW, capacity=55.000 kWh, price=0.130 EUR/kWh, "
        "local line=55.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "  Consumers / HUB2_Cons1: power=110.000 kW, capacity=0.000 kWh, price=0.250 EUR/kWh, "
        "local line=110.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "  B_Storage / HUB2_Bat1: power=20.000 kW, capacity=70.000 kWh, price=0.000 EUR/kWh, "
        "local line=20.000 kW, efficiency=1.000, distance=0.000 km\r\n"
        "\r\n"
        "EXTERNAL PROVIDERS\r\n"
        "\r\n"
        "BIDIRECTIONAL INTER-HUB LINES\r\n"
        "  HUB1 <-> HUB2 | forward capacity=50.000 kW, efficiency=0.980 | reverse capacity=50.000 "
        "kW, efficiency=0.980, length=10.000 km\r\n"
        "\r\n"
        "ENTITY PERFORMANCE EVENTS\r\n"
        "\r\n"
        "LEGACY HUB EVENTS\r\n"
        "\r\n"
        "SIMULATION | duration=24.000 h, step=0.500 h, mode label=A (Mode A per-step heuristic; "
        "Mode B periodic held-target heuristic)\r\n"
        "\r\n"
        "Use Network Settings to edit resources and lines. Save, reload, CRC, then simulate.\r\n"
        "Research simulation: native heuristic dispatch; LP equivalence is not established. Power "
        "and Economics PDF reporting is available.\r\n";
    EXPECT_EQ(networkConfigurationSummary(), expected);
    // Both entry points have to give the same text for this state.
    EXPECT_EQ(configurationSummaryText(), expected);
}

TEST_F(ConfigurationSummaryTest, SummaryListsProjectEventsAndEnabledExternalProvidersOnly) {
    g_unsavedChanges = true;
    g_projectPath = "/home/user/plan.orx";
    // The new third HUB has no resources. The external provider list is resized with it because
    // its entries are matched to HUBs by index.
    g_hubs.resize(3);
    g_externalProviders.resize(3);
    // Index 1 is reported as HUB2, since labels count from one.
    g_externalProviders[1].enabled = true;
    g_externalProviders[1].pmax = 80.0;
    g_externalProviders[1].tariff = 0.3;
    g_externalProviders[1].lineCapacity = 60.0;
    g_externalProviders[1].lineLength = 2.5;
    g_externalProviders[2].pmax = 99.0; // disabled: not listed
    // HUB index 0 and resource index 0 become "HUB1 / Battery 1"; the pairs are hours and percent.
    g_performanceEvents.push_back(
        {0, EntityKinds::BStorage, 0, {{0.0, 100.0}, {6.5, 40.0}}, false});
    // An event without points still gets its own line, with nothing after the bar.
    g_performanceEvents.push_back({2, EntityKinds::ExternalProvider, 0, {}, true});
    // The last value is a fraction: 0.25 is printed as a 25.000% reduction for HUB2.
    g_deratingWindows.push_back({1, 2.0, 4.0, 0.25});
    g_mode = 1;

    const std::string text = networkConfigurationSummary();
    EXPECT_EQ(text.substr(0, text.find("\r\n")),
              "ORVALENDRIX VELQUORAN v2.6.01 - NETWORK CONFIGURATION  [UNSAVED]");
    // The marker starts at offset 55 of the heading, so a search from 60 skips it and finds only a
    // second occurrence.
    EXPECT_EQ(text.find("[UNSAVED]", 60), std::string::npos);
    EXPECT_NE(text.find("\r\nProject: /home/user/plan.orx\r\n"), std::string::npos);
    // The count is 1 although two performance events and one derating window are set, so it is not
    // the sum of both lists.
    EXPECT_NE(text.find("\r\nHUBs: 3 | Inter-HUB lines: 1 | Events: 1\r\n"), std::string::npos);
    // HUB2's line follows the heading directly and a blank line follows it, which proves that HUB1
    // and HUB3 are left out.
    EXPECT_NE(text.find("\r\n\r\nHUB3 | Providers=0 Consumers=0 Batteries=0 Sinkers=0\r\n\r\n"
                        "EXTERNAL PROVIDERS\r\n"
                        "  HUB2 | power=80.000 kW, tariff=0.300 EUR/kWh, line capacity=60.000 kW, "
                        "line length=2.500 km\r\n\r\n"),
              std::string::npos);
    // Each point is followed by a space, so the line ends in a blank before its CRLF.
    EXPECT_NE(text.find("ENTITY PERFORMANCE EVENTS\r\n"
                        "  HUB1 / Battery 1 | (0.000 h, 100.000%) (6.500 h, 40.000%) \r\n"
                        "  HUB3 / External Provider 1 | \r\n\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("LEGACY HUB EVENTS\r\n"
                        "  HUB2 | [2.000, 4.000) h | generation reduction=25.000%\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("mode label=B ("), std::string::npos);
}

TEST_F(ConfigurationSummaryTest, TariffSummaryOfDefaultNetwork) {
    // Unlike the network summary, this text has no CRLF after its last sentence. The transmission
    // tariff is shown with six decimals, the provider, consumer and battery prices with three.
    const std::string expected =
        "ORVALENDRIX VELQUORAN - TARIFF SUMMARY (READ ONLY)\r\n\r\n"
        "MARKET SETTLEMENT SETTINGS\r\n"
        "  Settle at highest participating Provider tariff: Disabled\r\n"
        "  Compensate unsold offered energy: Disabled\r\n"
        "\r\nNETWORK TRANSMISSION TARIFF\r\n"
        "  Common tariff (all local and inter-HUB links): 0.000000 EUR/(kWh*km)\r\n\r\n"
        "HUB1\r\n"
        "  HUB1_Prov1 | Provider selling price: 0.120 EUR/kWh\r\n"
        "  HUB1_Cons1 | Consumer buying price: 0.250 EUR/kWh\r\n"
        "  HUB1_Bat1 | Initial sell price: 0.000 EUR/kWh | Sell profit: 5.000%\r\n"
        "\r\n"
        "HUB2\r\n"
        "  HUB2_Prov1 | Provider selling price: 0.130 EUR/kWh\r\n"
        "  HUB2_Cons1 | Consumer buying price: 0.250 EUR/kWh\r\n"
        "  HUB2_Bat1 | Initial sell price: 0.000 EUR/kWh | Sell profit: 5.000%\r\n"
        "\r\n"
        "Tariffs and settlement settings are read from the active configuration. This is a "
        "non-editable summary.";
    EXPECT_EQ(tariffSummaryText(), expected);
}

TEST_F(ConfigurationSummaryTest, TariffSummaryWithCompensationSinkerAndExternalProvider) {
    g_marketSettlement.settleAtHighestTariff = true;
    // Enabling compensation adds a percentage line that the default summary does not have.
    g_marketSettlement.compensateUnsold = true;
    // Two decimals are kept, so 12.3456 reads 12.35%.
    g_marketSettlement.compensationPercent = 12.3456;
    g_transmissionTariff = 0.00123456;
    ResourceRecord sinker;
    sinker.id = "HUB2_Sink1";
    // Sinker compensation has six decimals because such values would vanish with three. 0.0000125
    // lies halfway between two printable values, and 0.000013 is expected.
    sinker.tariff = 0.0000125;
    g_hubs[1].sinkers.push_back(sinker);
    g_externalProviders[1].enabled = true;
    g_externalProviders[1].tariff = 0.4;
    g_hubs.resize(3);
    // Growing the vector keeps the entry at index 1 that was enabled above.
    g_externalProviders.resize(3);

    const std::string text = tariffSummaryText();
    EXPECT_NE(text.find("  Settle at highest participating Provider tariff: Enabled\r\n"
                        "  Compensate unsold offered energy: Enabled\r\n"
                        "  Compensation (% of each Provider offered tariff): 12.35%\r\n"
                        "\r\nNETWORK TRANSMISSION TARIFF\r\n"
                        "  Common tariff (all local and inter-HUB links): 0.001235 EUR/(kWh*km)"),
              std::string::npos);
    // The external purchase line closes the block of its HUB, after the Sinkers. HUB3 has neither
    // resources nor an enabled external provider, so its heading is followed by a blank line only.
    EXPECT_NE(
        text.find("  HUB2_Sink1 | Residual-energy absorption compensation: 0.000013 EUR/kWh\r\n"
                  "  HUB2_External | External purchase tariff: 0.400 EUR/kWh\r\n\r\n"
                  "HUB3\r\n\r\nTariffs"),
        std::string::npos);
}

} // namespace
