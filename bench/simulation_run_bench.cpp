// A whole run on a generated network: HUBs on a ring with chords (five resources of each kind
// per HUB) or fully meshed (one of each kind), with daily profiles, External Providers and
// Sinkers enough for every interval to complete. Reports intervals per second, the size of the
// recorded tables, the peak resident memory the run added, and beside it the floor: the bare
// write of the same tables in the same shape, without any dispatch.

#include "bench/bench_support.h"
#include "engine/configuration_state.h"
#include "engine/event_log_writer_hook.h"
#include "engine/message_routing.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "engine/simulation_run.h"
#include "reports/simulation_event_log_pdf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

ResourceRecord makeResource(const std::string& id, double power, double tariff) {
    ResourceRecord record;
    record.id = id;
    record.power = power;
    record.capacity = power;
    record.linkCapacity = power * 1.5;
    record.tariff = tariff;
    return record;
}

std::vector<ProfilePoint> dailyProfile(double low, double high, int phase) {
    const double shift = static_cast<double>(phase % 6);
    return {{0.0, low}, {6.0 + shift, high}, {12.0 + shift, low}, {18.0, high}, {24.0, low}};
}

enum class Topology { RingWithChords, FullMesh };

LineRecord makeLine(int a, int b, double capacity) {
    LineRecord line;
    line.hubA = a;
    line.hubB = b;
    line.capacityAB = capacity;
    line.capacityBA = capacity;
    line.efficiencyAB = 0.97;
    line.efficiencyBA = 0.96;
    line.length = 5.0 + (a * 7 + b * 3) % 20;
    line.singleDirection = (a + b) % 2 == 0;
    return line;
}

// HUBs on a ring with chords, `resourcesPerKind` resources of each kind per HUB, every HUB
// able to absorb its own surplus.
void installRingWithChords(int hubs, int resourcesPerKind) {
    for (int h = 0; h < hubs; ++h) {
        HubRecord& hub = g_hubs[h];
        const std::string prefix = "H" + std::to_string(h + 1) + "_";
        for (int j = 0; j < resourcesPerKind; ++j) {
            ResourceRecord provider =
                makeResource(prefix + "P" + std::to_string(j), 30.0, 0.08 + 0.01 * ((h + j) % 5));
            provider.profilePeriod = 24.0;
            provider.profile = dailyProfile(5.0, 30.0, h + j);
            hub.providers.push_back(provider);
            ResourceRecord consumer = makeResource(prefix + "C" + std::to_string(j), 22.0, 0.25);
            consumer.profilePeriod = 24.0;
            consumer.profile = dailyProfile(8.0, 22.0, h + 2 * j + 3);
            consumer.linkEfficiency = 0.97;
            consumer.linkCapacity = 40.0;
            hub.consumers.push_back(consumer);
            ResourceRecord battery = makeResource(prefix + "B" + std::to_string(j), 10.0, 0.05);
            battery.capacity = 40.0;
            battery.linkEfficiency = 0.95;
            battery.initialSoc = 60.0;
            battery.chargingMode = j % 6;
            hub.bStorage.push_back(battery);
            ResourceRecord sinker = makeResource(prefix + "S" + std::to_string(j), 40.0, 0.0);
            sinker.linkCapacity = 40.0;
            hub.sinkers.push_back(sinker);
        }
        g_externalProviders[h] = {false, "", true, 200.0, 0.30, 200.0, 2.0};
    }
    for (int h = 0; h < hubs; ++h) {
        g_lines.push_back(makeLine(h, (h + 1) % hubs, 40.0));
        if (hubs > 4 && h % 2 == 0 && h < hubs / 2) {
            g_lines.push_back(makeLine(h, (h + hubs / 2) % hubs, 40.0));
        }
    }
}

// Every pair of HUBs joined, one resource of each kind per HUB, and the routes kept busy: the
// even HUBs generate far more than they use while the odd ones lack power, each Sinker takes
// only part of its HUB's surplus, batteries charge whenever they can, and the lines (of
// differing lengths and efficiencies) carry 15 kW each way.
void installFullMesh(int hubs) {
    for (int h = 0; h < hubs; ++h) {
        HubRecord& hub = g_hubs[h];
        const std::string prefix = "H" + std::to_string(h + 1) + "_";
        const bool generating = h % 2 == 0;
        ResourceRecord provider = makeResource(prefix + "P0", 45.0, 0.06 + 0.01 * (h % 7));
        provider.profilePeriod = 24.0;
        provider.profile = generating ? dailyProfile(10.0, 45.0, h) : dailyProfile(0.0, 8.0, h);
        hub.providers.push_back(provider);
        ResourceRecord consumer = makeResource(prefix + "C0", 22.0, 0.25);
        consumer.profilePeriod = 24.0;
        consumer.profile = dailyProfile(10.0, 20.0, h + 3);
        consumer.linkEfficiency = 0.97;
        consumer.linkCapacity = 40.0;
        hub.consumers.push_back(consumer);
        ResourceRecord battery = makeResource(prefix + "B0", 15.0, 0.05);
        battery.capacity = 60.0;
        battery.linkEfficiency = 0.95;
        battery.initialSoc = 50.0;
        battery.chargingMode = 0;
        hub.bStorage.push_back(battery);
        ResourceRecord sinker = makeResource(prefix + "S0", 8.0, 0.01);
        sinker.linkCapacity = 8.0;
        hub.sinkers.push_back(sinker);
        g_externalProviders[h] = {false, "", true, 100.0, 0.30, 100.0, 2.0};
    }
    for (int a = 0; a < hubs; ++a) {
        for (int b = a + 1; b < hubs; ++b) {
            LineRecord line = makeLine(a, b, 15.0);
            line.length = 5.0 + static_cast<double>((a * 7 + b * 13) % 20);
            line.efficiencyAB = 0.90 + static_cast<double>((a + 2 * b) % 10) / 100.0;
            line.efficiencyBA = 0.90 + static_cast<double>((2 * a + b) % 10) / 100.0;
            g_lines.push_back(line);
        }
    }
}

