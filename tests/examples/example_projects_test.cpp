/*
 * Runs the example projects and the guide's what-if cases through the engine interface and
 * compares the outcome with two tables of expected figures. A case loads a file or starts a new
 * project, may change settings of what is now loaded, runs, and then reads dashboard metrics or
 * the start of the run log. The engine keeps project and results in global state, so that order
 * matters: a change made before loading would not act on the project under test, and metrics
 * describe the latest run. The functions that change settings share one signature so that a table
 * row can name them.
 */
#include "engine/engine_interface.h"
#include "engine/recorded_results.h"
#include "engine/simulation_run.h"
#include "results/key_metrics.h"
#include "support/run_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ExampleProjectsTest = RunFixture;

const fs::path kExamples = fs::path(EZU_SOURCE_DIR) / "examples";

// What the dashboard shows of a completed run under that name.
double dashboardValue(const std::string& name) {
    // Names are compared exactly and the first match wins, so renaming a metric fails the tests
    // here instead of skipping a check.
    for (const KeyMetric& metric : collectKeyMetrics()) {
        if (metric.name == name) {
            return metric.value;
        }
    }
    // A fatal ASSERT_ cannot be used in a function that returns a value, so the failure is
    // recorded and the caller goes on with -1.
    ADD_FAILURE() << "no dashboard metric " << name;
    return -1.0;
}

// The figures the user guide gives for each example, as the dashboard shows them.
struct ExampleResult {
    const char* file;
    std::size_t intervals;
    double served;       // kWh
    double external;     // kWh
    double externalCost; // EUR
};

// File names have to match the examples folder exactly, so a new example needs a row here.
constexpr ExampleResult kExampleResults[] = {
    {"01_two_hub_starter.orx", 48, 5040.0, 960.0, 288.0},
    {"02_three_hub_microgrid.orx", 96, 4173.954, 1174.042914, 356.9316241},
    {"03_four_hub_mode_b.orx", 96, 9423.57, 742.5647023, 248.0126488},
    {"04_six_hub_congested_ring.orx", 48, 7910.569, 0.0, 0.0},
    {"05_thirty_two_hubs_one_week.orx", 672, 268743.776, 7451.641019, 2235.492306},
};

// Returns the outcome as well as recording it, so that a caller can wrap the call in ASSERT_TRUE
// and stop before it runs a project that did not load.
bool loads(const std::string& file) {
    std::string message;
    const bool loaded = ezuLoadProject((kExamples / file).string(), message);
    EXPECT_TRUE(loaded) << message;
    return loaded;
}

TEST_F(ExampleProjectsTest, EveryExampleIsListedWithItsResults) {
    std::set<std::string> shipped;
    // Looks at the folder itself, not at subfolders. The iteration order is unspecified, which the
    // sorted set makes irrelevant.
    for (const fs::directory_entry& entry : fs::directory_iterator(kExamples)) {
        if (entry.path().extension() == ".orx") {
            shipped.insert(entry.path().filename().string());
        }
    }
    std::set<std::string> listed;
    for (const ExampleResult& example : kExampleResults) {
        listed.insert(example.file);
    }
    // Set equality works both ways: a file without a row fails, and so does a row without a file.
    EXPECT_EQ(shipped, listed);
}

TEST_F(ExampleProjectsTest, EveryExampleLoadsPassesTheRuleCheckAndCompletesWithItsResults) {
    for (const ExampleResult& example : kExampleResults) {
        SCOPED_TRACE(example.file);
        // Fatal, so a load failure ends the whole test and the later rows are not tried.
        ASSERT_TRUE(loads(example.file));
        std::string message;
        EXPECT_TRUE(ezuValidate(message)) << message;
        EXPECT_FALSE(ezuScenarioNotes().empty());
        const std::string log = ezuRun({});
        ASSERT_TRUE(ezuResultsAvailable()) << log;
        // rfind with position 0 can match at the very start alone, which makes it a prefix test
        // that does not search the rest of the log.
        EXPECT_EQ(log.rfind("NATIVE C++ MULTI-HUB SIMULATION COMPLETED", 0), 0u) << log;
        EXPECT_EQ(g_intervals.size(), example.intervals);
        const double served = dashboardValue("Consumer energy served");
        // The tolerance is relative, one millionth of the served energy: for 5040 kWh it is
        // 0.00504 kWh.
        EXPECT_NEAR(served, example.served, 1e-6 * example.served);
        EXPECT_NEAR(served, dashboardValue("Consumer demand"), 1e-6 * example.served);
        EXPECT_NEAR(dashboardValue("Unserved demand"), 0.0, 1e-9);
        // Scaled by served energy rather than by the expected purchase, because that may be 0, as
        // in the ring example; a tolerance relative to 0 would demand an exact match.
        EXPECT_NEAR(dashboardValue("External purchased energy"), example.external,
                    1e-6 * example.served);
        // The served figure serves here as a plain number for the size of the tolerance, so 5040
        // kWh allows 0.00504 EUR.
        EXPECT_NEAR(dashboardValue("External procurement cost"), example.externalCost,
                    1e-6 * example.served);
    }
}

