/*
 * Breaks one thing at a time in the default configuration and compares the refusal text word for
 * word. Each row of a table edits a fresh copy, which a single parameterised test then passes to
 * the rule check. Separate tests cover what a single edit cannot show: which rule speaks first
 * when several fail, how validation of the global configuration stores its verdict, and the ID
 * check at full network size. Since the texts are matched exactly, rewording a message or
 * reordering the rules means changing the expectations here.
 */
#include "engine/configuration_state.h"
#include "engine/results_state.h"
#include "engine/rule_check.h"
#include "support/engine_fixture.h"

#include <functional>
#include <limits>

namespace {

// NaN makes every ordered comparison false, so a rule written as "refuse if below zero" would let
// it through. The NaN rows hold the rules to refusing it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Infinity satisfies a plain lower bound such as "greater than zero", so only a finiteness test or
// an upper bound stops it.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shared by the rows on the Horizon. A non-finite Horizon gets this text in Mode A too, although
// Mode A ignores the range and the multiple.
const std::string kModeBText = "Invalid Mode B Scheduling Horizon: must be an integer multiple "
                               "of dt and between dt and half the simulation duration.";

// A named edit and the text it must lead to. The edit is a std::function, so rows can hold lambdas
// of any shape.
struct RuleCase {
    const char* name;
    std::function<void(ConfigurationAggregate&)> change;
    std::string expected; // empty: the check passes
};

// GoogleTest finds this overload through the argument's namespace. Without it a failing case would
// be printed as the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Both shorthands return references into the configuration under test, so edits through them reach
// the check. They need the default first HUB to have at least one battery and one provider.
ResourceRecord& bat(ConfigurationAggregate& c) { return c.hubs[0].bStorage[0]; }
ResourceRecord& prov(ConfigurationAggregate& c) { return c.hubs[0].providers[0]; }

// Leaving out the points gives an event with an empty list, which the rules accept.
PerformanceEvent event(int hub, int kind, int index, std::vector<EventPoint> points = {}) {
    PerformanceEvent e;
    e.hub = hub;
    e.kind = kind;
    e.index = index;
    e.points = std::move(points);
    return e;
}

class RuleCheckTest : public EngineFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleCheckTest, RefusesWithTheFirstFailedRuleText) {
    // A new copy for each case, so no edit leaks into the next.
    ConfigurationAggregate config = defaultConfiguration();
    GetParam().change(config);
    // The check must overwrite the text even when it passes. If it only wrote on failure, "stale"
    // would survive and the comparison with the passed text would fail.
    std::string message = "stale";
    const bool passed = checkConfigurationRules(config, message);
    if (GetParam().expected.empty()) {
        EXPECT_TRUE(passed) << message;
        EXPECT_EQ(message, kCrcPassedText);
    } else {
        EXPECT_FALSE(passed);
        EXPECT_EQ(message, GetParam().expected);
    }
}

