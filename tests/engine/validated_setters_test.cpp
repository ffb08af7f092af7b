/*
 * Sends edited copies of the current configuration through the engine's checked setters and
 * verifies both outcomes. A refused change must leave the configuration, results and flags as they
 * were and return the text of the failed check; an accepted one must keep the new value, drop the
 * results and mark the configuration as unsaved. The cases sit in static tables built before a
 * fixture exists, so they hold deferred calls that read the current values only when the test
 * runs. SetUp prepares the state that these calls then edit.
 */
#include "engine/configuration_state.h"
#include "engine/engine_interface.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "support/engine_fixture.h"

#include <functional>

namespace {

using Setter = std::function<bool(std::string& message)>;

// The name becomes part of the test name, so it has to be unique within its table and free of
// spaces and punctuation. Accepted cases leave the message empty because they all return the same
// success text.
struct SetterCase {
    const char* name;
    Setter call;
    std::string message;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// SetterCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

// A configuration with a performance event and valid results, so that a refused change has
// both to keep.
class SetterFixture : public EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, since the lines below change the state it sets up.
        EngineFixture::SetUp();
        g_performanceEvents.push_back(PerformanceEvent{0, 0, 0, {{0.0, 50.0}}, true});
        // Results and flags start as the opposite of what an accepted change leaves behind, so
        // both outcomes can be told apart.
        g_intervals.resize(2);
        g_resultsValid = true;
        g_configValidated = true;
        g_unsavedChanges = false;
    }
};

class RefusedSetterTest : public SetterFixture, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(RefusedSetterTest, RestoresTheOldValueAndReturnsTheCheckText) {
    // The snapshot covers the configuration as a whole, so a setter that restores its own list but
    // disturbs the performance event fails as well.
    const ConfigurationAggregate before = g_configuration;
    // Starting with some text proves that the setter replaces the message and does not append to
    // it or leave it alone.
    std::string message = "stale";
    EXPECT_FALSE(GetParam().call(message));
    EXPECT_EQ(message, GetParam().message);
    EXPECT_TRUE(g_configuration == before);
    EXPECT_TRUE(g_resultsValid);
    EXPECT_TRUE(g_configValidated);
    EXPECT_FALSE(g_unsavedChanges);
    EXPECT_EQ(g_intervals.size(), 2u);
}

Setter resourcesWith(int hub, int kind, std::function<void(std::vector<ResourceView>&)> edit) {
    // The closure outlives this call, so it captures by value; a reference to hub, kind or edit
    // would dangle. Reading ezuResources inside it postpones the read until SetUp has run.
    return [=](std::string& message) {
        std::vector<ResourceView> views = ezuResources(hub, kind);
        edit(views);
        return ezuSetResources(hub, kind, views, message);
    };
}

Setter eventsWith(std::function<void(std::vector<EventEntity>&)> edit) {
    return [=](std::string& message) {
        // The edit works on the list of entities that may carry an event, so indices such as e[2]
        // in the tables count eligible entities, not stored events.
        std::vector<EventEntity> entries = eventEligibleEntities();
        edit(entries);
        return ezuSetEvents(entries, message);
    };
}

Setter externalProvider(int hub, ExternalProviderRecord record) {
    return [=](std::string& message) { return ezuSetExternalProvider(hub, record, message); };
}

Setter linesWith(std::function<void(std::vector<LineRecord>&)> edit) {
    return [=](std::string& message) {
        // The setter receives the complete list, which is why clearing it in a case removes all
        // lines.
        std::vector<LineRecord> lines = ezuLines();
        edit(lines);
        return ezuSetLines(lines, message);
    };
}

// The fields are duration, step, Mode B horizon and mode. {24.0, 0.5, 0.75, 1} is refused because
// the horizon is 1.5 steps, while {48.0, 1.0, 4.0, 1} passes with 4 steps, below half of 48 h.
// {100000.5, 1.0, 1.0, 0} needs 100001 intervals, one above the limit.
Setter timeBase(SimulationTimeBase value) {
    return [=](std::string& message) { return ezuSetSimulationSettings(value, message); };
}

// This must stay above the table that uses it: objects of one source file are initialised in the
// order of their definition, so a later string would still be unconstructed.
const std::string kDescriptionLimits = ": at most 80 bytes and no line breaks or NUL bytes";

