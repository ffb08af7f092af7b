/*
 * Turns a completed run's global records into per-interval columns and works out the energy served
 * at each Consumer's terminal. readConsumerServedEnergy gathers interval lengths, HUB demand
 * columns and Consumer positions first, because servedTerminalEnergies needs all three.
 * keptConsumerServedEnergy goes through the result store, so several builders can share one
 * reading.
 */
#include "results/economics_inputs.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/parallel_parts.h"
#include "engine/results_state.h"
#include "results/power_series.h"
#include "results/result_store.h"

#include <algorithm>

namespace {

constexpr std::size_t kIntervalsPerPart = 4096;

} // namespace

bool completedRunAvailable() {
    return g_resultsValid && !g_intervals.empty();
}

std::vector<double> intervalLengths() {
    std::vector<double> lengths;
    lengths.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        lengths.push_back(recordedIntervalLength(interval.start));
    }
    return lengths;
}

std::vector<double> runningSum(const std::vector<double>& values) {
    std::vector<double> sums;
    sums.reserve(values.size());
    double sum = 0.0;
    for (double value : values) {
        sum += value;
        sums.push_back(sum);
    }
    return sums;
}

// The empty row is static so that the returned reference stays valid after the call.
const std::vector<double>& entityRow(const EntitySeriesTable& table, std::size_t e) {
    static const std::vector<double> none;
    return e < table.size() ? table[e] : none;
}

std::vector<std::size_t> consumerEntryPositions() {
    std::vector<std::size_t> positions;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (g_entityTraces[e].kind == EntityKinds::Consumer) {
            positions.push_back(e);
        }
    }
    return positions;
}

// With demand 100, served 80 and power 25 the share is 80 * 25 / 100 = 20. An unknown HUB or
// interval gives 0, and so does a demand too small to divide by.
double HubDemandColumns::consumerShare(int hub, std::size_t j, double power) const {
    if (hub < 0 || static_cast<std::size_t>(hub) >= demand.size()) {
        return 0.0;
    }
    const auto h = static_cast<std::size_t>(hub);
    if (j >= demand[h].size()) {
        return 0.0;
    }
    const double hubDemand = demand[h][j];
    if (hubDemand <= 1e-12) {
        return 0.0;
    }
    return served[h][j] * std::max(power, 0.0) / hubDemand;
}

HubDemandColumns hubDemandColumns() {
    const std::size_t n = g_intervals.size();
    HubDemandColumns columns;
    columns.demand.assign(g_hubs.size(), std::vector<double>(n, 0.0));
    columns.served.assign(g_hubs.size(), std::vector<double>(n, 0.0));
    // The columns already have their full size, and each part writes only its own range of
    // intervals, so no locking is needed.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            const IntervalRecord& interval = g_intervals[j];
            for (std::size_t h = 0; h < g_hubs.size(); ++h) {
                const double demand = valueOrZero(interval.demand, h);
                columns.demand[h][j] = demand;
                // Clamped at zero: a demand of 50 with 60 unserved counts as 0 served, not -10.
                columns.served[h][j] = std::max(demand - valueOrZero(interval.unserved, h), 0.0);
            }
        }
    });
    return columns;
}

std::vector<std::vector<double>> servedTerminalEnergies(const std::vector<std::size_t>& consumers,
                                                        const std::vector<double>& lengths,
                                                        const HubDemandColumns& hubs) {
    std::vector<std::vector<double>> served(consumers.size());
    // Each Consumer's row is built locally and moved into its own slot, so the parallel runs do
    // not touch each other's data.
    runPartsSideBySide(consumers.size(), workerThreadCount(), [&](std::size_t c) {
        const EntityTrace& trace = g_entityTraces[consumers[c]];
        const double efficiency = consumerLinkEfficiency(trace);
        // A trace shorter than the run leaves its remaining intervals at 0.
        const std::size_t count = std::min(lengths.size(), trace.power.size());
        std::vector<double> energy(lengths.size(), 0.0);
        for (std::size_t j = 0; j < count; ++j) {
            energy[j] = efficiency * hubs.consumerShare(trace.hub, j, trace.power[j]) * lengths[j];
        }
        served[c] = std::move(energy);
    });
    return served;
}

ConsumerServedEnergy readConsumerServedEnergy() {
    ConsumerServedEnergy reads;
    reads.lengths = intervalLengths();
    reads.hubs = hubDemandColumns();
    reads.consumerEntries = consumerEntryPositions();
    reads.served = servedTerminalEnergies(reads.consumerEntries, reads.lengths, reads.hubs);
    return reads;
}

std::shared_ptr<const ConsumerServedEnergy> keptConsumerServedEnergy() {
    return resultStore().kept<ConsumerServedEnergy>("consumer served energy",
                                                    readConsumerServedEnergy);
}