// The default run lasts 24 h in steps of 0.5 h, which the limits in the rows build on. A step of
// 0.00024 gives exactly 100000 intervals and passes; 0.0002 gives 120000 and fails. A Mode B
// Horizon may reach 12 h. Its distance from a whole number of steps has a small tolerance: 1.0 +
// 0.5e-7 is 2.0000001 steps and passes, 1.0 + 1e-7 is 2.0000002 steps and fails.
const RuleCase kCases[] = {
    {"DefaultPasses", [](auto&) {}, ""},
    {"NoHubs", [](auto& c) { c.hubs.clear(); }, "HUB count must be 1..32"},
    {"ThirtyThreeHubsBeforeBadTimeBase",
     [](auto& c) {
         c.hubs.resize(33);
         // The external providers must grow with the HUBs, since a different count is a fault of
         // its own.
         c.externalProviders.resize(33);
         // A second fault on purpose: the HUB count must be reported before the time base.
         c.step = -1;
     },
     "HUB count must be 1..32"},
    {"ThirtyTwoHubsPass",
     [](auto& c) {
         c.hubs.resize(32);
         // Without this line the case would fail on the count mismatch. The added HUBs have no
         // resources, which is allowed.
         c.externalProviders.resize(32);
     },
     ""},
    {"TooManyIntervals", [](auto& c) { c.step = 0.0002; },
     "Invalid simulation duration or time step"},
    {"ExactlyOneHundredThousandIntervals", [](auto& c) { c.step = 0.00024; }, ""},
    {"ZeroDuration", [](auto& c) { c.duration = 0; }, "Invalid simulation duration or time step"},
    {"InfiniteDuration", [](auto& c) { c.duration = kInf; },
     "Invalid simulation duration or time step"},
    {"NaNStep", [](auto& c) { c.step = kNaN; }, "Invalid simulation duration or time step"},
    {"NaNReservedValue", [](auto& c) { c.reservedSimValue = kNaN; },
     "Invalid simulation duration or time step"},
    {"ModeBHorizonOneStep", [](auto& c) { c.mode = 1; c.horizon = 0.5; }, ""},
    {"ModeBHorizonTwoSteps", [](auto& c) { c.mode = 1; c.horizon = 1.0; }, ""},
    {"ModeBHorizonHalfDuration", [](auto& c) { c.mode = 1; c.horizon = 12.0; }, ""},
    {"ModeBHorizonNotAMultiple", [](auto& c) { c.mode = 1; c.horizon = 0.75; }, kModeBText},
    {"ModeBHorizonBelowStep", [](auto& c) { c.mode = 1; c.horizon = 0.4; }, kModeBText},
    {"ModeBHorizonAboveHalf", [](auto& c) { c.mode = 1; c.horizon = 12.5; }, kModeBText},
    {"ModeBHorizonWithinMultipleTolerance",
     [](auto& c) { c.mode = 1; c.horizon = 1.0 + 0.5e-7; }, ""},
    {"ModeBHorizonOutsideMultipleTolerance",
     [](auto& c) { c.mode = 1; c.horizon = 1.0 + 1e-7; }, kModeBText},
    {"ModeBHorizonNaN", [](auto& c) { c.mode = 1; c.horizon = kNaN; }, kModeBText},
    {"ModeAIgnoresHorizonRange", [](auto& c) { c.horizon = 0.3; }, ""},
    {"ModeANonFiniteHorizon", [](auto& c) { c.horizon = kInf; }, kModeBText},
    {"ModeTwo", [](auto& c) { c.mode = 2; }, "Invalid mode"},
    {"TooManyResources", [](auto& c) { c.hubs[1].sinkers.resize(201); }, "Too many resources"},
    {"BatteryMinEqualsMax", [](auto& c) { bat(c).minSoc = 50; bat(c).maxSoc = 50; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryInitialBelowMinimumPasses", [](auto& c) { bat(c).initialSoc = 10; }, ""},
    {"BatteryMaxChargeLegacy", [](auto& c) { bat(c).maxCharge = -1; }, ""},
    {"BatteryMaxChargeBelowLegacy", [](auto& c) { bat(c).maxCharge = -1.5; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryMaxChargeInfinite", [](auto& c) { bat(c).maxCharge = kInf; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryChargingModeSix", [](auto& c) { bat(c).chargingMode = 6; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryChargingModeNegative", [](auto& c) { bat(c).chargingMode = -1; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryInitialAbove100", [](auto& c) { bat(c).initialSoc = 100.5; },
     "Invalid resource in HUB1 / B_Storage"},
    {"BatteryNegativeSellProfit", [](auto& c) { bat(c).sellProfit = -1; },
     "Invalid resource in HUB1 / B_Storage"},
    {"ConsumerZeroEfficiency", [](auto& c) { c.hubs[1].consumers[0].linkEfficiency = 0; },
     "Invalid resource in HUB2 / Consumers"},
    {"ConsumerEfficiencyAboveOne", [](auto& c) { c.hubs[1].consumers[0].linkEfficiency = 1.01; },
     "Invalid resource in HUB2 / Consumers"},
    {"ProviderNegativeTariff", [](auto& c) { prov(c).tariff = -0.1; },
     "Invalid resource in HUB1 / Providers"},
    {"ProviderNaNPower", [](auto& c) { prov(c).power = kNaN; },
     "Invalid resource in HUB1 / Providers"},
    {"ProviderNegativeDistance", [](auto& c) { prov(c).distance = -1; },
     "Invalid resource in HUB1 / Providers"},
    {"ProviderNaNSocFieldIsNotSavable", [](auto& c) { prov(c).minSoc = kNaN; },
     "Invalid resource in HUB1 / Providers"},
    {"SinkerBadId",
     [](auto& c) {
         // A copied consumer is a ready-made valid record, so the "|" in the ID is the only thing
         // wrong with it.
         ResourceRecord sinker = c.hubs[0].consumers[0];
         sinker.id = "S|1";
         c.hubs[1].sinkers.push_back(sinker);
     },
     "Invalid resource in HUB2 / Sinkers"},
    {"SinkerInfiniteSellProfit",
     [](auto& c) {
         ResourceRecord sinker = c.hubs[0].consumers[0];
         // The copy needs an ID of its own, or it would also repeat the consumer's.
         sinker.id = "S1";
         sinker.sellProfit = kInf;
         c.hubs[1].sinkers.push_back(sinker);
     },
     "Invalid resource in HUB2 / Sinkers"},
    {"EmptyId", [](auto& c) { prov(c).id.clear(); }, "Invalid resource in HUB1 / Providers"},
    {"ExternalCountMismatch", [](auto& c) { c.externalProviders.pop_back(); },
     "External provider/HUB count mismatch"},
    {"DisabledExternalWithZeroPmaxPasses", [](auto& c) { c.externalProviders[1].pmax = 0; }, ""},
    {"EnabledExternalWithZeroPmax", [](auto& c) { c.externalProviders[1].enabled = true; },
     "Invalid external provider for HUB2"},
    {"EnabledExternalValid",
     [](auto& c) {
         // The last field is the length: zero is accepted here, while NaN is refused in the next
         // row.
         c.externalProviders[0] = {false, "", true, 10, 0.3, 10, 0};
     },
     ""},
    {"EnabledExternalNaNLength",
     [](auto& c) { c.externalProviders[0] = {false, "", true, 10, 0.3, 10, kNaN}; },
     "Invalid external provider for HUB1"},
    {"DuplicateIdAcrossHubs", [](auto& c) { c.hubs[1].consumers[0].id = "HUB1_Prov1"; },
     "Duplicate resource ID: HUB1_Prov1. Edit the ID to make it unique."},
    {"IdsAreCaseSensitive", [](auto& c) { c.hubs[1].consumers[0].id = "hub1_prov1"; }, ""},
    {"ProfileAboveMaximumWithinTolerance",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The provider's maximum is 120 kW. An excess of 5e-10 is taken as rounding, one of 0.001
         // in the next case is not.
         prov(c).profile = {{0, 120.0 + 5e-10}, {24, 10}};
     },
     ""},
    {"ProfileAboveMaximum",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The fault lies in the middle sample, so the message must take its time and value from
         // there, both with three decimals.
         prov(c).profile = {{0, 10}, {12, 120.001}, {24, 10}};
     },
     "HUB1 / provider HUB1_Prov1 / time 12.000 h: scheduled power 120.001 kW exceeds maximum "
     "120.000 kW"},
    {"ConsumerProfileAboveDemand",
     [](auto& c) {
         auto& cons = c.hubs[1].consumers[0];
         cons.profilePeriod = 2;
         // For a consumer the limit is its demand, 110 kW, and the fault is already in the first
         // sample at time zero.
         cons.profile = {{0, 111}, {2, 10}};
     },
     "HUB2 / consumer HUB2_Cons1 / time 0.000 h: scheduled power 111.000 kW exceeds maximum "
     "110.000 kW"},
    {"ProfileSingleSample",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The period is valid and the sample is at zero, but nothing stands at 24 h. One sample
         // cannot be both start and end.
         prov(c).profile = {{0, 10}};
     },
     "Profile must start at zero and end at its inferred cycle time"},
    {"ProfileTwoSamples",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The smallest profile that passes: one sample at zero and one at the period.
         prov(c).profile = {{0, 10}, {24, 10}};
     },
     ""},
    {"ProfileNotStartingAtZero",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         prov(c).profile = {{1, 10}, {24, 10}};
     },
     "Profile must start at zero and end at its inferred cycle time"},
    {"ProfileZeroPeriod", [](auto& c) { prov(c).profile = {{0, 10}, {24, 10}}; },
     "Invalid profile period/sample count"},
    {"ProfileTooManySamples",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The 10001 samples are identical, so their times do not increase either. The expected
         // text shows that the count is tested first.
         prov(c).profile.resize(10001);
     },
     "Invalid profile period/sample count"},
    {"ProfileTimesNotIncreasing",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The ends are right and only the repeated 5 is wrong: equal times are refused, not just
         // falling ones.
         prov(c).profile = {{0, 10}, {5, 10}, {5, 10}, {24, 10}};
     },
     "Invalid time profile: times must be strictly increasing from 0 to period"},
    {"ProfileNaNValue",
     [](auto& c) {
         prov(c).profilePeriod = 24;
         // The times are valid here; a NaN value is reported with the same text as bad times.
         prov(c).profile = {{0, kNaN}, {24, 10}};
     },
     "Invalid time profile: times must be strictly increasing from 0 to period"},
    {"BatteryProfileNotExamined",
     [](auto& c) { bat(c).profile = {{5, -1}}; }, ""},
    {"SwappedDuplicateLine",
     [](auto& c) {
         LineRecord line = c.lines[0];
         // A link is an unordered pair of HUBs, so B to A repeats A to B.
         std::swap(line.hubA, line.hubB);
         c.lines.push_back(line);
     },
     "Duplicate inter-HUB link"},
    {"SelfLine",
     [](auto& c) {
         // HUB index 1 exists, so the line is refused only because both its ends are the same HUB.
         c.lines[0].hubA = 1;
         c.lines[0].hubB = 1;
     },
     "Invalid inter-HUB link #1"},
    {"LineToMissingHub", [](auto& c) { c.lines[0].hubB = 2; }, "Invalid inter-HUB link #1"},
    {"LineNaNLength", [](auto& c) { c.lines[0].length = kNaN; }, "Invalid inter-HUB link #1"},
    {"LineZeroEfficiency", [](auto& c) { c.lines[0].efficiencyBA = 0; },
     "Invalid inter-HUB link #1"},
    {"ExternalEventIndexOne",
     [](auto& c) { c.performanceEvents.push_back(event(0, 4, 1)); },
     "Event references a missing supply entity"},
    {"ConsumerEvent", [](auto& c) { c.performanceEvents.push_back(event(0, 1, 0)); },
     "Event references a missing supply entity"},
    {"EventWithoutPointsPasses", [](auto& c) { c.performanceEvents.push_back(event(1, 2, 0)); },
     ""},
    {"ExternalEventOnDisabledProviderPasses",
     [](auto& c) { c.performanceEvents.push_back(event(1, 4, 0, {{0, 50}})); }, ""},
    {"EventPercentAbove100",
     [](auto& c) { c.performanceEvents.push_back(event(0, 0, 0, {{0, 50}, {1, 100.5}})); },
     "Event times must increase strictly and performance must be 0..100%"},
    {"EventTimesNotIncreasing",
     [](auto& c) { c.performanceEvents.push_back(event(0, 0, 0, {{2, 50}, {2, 60}})); },
     "Event times must increase strictly and performance must be 0..100%"},
    {"EventNaNTime",
     [](auto& c) { c.performanceEvents.push_back(event(0, 0, 0, {{kNaN, 50}})); },
     "Event times must increase strictly and performance must be 0..100%"},
    {"DeratingEmptyWindow", [](auto& c) { c.deratingWindows.push_back({0, 5, 5, 0.5}); },
     "Invalid power event #1"},
    {"DeratingSecondWindowInfinite",
     [](auto& c) {
         // The first window is valid, so the message must name #2. The number counts windows from
         // 1.
         c.deratingWindows.push_back({0, 1, 5, 0.5});
         c.deratingWindows.push_back({1, 1, kInf, 0.5});
     },
     "Invalid power event #2"},
    {"DeratingFractionAboveOne", [](auto& c) { c.deratingWindows.push_back({0, 1, 5, 1.5}); },
     "Invalid power event #1"},
    {"DeratingValid", [](auto& c) { c.deratingWindows.push_back({1, 0, 5, 1.0}); }, ""},
};