// Expected texts are compared in full, including names and formatted numbers, so rewording a check
// means changing its case here. The NUL case passes an explicit length of 3, as a plain literal
// would end at the NUL and become the valid text "a".
const SetterCase kRefusedCases[] = {
    {"BatteryMinimumAboveMaximum",
     resourcesWith(0, 2,
                   [](auto& v) {
                       v[0].minSoc = 90.0;
                       v[0].maxSoc = 80.0;
                   }),
     "Invalid resource in HUB1 / B_Storage"},
    {"DuplicateId", resourcesWith(0, 0, [](auto& v) { v[0].id = "HUB2_Prov1"; }),
     "Duplicate resource ID: HUB2_Prov1. Edit the ID to make it unique."},
    {"ReorderedListWithDuplicateId",
     resourcesWith(0, 0,
                   [](auto& v) {
                       ResourceView added;
                       added.id = "HUB1_Bat1";
                       v.insert(v.begin(), added); // the event would move to position 1
                   }),
     "Duplicate resource ID: HUB1_Bat1. Edit the ID to make it unique."},
    {"IdWithBar", resourcesWith(0, 0, [](auto& v) { v[0].id = "a|b"; }),
     "Invalid resource in HUB1 / Providers"},
    {"DescriptionWithLineFeed",
     resourcesWith(1, 1, [](auto& v) { v[0].description = "two\nlines"; }),
     "Invalid description in HUB2 / Consumers / HUB2_Cons1" + kDescriptionLimits},
    {"DescriptionWithNul",
     resourcesWith(0, 2, [](auto& v) { v[0].description = std::string("a\0b", 3); }),
     "Invalid description in HUB1 / B_Storage / HUB1_Bat1" + kDescriptionLimits},
    {"DescriptionOf81Bytes",
     resourcesWith(0, 0, [](auto& v) { v[0].description = std::string(81, 'd'); }),
     "Invalid description in HUB1 / Providers / HUB1_Prov1" + kDescriptionLimits},
    {"NegativeChargingModeOfConsumer", resourcesWith(0, 1, [](auto& v) { v[0].chargingMode = -1; }),
     "Invalid resource in HUB1 / Consumers"},
    {"ProfileAboveProviderMaximum",
     resourcesWith(0, 0,
                   [](auto& v) {
                       // The first point is fine; the second asks for 130 kW against a maximum of
                       // 120, and the message names that point's time.
                       v[0].profile = {{0.0, 10.0}, {12.0, 130.0}};
                   }),
     "HUB1 / provider HUB1_Prov1 / time 12.000 h: scheduled power 130.000 kW exceeds maximum "
     "120.000 kW"},
    {"ProfileNotStartingAtZero",
     resourcesWith(0, 1,
                   [](auto& v) {
                       v[0].profile = {{1.0, 5.0}, {2.0, 5.0}};
                   }),
     "Profile must start at zero and end at its inferred cycle time"},
    {"KindFour", [](std::string& m) { return ezuSetResources(0, 4, ezuResources(0, 3), m); },
     "Invalid resource kind"},
    {"KindMinusOne", [](std::string& m) { return ezuSetResources(0, -1, ezuResources(0, 3), m); },
     "Invalid resource kind"},
    {"EventPercentAbove100", eventsWith([](auto& e) {
         e[0].points = {{0.0, 120.0}};
     }),
     "Event times must increase strictly and performance must be 0..100%"},
    {"EventTimesNotIncreasing", eventsWith([](auto& e) {
         // Equal times are refused too, because the order must be strictly increasing.
         e[1].points = {{2.0, 50.0}, {2.0, 60.0}};
     }),
     "Event times must increase strictly and performance must be 0..100%"},
    {"EventOfMissingProvider", eventsWith([](auto& e) {
         // The third field is the position in the HUB's Provider list, and there is no Provider at
         // position 5.
         e.push_back(EventEntity{0, 0, 5, "", true, {}});
     }),
     "Event references a missing supply entity"},
    {"EventOfConsumer", eventsWith([](auto& e) {
         // Kind 1 is a Consumer, which exists but does not count as a supply entity.
         e.push_back(EventEntity{0, 1, 0, "", true, {}});
     }),
     "Event references a missing supply entity"},
    {"TwoEventsOfOneEntity", eventsWith([](auto& e) { e.push_back(e[0]); }),
     "Duplicate performance event for HUB1 / HUB1_Prov1"},
    {"EnabledExternalProviderWithoutPmax",
     externalProvider(0, ExternalProviderRecord{false, "", true, 0.0, 0.3, 100.0, 1.0}),
     "Invalid external provider for HUB1"},
    {"ExternalProviderDescriptionWithCarriageReturn",
     externalProvider(1, ExternalProviderRecord{false, "a\rb", false, 0.0, 0.0, 0.0, 0.0}),
     "Invalid description of HUB2 / External Provider" + kDescriptionLimits},
    {"LineToItself", linesWith([](auto& l) { l[0].hubB = 0; }), "Invalid inter-HUB link #1"},
    {"LineEfficiencyZero", linesWith([](auto& l) { l[0].efficiencyBA = 0.0; }),
     "Invalid inter-HUB link #1"},
    {"SecondLineForTheSamePair", linesWith([](auto& l) {
         // The added line names the HUBs as 1 and 0 and clashes with the link already configured
         // for that pair.
         l.push_back(LineRecord{1, 0, 5.0, 1.0, 1.0, 5.0, 1.0, true});
     }),
     "Duplicate inter-HUB link"},
    {"ZeroStep", timeBase({24.0, 0.0, 0.5, 0}), "Invalid simulation duration or time step"},
    {"TooManyIntervals", timeBase({100000.5, 1.0, 1.0, 0}),
     "Invalid simulation duration or time step"},
    {"HorizonNotAMultipleOfTheStep", timeBase({24.0, 0.5, 0.75, 1}),
     "Invalid Mode B Scheduling Horizon: must be an integer multiple of dt and between dt and "
     "half the simulation duration."},
    {"ModeTwo", timeBase({24.0, 0.5, 0.5, 2}), "Invalid mode"},
};

