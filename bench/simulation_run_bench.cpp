// A whole run on a generated network: HUBs on a ring with chords (five resources of each kind
// per HUB) or fully meshed (one of each kind), with daily profiles, External Providers and
// Sinkers enough for every interval to complete. Reports intervals per second, the size of the
// recorded tables, the peak resident memory the run added, and beside it the floor: the bare
// write of the same tables in the same shape, without any dispatch.

#include "bench/bench_support.h"
#include "bench/generated_network.h"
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

using generated_network::installNetwork;
using generated_network::Topology;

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