// The row names become the ends of the test names, so they must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Rules, RuleCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RuleOrderTest = EngineFixture;

TEST_F(RuleOrderTest, ResourcesAreCheckedBeforeExternalProvidersAndIds) {
    ConfigurationAggregate config = defaultConfiguration();
    // Three faults at once: no external providers, a repeated ID and a negative tariff. Only the
    // tariff may be reported, because resources are examined first.
    config.externalProviders.clear();
    config.hubs[1].consumers[0].id = "HUB1_Prov1";
    config.hubs[1].providers[0].tariff = -1;
    std::string message;
    EXPECT_FALSE(checkConfigurationRules(config, message));
    EXPECT_EQ(message, "Invalid resource in HUB2 / Providers");
}

TEST_F(RuleOrderTest, ValidateStoresTheResultAndLeavesTheConfigurationAlone) {
    std::string message;
    EXPECT_TRUE(ezuValidate(message));
    // The flag must be true here, or the later false would not prove that a failed validation
    // clears it.
    EXPECT_TRUE(g_configValidated);
    // Both ends of the line are now HUB 0.
    g_lines[0].hubB = 0;
    // Copied after the faulty edit, so the last comparison shows that validation neither repairs
    // nor changes what it refuses.
    const ConfigurationAggregate before = g_configuration;
    EXPECT_FALSE(ezuValidate(message));
    EXPECT_FALSE(g_configValidated);
    EXPECT_EQ(message, "Invalid inter-HUB link #1");
    EXPECT_EQ(g_configuration, before);
}

