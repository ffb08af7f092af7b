/*
 * Times configuration checking at the largest accepted size, in three widening steps: the rule
 * check, all the checks of a setter, and a complete setter call. Each benchmark installs the same
 * generated configuration globally before its loop. Afterwards it compares the last message with
 * the passed text, so a rejected configuration is reported as an error instead of a valid time.
 */
#include "engine/configuration_change.h"
#include "engine/configuration_state.h"
#include "engine/resource_views.h"
#include "engine/rule_check.h"

#include <benchmark/benchmark.h>

namespace {

// The largest configuration the engine accepts: 32 HUBs with 200 resources of each kind.
ConfigurationAggregate largestConfiguration() {
    ConfigurationAggregate config = defaultConfiguration();
    config.hubs.assign(kMaxHubs, HubRecord{});
    config.externalProviders.assign(kMaxHubs, ExternalProviderRecord{});
    config.lines.clear();
    // Taken from a fresh default, because the HUBs in config were just replaced by empty ones. All
    // four kinds copy this one provider record.
    const ResourceRecord prototype = defaultConfiguration().hubs[0].providers[0];
    for (int h = 0; h < kMaxHubs; ++h) {
        for (int kind = 0; kind < 4; ++kind) {
            auto& list = hubResourceList(config.hubs[h], kind);
            for (int i = 0; i < kMaxResourcesPerList; ++i) {
                ResourceRecord record = prototype;
                // HUB, kind and position together keep the ids unique: the first resource of kind
                // 2 in the first HUB is HUB1_K2_1.
                record.id = "HUB" + std::to_string(h + 1) + "_K" + std::to_string(kind) + "_" +
                            std::to_string(i + 1);
                list.push_back(record);
            }
        }
        // Joins the HUBs in an open chain, so 32 HUBs get 31 lines.
        if (h + 1 < kMaxHubs) {
            LineRecord line = defaultConfiguration().lines[0];
            line.hubA = h;
            line.hubB = h + 1;
            config.lines.push_back(line);
        }
    }
    return config;
}

void BM_RuleCheckLargestNetwork(benchmark::State& state) {
    g_configuration = largestConfiguration();
    std::string message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(checkConfigurationRules(message));
    }
    if (message != kCrcPassedText) {
        state.SkipWithError(message.c_str());
    }
    // Counts resources: 32 * 4 * 200 = 25600 per iteration.
    state.SetItemsProcessed(state.iterations() * kMaxHubs * 4 * kMaxResourcesPerList);
}
BENCHMARK(BM_RuleCheckLargestNetwork)->Unit(benchmark::kMillisecond);

// What every validating setter runs: the rule check, then the checks of what can be saved.
void BM_SetterChecksLargestNetwork(benchmark::State& state) {
    g_configuration = largestConfiguration();
    std::string message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(passesConfigurationChecks(message));
    }
    if (message != kCrcPassedText) {
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SetterChecksLargestNetwork)->Unit(benchmark::kMillisecond);

// One resource list written back unchanged: the whole setter path with its rollback snapshot.
void BM_SetResourcesLargestNetwork(benchmark::State& state) {
    g_configuration = largestConfiguration();
    // Read once before the loop, so the timing covers only the writing back.
    const std::vector<ResourceView> views = ezuResources(0, EntityKinds::Sinker);
    std::string message;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ezuSetResources(0, EntityKinds::Sinker, views, message));
    }
    if (message != kCrcPassedText) {
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_SetResourcesLargestNetwork)->Unit(benchmark::kMillisecond);

} // namespace
