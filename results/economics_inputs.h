#pragma once

// The reads of a completed run that several economics builders share: whether results may be
// read, the interval lengths, running totals, guarded table reads and the energy served at the
// Consumers' terminals.

#include "engine/recorded_results.h"

#include <cstddef>
#include <memory>
#include <vector>

// True when the last run completed and recorded at least one interval.
bool completedRunAvailable();

// d_j = max(min(duration - start_j, step), 0) h for every recorded interval.
std::vector<double> intervalLengths();

// The running sum of `values` from the first value on.
std::vector<double> runningSum(const std::vector<double>& values);

// row[j], or 0 past the end of the row.
inline double valueOrZero(const std::vector<double>& row, std::size_t j) {
    return j < row.size() ? row[j] : 0.0;
}
// The row of entry e, or an empty row when the table has none.
const std::vector<double>& entityRow(const EntitySeriesTable& table, std::size_t e);

// The positions in g_entityTraces of every Consumer entry, in list order.
std::vector<std::size_t> consumerEntryPositions();

// Each HUB's demand and served demand per interval, read in one pass over the interval records
// so that per-Consumer loops run over contiguous rows.
struct HubDemandColumns {
    std::vector<std::vector<double>> demand; // [hub][interval], kW
    std::vector<std::vector<double>> served; // [hub][interval], max(demand - unserved, 0) kW

    // A Consumer's share (kW) of its HUB's served demand in interval j, in proportion to its
    // power: served * max(power, 0) / demand, 0 when the demand is at most 1e-12 kW.
    double consumerShare(int hub, std::size_t j, double power) const;
};

HubDemandColumns hubDemandColumns();

// [k][j]: the energy (kWh) served at the terminal of the k-th of `consumers` in interval j: its
// link efficiency times its share of its HUB's served demand times d_j.
std::vector<std::vector<double>> servedTerminalEnergies(const std::vector<std::size_t>& consumers,
                                                        const std::vector<double>& lengths,
                                                        const HubDemandColumns& hubs);

// The reads that the Sinker compensation, the transmission charges and the Consumer economics
// all share the energy out by, taken once so that builders run together need not repeat them.
struct ConsumerServedEnergy {
    std::vector<double> lengths;              // d_j, h
    HubDemandColumns hubs;                    // each HUB's demand and served demand
    std::vector<std::size_t> consumerEntries; // consumerEntryPositions()
    std::vector<std::vector<double>> served;  // servedTerminalEnergies of those entries, kWh
};

ConsumerServedEnergy readConsumerServedEnergy();
// The same, read once per run and kept with its results.
std::shared_ptr<const ConsumerServedEnergy> keptConsumerServedEnergy();