void installNetwork(int hubs, int intervals, Topology topology, int resourcesPerKind) {
    g_configuration = defaultConfiguration();
    g_hubs.assign(hubs, HubRecord{});
    g_externalProviders.assign(hubs, ExternalProviderRecord{});
    g_lines.clear();
    if (topology == Topology::FullMesh) {
        installFullMesh(hubs);
    } else {
        installRingWithChords(hubs, resourcesPerKind);
    }
    g_timeStep = 0.25;
    g_duration = intervals * g_timeStep;
    g_mode = 0;
}

using bench_support::peakResidentBytes;
using bench_support::recordedTableBytes;
using bench_support::resetPeakResident;
using bench_support::residentBytes;

// What a completed interval appends, written in the run's shape with the room the run takes:
// every series value, the funding balance and the interval record with its per-HUB and per-line
// lists.
void writeTablesFloor(int intervals) {
    resetRecordedResultsForRun(g_configuration);
    reserveRecordedResults(static_cast<std::size_t>(intervals));
    const std::size_t hubs = g_hubs.size();
    const std::size_t lines = g_lines.size();
    std::vector<double> perHub(hubs);
    for (int i = 0; i < intervals; ++i) {
        const double x = static_cast<double>(i);
        for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
            EntityTrace& trace = g_entityTraces[e];
            trace.power.push_back(x);
            if (trace.kind == EntityKinds::BStorage) {
                trace.soc.push_back(x);
            } else if (trace.kind == EntityKinds::Provider) {
                for (EntitySeriesTable* table :
                     {&g_providerOfferedPower, &g_providerSoldPower, &g_providerSettlementPrice,
                      &g_providerUnsoldCompensation, &g_providerUnsoldValue}) {
                    (*table)[e].push_back(x);
                }
            } else if (trace.kind == EntityKinds::Consumer) {
                g_consumerSettlementPrice[e].push_back(x);
            }
        }
        for (BatterySeriesTable* table :
             {&g_batterySellingOffer, &g_batteryChargingExpenditure, &g_batteryDischargeCostBasis,
              &g_batteryDischargeRevenue, &g_batteryInventoryValue, &g_batteryChargedEnergy,
              &g_batteryDischargedEnergy}) {
            for (auto& hub : *table) {
                for (auto& series : hub) {
                    series.push_back(x);
                }
            }
        }
        g_procurementFundingBalance.push_back(x);
        IntervalRecord record;
        record.start = x;
        for (std::vector<double>* field : {&record.providerPower, &record.demand, &record.unserved,
                                           &record.storedEnergy, &record.residualSurplus}) {
            *field = perHub;
        }
        for (std::vector<double>* field :
             {&record.net, &record.sentAB, &record.sentBA, &record.limitAB, &record.limitBA}) {
            field->reserve(lines);
            for (std::size_t l = 0; l < lines; ++l) {
                field->push_back(x);
            }
        }
        g_intervals.push_back(std::move(record));
    }
}

// Range: HUBs, intervals, topology (0 ring with chords, 1 full mesh), resources of each kind.
void BM_SimulationRun(benchmark::State& state) {
    const int hubs = static_cast<int>(state.range(0));
    const int intervals = static_cast<int>(state.range(1));
    const auto topology = static_cast<Topology>(state.range(2));
    const int resources = static_cast<int>(state.range(3));
    const auto workspace = std::filesystem::temp_directory_path() / "ezu-run-bench";
    std::filesystem::create_directories(workspace);
    std::filesystem::current_path(workspace);
    installNotifierHook([](NoticeIcon, const std::string&, const std::string&) {});
    installEventLogWriter(writeSimulationEventLogPdf);
    double peakAdded = 0.0;
    double runSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        clearRecordedResults();
        installNetwork(hubs, intervals, topology, resources);
        resetPeakResident();
        const double before = residentBytes();
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const std::string text = ezuRun({});
        state.PauseTiming();
        runSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        peakAdded = peakResidentBytes() - before;
        if (!g_resultsValid || g_intervals.size() != static_cast<std::size_t>(intervals)) {
            state.SkipWithError(text.c_str());
            break;
        }
        state.ResumeTiming();
    }
    const double tableBytes = static_cast<double>(recordedTableBytes());
    const double events = static_cast<double>(g_eventLog.size());
    clearRecordedResults();
    const auto floorStart = std::chrono::steady_clock::now();
    writeTablesFloor(intervals);
    const double floorSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - floorStart).count();
    state.counters["intervals_per_s"] =
        benchmark::Counter(static_cast<double>(intervals) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["us_per_interval"] = runSeconds * 1e6 / intervals;
    state.counters["table_MB"] = tableBytes / 1e6;
    state.counters["peak_added_MB"] = peakAdded / 1e6;
    state.counters["peak_over_tables"] = peakAdded / tableBytes;
    state.counters["events"] = events;
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["run_over_floor"] = runSeconds / floorSeconds;
    clearRecordedResults();
    installNotifierHook(nullptr);
}

} // namespace

// The largest run first, while the process is fresh: the floor it is compared with is measured
// in the memory the run leaves, as later cases would leave it otherwise.
BENCHMARK(BM_SimulationRun)
    ->Args({32, 100000, 0, 5})
    ->Args({8, 10000, 0, 5})
    ->Args({32, 10000, 0, 5})
    ->Args({32, 10000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