// The generator uses the case name as suffix, so a failure shows the broken rule instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedSetterTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

class AcceptedSetterTest : public SetterFixture,
                           public ::testing::WithParamInterface<SetterCase> {};

TEST_P(AcceptedSetterTest, KeepsTheValueAndClearsTheResults) {
    std::string message;
    EXPECT_TRUE(GetParam().call(message)) << message;
    EXPECT_EQ(message, kCrcPassedText);
    // The stored results were computed from the former configuration, so they must go as soon as a
    // change is accepted, and the earlier validation no longer counts.
    EXPECT_FALSE(g_resultsValid);
    EXPECT_FALSE(g_configValidated);
    EXPECT_TRUE(g_unsavedChanges);
    EXPECT_TRUE(g_intervals.empty());
}

// The description of exactly 80 bytes is the longest one allowed, next to the refused case with
// 81.
const SetterCase kAcceptedCases[] = {
    {"Resources", resourcesWith(0, 2, [](auto& v) { v[0].description = std::string(80, 'd'); }),
     ""},
    {"Events", eventsWith([](auto& e) {
         e[2].points = {{0.0, 10.0}};
     }),
     ""},
    {"ExternalProvider",
     externalProvider(0, ExternalProviderRecord{true, "Grid", true, 50.0, 0.3, 100.0, 1.0}), ""},
    {"Lines", linesWith([](auto& l) { l.clear(); }), ""},
    {"TimeBase", timeBase({48.0, 1.0, 4.0, 1}), ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, AcceptedSetterTest, ::testing::ValuesIn(kAcceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetterFixture, AcceptedValuesAreStoredAsGiven) {
    std::string message;
    const ExternalProviderRecord record{true, "Grid", true, 50.0, 0.3, 100.0, 1.0};
    ASSERT_TRUE(ezuSetExternalProvider(1, record, message)) << message;
    // Reading back through the public getter compares the whole record, so a field dropped on the
    // way in would show.
    EXPECT_EQ(ezuExternalProvider(1), record);

    const SimulationTimeBase settings{48.0, 1.0, 4.0, 1};
    ASSERT_TRUE(ezuSetSimulationSettings(settings, message)) << message;
    EXPECT_EQ(ezuSimulationSettings(), settings);
    EXPECT_EQ(g_reservedSimValue, 0.4) << "the reserved value is not part of the time base";

    // The line runs from HUB 1 to HUB 0 and has to come back that way round, with its two
    // efficiencies unswapped.
    const std::vector<LineRecord> lines = {LineRecord{1, 0, 5.0, 0.5, 2.0, 7.0, 0.7, false}};
    ASSERT_TRUE(ezuSetLines(lines, message)) << message;
    EXPECT_EQ(ezuLines(), lines);
}

} // namespace