// The stops the guide explains, and the changes it names that let the default network complete,
// each made as its dialog makes it.
struct GuideCase {
    const char* what;
    const char* file;                     // empty: the default network
    // A plain function pointer carries no arguments of its own, which is why the two External
    // Provider sizes need a small wrapper each.
    bool (*change)(std::string& message); // applied after loading
    const char* stop;                     // the start of the stop text; empty: the run completes
    // The default lets a row leave this out. Zero is a figure that can be checked; negative values
    // switch the check off.
    double external = -1.0;               // kWh purchased when it completes; -1: not checked
};

bool noChange(std::string&) {
    return true;
}
bool modeBHorizonThreeHours(std::string& message) {
    // Starts from the current settings and replaces one field, so the rest of the loaded project
    // stays as it was. The other setting changes work the same way.
    SimulationTimeBase timeBase = ezuSimulationSettings();
    timeBase.horizon = 3.0;
    return ezuSetSimulationSettings(timeBase, message);
}
bool modeA(std::string& message) {
    SimulationTimeBase timeBase = ezuSimulationSettings();
    timeBase.mode = 0;
    return ezuSetSimulationSettings(timeBase, message);
}
bool twoHours(std::string& message) {
    SimulationTimeBase timeBase = ezuSimulationSettings();
    // The default network stops at 2.500 h, so a run of two hours ends before that point.
    timeBase.duration = 2.0;
    return ezuSetSimulationSettings(timeBase, message);
}
bool ringLinesOf160Kilowatts(std::string& message) {
    // Edits a local copy; nothing reaches the engine until the whole list is handed back.
    std::vector<LineRecord> lines = ezuLines();
    for (LineRecord& line : lines) {
        line.capacityAB = line.capacityBA = 160.0;
    }
    return ezuSetLines(lines, message);
}
bool strongerProviderInHub2(std::string& message) {
    // Hub indices start at 0, so 1 is HUB2. The edit assumes that this hub has at least one
    // Provider.
    std::vector<ResourceView> providers = ezuResources(1, EntityKinds::Provider);
    providers[0].capacity = providers[0].linkCapacity = 95.0;
    return ezuSetResources(1, EntityKinds::Provider, providers, message);
}
bool smallerConsumerInHub2(std::string& message) {
    std::vector<ResourceView> consumers = ezuResources(1, EntityKinds::Consumer);
    consumers[0].power = 74.0;
    return ezuSetResources(1, EntityKinds::Consumer, consumers, message);
}
// Holds what the two External Provider cases have in common, so that they differ in power alone:
// 36 kW lets the run complete, while 30 kW stops it at 15 h.
bool externalProviderInHub2(double pmax, std::string& message) {
    ExternalProviderRecord external = ezuExternalProvider(1);
    external.enabled = true;
    external.pmax = external.lineCapacity = pmax;
    external.tariff = 0.30;
    external.lineLength = 5.0;
    return ezuSetExternalProvider(1, external, message);
}
bool externalProviderOf36Kilowatts(std::string& message) {
    return externalProviderInHub2(36.0, message);
}
bool externalProviderOf30Kilowatts(std::string& message) {
    return externalProviderInHub2(30.0, message);
}

const GuideCase kGuideCases[] = {
    {"default network", "", noChange,
     "CRITICAL POWER STARVATION\nMode: A\nTime: 2.500 h | HUB2\nUnserved power: 10.900 kW"},
    {"HUB2 External Provider of 36 kW", "", externalProviderOf36Kilowatts, ""},
    {"HUB2 External Provider of 30 kW", "", externalProviderOf30Kilowatts,
     "CRITICAL POWER STARVATION\nMode: A\nTime: 15.000 h | HUB2"},
    {"HUB2 Provider of 95 kW", "", strongerProviderInHub2, ""},
    {"HUB2 Consumer of 74 kW", "", smallerConsumerInHub2, ""},
    {"two hours", "", twoHours, ""},
    {"Mode B case in Mode A", "03_four_hub_mode_b.orx", modeA, "", 697.470124},
    {"Mode B horizon 3 h", "03_four_hub_mode_b.orx", modeBHorizonThreeHours,
     "CRITICAL POWER STARVATION\nMode: B\nTime: 30.000 h | HUB1"},
    {"ring lines of 160 kW", "04_six_hub_congested_ring.orx", ringLinesOf160Kilowatts,
     "CRITICAL POWER STARVATION\nMode: A\nTime: 7.500 h | HUB4"},
};

TEST_F(ExampleProjectsTest, TheStopsAndRemediesTheGuideDescribeHold) {
    for (const GuideCase& guide : kGuideCases) {
        SCOPED_TRACE(guide.what);
        // Either branch replaces the project, so changes made by the previous row do not carry
        // over.
        if (*guide.file == '\0') {
            ezuNewProject();
        } else {
            ASSERT_TRUE(loads(guide.file));
        }
        std::string message;
        ASSERT_TRUE(guide.change(message)) << message;
        const std::string log = ezuRun({});
        if (*guide.stop == '\0') {
            ASSERT_TRUE(ezuResultsAvailable()) << log;
            if (guide.external >= 0.0) {
                // An absolute tolerance of 1e-5 kWh, unlike the relative one used for the table of
                // examples.
                EXPECT_NEAR(dashboardValue("External purchased energy"), guide.external, 1e-5);
            }
        } else {
            // A stopped run must leave no results, besides naming the expected mode, time and hub
            // first in its log.
            EXPECT_FALSE(ezuResultsAvailable());
            EXPECT_EQ(log.rfind(guide.stop, 0), 0u) << log;
        }
    }
}

} // namespace
