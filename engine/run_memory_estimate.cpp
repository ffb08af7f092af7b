#include "engine/run_memory_estimate.h"

#include "engine/number_format.h"

#include <algorithm>
#include <cmath>

namespace {

struct NetworkSize {
    double hubs = 0;
    double lines = 0;
    double externals = 0; // enabled External Providers
    double providers = 0;
    double consumers = 0;
    double batteries = 0;
    double sinkers = 0;
};

NetworkSize networkSize(const ConfigurationAggregate& config) {
    NetworkSize n;
    n.hubs = static_cast<double>(config.hubs.size());
    n.lines = static_cast<double>(config.lines.size());
    for (const ExternalProviderRecord& external : config.externalProviders) {
        n.externals += external.enabled ? 1.0 : 0.0;
    }
    for (const HubRecord& hub : config.hubs) {
        n.providers += static_cast<double>(hub.providers.size());
        n.consumers += static_cast<double>(hub.consumers.size());
        n.batteries += static_cast<double>(hub.bStorage.size());
        n.sinkers += static_cast<double>(hub.sinkers.size());
    }
    return n;
}

// A list of doubles on the heap: the values, the block's header and the list itself.
double listBytes(double values) {
    return 8.0 * values + 16.0 + 24.0;
}

// A derived series also carries its curve: label, record and handles. Beside the series the
// kept builds hold what they share (served energies, shares, ledger totals), which the series
// refer to: measured at about 4 % of the series' values.
double derivedSeriesBytes(double intervals) {
    return listBytes(intervals) + 0.04 * 8.0 * intervals + 4096.0;
}

// One interval record: its own size, five lists per HUB and five per line.
double intervalRecordBytes(const NetworkSize& n) {
    return 248.0 + 5.0 * (8.0 * n.hubs + 16.0) + (n.lines > 0 ? 5.0 * (8.0 * n.lines + 16.0) : 0.0);
}

// Recorded series, table by table, one value per interval.
double recordedSeriesCount(const NetworkSize& n) {
    const double entities = n.providers + n.consumers + n.batteries + n.sinkers + n.externals;
    return entities          // the power trace of every entity
           + n.batteries     // battery states of charge
           + 5 * n.providers // Provider offer, sale, settlement price, compensation and value
           + n.consumers     // Consumer settlement prices
           + 7 * n.batteries // battery offer, expenditure, cost basis, revenue, inventory,
                             // charged and discharged energy
           + 1;              // procurement funding balance
}

// Event-log lines: Mode B logs one audit line per HUB and per line and one update line at each
// plan; both modes are allowed one line per HUB and interval for routes, curtailment and the
// events that come and go. Text lengths include the "t=... h | INFO | " head.
struct EventLogLines {
    double count = 0;
    double textBytes = 0;
};

EventLogLines eventLogLines(const ConfigurationAggregate& config, const NetworkSize& n,
                            double intervals) {
    EventLogLines log;
    log.count = n.hubs * intervals;
    log.textBytes = 110.0 * log.count;
    if (config.mode == 1) {
        const double horizon = std::max(std::round(config.horizon / config.step), 1.0);
        const double plans = std::ceil(intervals / horizon);
        log.count += plans * (n.hubs + n.lines + 1);
        log.textBytes += plans * (180.0 * n.hubs + 61.0 * n.lines + 95.0);
    }
    return log;
}

// A line is a string record with its text on the heap.
double eventLogBytes(const EventLogLines& log) {
    return 48.0 * log.count + log.textBytes;
}

// The PDF is laid out once to count its pages and then written straight into the file: what
// stays in memory meanwhile is the time order of the lines and one page.
double eventLogDocumentBytes(const EventLogLines& log) {
    return 24.0 * log.count + (std::uint64_t{4} << 20);
}

// Derived series, family by family in the order of the graph groups, as the run's result store
// holds them once every curve has been read: each series once however many catalogues show it,
// rows of the recorded tables not counted (they are the tables themselves), a family's share
// of what an earlier one already holds not counted again.
double derivedSeriesCount(const NetworkSize& n) {
    const double H = n.hubs;
    const double L = n.lines;
    const double E = n.externals;
    const double P = n.providers;
    const double C = n.consumers;
    const double B = n.batteries;
    const double S = n.sinkers;
    return (H + 2)            // HUB power balance
           + 2 * P            // Provider power
           + 7 * C            // Consumer power
           + 8 * B            // B_Storage power and state of charge
           + 2 * E            // External Provider power
           + 3 * L            // line power
           + (9 * H + E + 11) // HUB and network power columns
           + 2 * S            // Sinker power
           + (4 * L + 10)     // stability factors
           + 5 * H            // HUB acquisition valuation
           + (5 * P + 1)      // Provider economics
           + (10 * C + 1)     // Consumer economics
           + 14 * B           // B_Storage economics
           + (11 * E + 11)    // External Provider sales
           + 10 * L           // transmission line economics
           + (H + 5 * P + 7 * C + 11 * B + 11 * S + 7 * E + 8 * L + 19) // HUB and topology
                                                                        // economics
           + (C + 2 * S + 4)                                            // Sinker economics
           + B;                                                         // flow traces
}

// What the open views and reports hold beside the store: a report's text and pages, the
// graphs' pixels, an audit listing's page, and the stretches the builders add up side by side
// while a window reads them; measured per interval at the largest run.
double viewWorkingSetBytes(double intervals) {
    return (std::uint64_t{256} << 20) + 5120.0 * intervals;
}

// What the run allocates beside its tables while it runs: its working state per entity and line
// and the interval it is recording.
double runWorkingSetBytes(const NetworkSize& n, double intervals) {
    const double entities = n.providers + n.consumers + n.batteries + n.sinkers + n.externals;
    return (std::uint64_t{64} << 20) + 4096.0 * (entities + n.lines) + 64.0 * intervals;
}

// Series the analysis keeps for the whole run whatever is read: the power columns and balances
// built in one pass, the line rows, the stability factors and the acquisition valuation, the
// shares the economics builders split out (served energies, Sinker and transmission shares) and
// the interval sums of the two audits while an auditor is open.
double keptSeriesCount(const NetworkSize& n) {
    const double H = n.hubs;
    const double L = n.lines;
    const double C = n.consumers;
    return H                            // HUB power balance
           + (9 * H + n.externals + 11) // HUB and network power columns
           + L                          // line net rows
           + (4 * L + 12)               // stability factors and their parts
           + 4 * H                      // acquisition valuation
           + (3 * H + 2)                // time grid, interval lengths, HUB demand and served demand
           + 3 * C + 13 // served energies, Sinker and transmission shares, their totals
           + 2          // Consumer bases: served sum, Provider compensation
           + (19 + H);  // economic audit interval sums, energy audit HUB residuals
}

std::uint64_t bytes(double value) {
    return static_cast<std::uint64_t>(std::ceil(value));
}

} // namespace