// Spaces are allowed. An empty text, "|" and either line-break character are refused.
TEST_F(RuleOrderTest, FileSafeField) {
    EXPECT_TRUE(isFileSafeField("HUB1 Prov"));
    EXPECT_FALSE(isFileSafeField(""));
    EXPECT_FALSE(isFileSafeField("a|b"));
    EXPECT_FALSE(isFileSafeField("a\rb"));
    EXPECT_FALSE(isFileSafeField("a\n"));
}

TEST_F(RuleOrderTest, UniqueIdsOnTheLargestNetwork) {
    std::vector<HubRecord> hubs(kMaxHubs);
    for (int h = 0; h < kMaxHubs; ++h) {
        for (int kind = 0; kind < 4; ++kind) {
            // The reference is needed: filling a copy would leave the HUBs themselves empty.
            auto& list = hubResourceList(hubs[h], kind);
            list.resize(kMaxResourcesPerList);
            for (int i = 0; i < kMaxResourcesPerList; ++i) {
                // HUB, kind and index all go into the ID, separated by underscores so that no two
                // combinations can run together into one text. That makes 32 * 4 * 200 = 25600
                // different IDs.
                list[i].id = "R" + std::to_string(h) + "_" + std::to_string(kind) + "_" +
                             std::to_string(i);
            }
        }
    }
    std::string message;
    EXPECT_TRUE(checkUniqueResourceIds(hubs, message));
    // On success this check leaves the message empty; the passed text comes from
    // checkConfigurationRules.
    EXPECT_TRUE(message.empty());
    // Repeats the ID of HUB 0, kind 0, index 0 in the last Sinker of the last HUB, so the
    // comparison must reach across HUBs and kinds.
    hubs[31].sinkers[199].id = "R0_0_0";
    EXPECT_FALSE(checkUniqueResourceIds(hubs, message));
    EXPECT_EQ(message, "Duplicate resource ID: R0_0_0. Edit the ID to make it unique.");
}

} // namespace