std::uint64_t RunMemoryEstimate::total() const {
    return recordedTables + eventLog + std::max(runWorkingSet + eventLogDocument, derivedResults);
}

RunMemoryEstimate estimateRunMemory(const ConfigurationAggregate& config, int intervals) {
    const NetworkSize n = networkSize(config);
    const double count = std::max(intervals, 0);
    const EventLogLines log = eventLogLines(config, n, count);
    const double recorded = recordedSeriesCount(n);
    const double series = derivedSeriesCount(n);
    RunMemoryEstimate estimate;
    estimate.recordedSeries = bytes(recorded);
    estimate.recordedTables = bytes(recorded * listBytes(count) + count * intervalRecordBytes(n));
    estimate.eventLog = bytes(eventLogBytes(log));
    estimate.eventLogDocument = bytes(eventLogDocumentBytes(log));
    estimate.derivedSeries = bytes(series);
    // Every series read stays only while small; beyond that what stays is the budget of
    // computed values, what is kept for the whole run and what the open views and reports hold.
    const double everyValue = series * derivedSeriesBytes(count);
    const double bounded = static_cast<double>(kComputedValueBudget) +
                           keptSeriesCount(n) * listBytes(count) + viewWorkingSetBytes(count);
    estimate.derivedResults = bytes(std::min(everyValue, bounded));
    estimate.runWorkingSet = bytes(runWorkingSetBytes(n, count));
    return estimate;
}

namespace {

std::string gigabytes(std::uint64_t bytes) {
    return formatFixed(static_cast<double>(bytes) / static_cast<double>(std::uint64_t{1} << 30),
                       1) +
           " GB";
}

std::size_t resourceCount(const ConfigurationAggregate& config) {
    std::size_t count = 0;
    for (const HubRecord& hub : config.hubs) {
        count +=
            hub.providers.size() + hub.consumers.size() + hub.bStorage.size() + hub.sinkers.size();
    }
    return count;
}

} // namespace

std::string runMemoryRefusalText(std::uint64_t needed, std::uint64_t available, int intervals,
                                 std::size_t resources) {
    return "SIMULATION NOT STARTED - NOT ENOUGH MEMORY\nThis run and the analysis of its results "
           "need about " +
           gigabytes(needed) + " of memory; " + gigabytes(available) +
           " are available.\nReduce the number of intervals (now " + std::to_string(intervals) +
           ": duration / step) or of resources (now " + std::to_string(resources) +
           "), then start again. The configuration is unchanged.";
}

bool runFitsInMemory(const ConfigurationAggregate& config, int intervals, std::uint64_t available,
                     std::string& message) {
    const std::uint64_t needed =
        estimateRunMemory(config, intervals).total() + kProgramMemoryReserve;
    if (needed <= available) {
        return true;
    }
    message = runMemoryRefusalText(needed, available, intervals, resourceCount(config));
    return false;
}
