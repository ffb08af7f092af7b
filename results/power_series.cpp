/*
 * Derives three catalogues of power curves from the entity traces and interval records: a balance
 * per HUB, a signed flow per line, and a full set of HUB, line and network columns. Each public
 * build function passes its derivation to keptBuild, so it runs on the first request and its
 * result is then reused. The column derivation fills common tables in parallel over separate
 * stretches of intervals, forms the network sums, and only then moves the rows into the result
 * store. The last two functions answer single questions about a Consumer directly from the
 * records.
 */
#include "results/power_series.h"

#include "engine/configuration_state.h"
#include "engine/parallel_parts.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Row = std::vector<double>;
using HubRows = std::vector<Row>; // [hub][interval]

// The smallest stretch worth a part of its own: 5000 intervals stay in one part, while 10000 can
// be split in two.
constexpr std::size_t kIntervalsPerPart = 4096;

// Recorded lists can be shorter than the configuration; a missing entry reads as the fallback
// instead of past the end.
double entryOr(const std::vector<double>& list, std::size_t index, double fallback) {
    return index < list.size() ? list[index] : fallback;
}

// The sign is tested before the cast, since -1 would otherwise become a huge index.
bool validHub(int hub) {
    return hub >= 0 && static_cast<std::size_t>(hub) < g_hubs.size();
}

std::string lineText(std::size_t index, const LineRecord& line) {
    return "Line " + std::to_string(index + 1) + ": " + hubLabel(line.hubA) + " -> " +
           hubLabel(line.hubB);
}

// Per line, entry j of every interval's signed sent power, 0 where an interval has none; one
// pass over the interval records, kept for the line series of both catalogues.
std::vector<SeriesValues> lineNetRows() {
    const auto rows = resultStore().kept<std::vector<SeriesValues>>("line net rows", [] {
        // The records are laid out by interval and the series by line, so this turns the table
        // round: net[j][i] takes entry j of interval i.
        std::vector<Row> net(g_lines.size(), Row(g_intervals.size(), 0.0));
        for (std::size_t i = 0; i < g_intervals.size(); ++i) {
            const std::vector<double>& recorded = g_intervals[i].net;
            // Recorded entries beyond the configured lines are ignored, and lines beyond the
            // recorded entries keep their 0.
            for (std::size_t j = 0; j < net.size() && j < recorded.size(); ++j) {
                net[j][i] = recorded[j];
            }
        }
        std::vector<SeriesValues> kept;
        for (Row& row : net) {
            kept.push_back(resultStore().keep(std::move(row)));
        }
        return kept;
    });
    return *rows;
}

// (1/eta - 1) for the Sinker the trace names in its HUB: the share of absorbed power lost on
// its own link. 0 when none matches or its efficiency is unusable.
double sinkerLinkLossFactor(const EntityTrace& trace) {
    // Indexes g_hubs directly, so the caller must have checked trace.hub with validHub.
    for (const ResourceRecord& sinker : g_hubs[static_cast<std::size_t>(trace.hub)].sinkers) {
        if (sinker.id == trace.name) {
            // An efficiency of 0.8 gives 1 / 0.8 - 1 = 0.25: absorbing 8 draws 10 from the HUB and
            // loses 2. The threshold keeps zero and negative efficiencies out of the division.
            return sinker.linkEfficiency > 1e-12 ? 1.0 / sinker.linkEfficiency - 1.0 : 0.0;
        }
    }
    return 0.0;
}

// The per-HUB columns of one run, each [hub][interval].
struct PowerColumns {
    HubRows generation, demand, discharge, charging, sinker, sinkerLoss, external, received, sent,
        served, residual, unserved;
    // A single row for the whole network, because a line's loss lies between two HUBs and is
    // charged to neither.
    Row transmissionLoss;

    // The first table is sized and the others are copied from it. Members are initialised in the
    // order of their declaration, so generation must stay declared first.
    PowerColumns(std::size_t hubs, std::size_t n)
        : generation(hubs, Row(n, 0.0)), demand(generation), discharge(generation),
          charging(generation), sinker(generation), sinkerLoss(generation), external(generation),
          received(generation), sent(generation), served(generation), residual(generation),
          unserved(generation), transmissionLoss(n, 0.0) {}
};

void addPositivePart(Row& row, const Row& power, std::size_t begin, std::size_t count,
                     double scale) {
    // Despite its name, count is an end position and not a number of items. The scale selects the
    // side: a battery power of -3 adds 0 to discharge with scale 1 and 3 to charging with scale
    // -1.
    for (std::size_t i = begin; i < count; ++i) {
        row[i] += std::max(scale * power[i], 0.0);
    }
}

// The traces' powers of the intervals from `begin` to `end`, added in trace order.
void addTracePowers(PowerColumns& columns, std::size_t begin, std::size_t end) {
    for (const EntityTrace& trace : g_entityTraces) {
        if (!validHub(trace.hub)) {
            continue;
        }
        const auto h = static_cast<std::size_t>(trace.hub);
        // A trace may be shorter than the run. If it ends before begin, the loops below run no
        // round and the columns keep their zeros.
        const std::size_t count = std::min(end, trace.power.size());
        switch (trace.kind) {
        case EntityKinds::Provider:
            addPositivePart(columns.generation[h], trace.power, begin, count, 1.0);
            break;
        case EntityKinds::Consumer:
            addPositivePart(columns.demand[h], trace.power, begin, count, 1.0);
            break;
        case EntityKinds::BStorage:
            addPositivePart(columns.discharge[h], trace.power, begin, count, 1.0);
            addPositivePart(columns.charging[h], trace.power, begin, count, -1.0);
            break;
        case EntityKinds::Sinker: {
            addPositivePart(columns.sinker[h], trace.power, begin, count, 1.0);
            const double lossFactor = sinkerLinkLossFactor(trace);
            // The loss is kept apart from the absorbed power, as the HUB has to supply both and
            // the balance subtracts both.
            Row& loss = columns.sinkerLoss[h];
            for (std::size_t i = begin; i < count; ++i) {
                loss[i] += lossFactor * std::max(trace.power[i], 0.0);
            }
            break;
        }
        case EntityKinds::ExternalProvider:
            addPositivePart(columns.external[h], trace.power, begin, count, 1.0);
            break;
        default:
            break;
        }
    }
}

void addLineFlows(PowerColumns& columns, const IntervalRecord& interval, std::size_t i) {
    const auto hubs = static_cast<int>(g_hubs.size());
    // The number of net values also limits the lines taken, so an interval without net values adds
    // no flow even if it has sent powers.
    const std::size_t lines = std::min(g_lines.size(), interval.net.size());
    for (std::size_t j = 0; j < lines; ++j) {
        const LineRecord& line = g_lines[j];
        // A line with an unknown end is skipped whole; booking only one end would leave a flow
        // that is sent but never received.
        if (line.hubA < 0 || line.hubA >= hubs || line.hubB < 0 || line.hubB >= hubs) {
            continue;
        }
        const auto a = static_cast<std::size_t>(line.hubA);
        const auto b = static_cast<std::size_t>(line.hubB);
        const double forward = entryOr(interval.sentAB, j, 0.0);
        const double reverse = entryOr(interval.sentBA, j, 0.0);
        // The sender is booked with the full power and the receiver with what arrives: 10 forward
        // at an efficiency of 0.9 gives 10 sent at A, 9 received at B and 1 lost.
        columns.sent[a][i] += forward;
        columns.received[b][i] += forward * line.efficiencyAB;
        columns.sent[b][i] += reverse;
        columns.received[a][i] += reverse * line.efficiencyBA;
        columns.transmissionLoss[i] +=
            (1.0 - line.efficiencyAB) * forward + (1.0 - line.efficiencyBA) * reverse;
    }
}

void recordUnserved(PowerColumns& columns, const IntervalRecord& interval, std::size_t i) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        // Missing and negative values both count as nothing unserved.
        columns.unserved[h][i] = std::max(entryOr(interval.unserved, h, 0.0), 0.0);
    }
}

// Reads the columns that addTracePowers, addLineFlows and recordUnserved fill, so all three must
// be done for the whole range before this runs.
void settleHubBalances(PowerColumns& columns, std::size_t begin, std::size_t end) {
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const Row& demand = columns.demand[h];
        const Row& unserved = columns.unserved[h];
        Row& served = columns.served[h];
        Row& residual = columns.residual[h];
        for (std::size_t i = begin; i < end; ++i) {
            // Unserved power above the demand gives 0 served, not a negative value.
            served[i] = std::max(demand[i] - unserved[i], 0.0);
            // Everything entering the HUB minus everything leaving it. Generating 10, serving 6
            // and sending 4 leaves 0; any other result is power the records do not account for.
            residual[i] = columns.external[h][i] + columns.generation[h][i] +
                          columns.discharge[h][i] + columns.received[h][i] - served[i] -
                          columns.charging[h][i] - columns.sinker[h][i] - columns.sinkerLoss[h][i] -
                          columns.sent[h][i];
        }
    }
}

// Each row must still hold n values. Rows that have been moved into the store no longer do, so the
// sums have to be taken before that.
Row networkSum(const HubRows& rows, std::size_t n) {
    Row total(n, 0.0);
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < n; ++i) {
            total[i] += row[i];
        }
    }
    return total;
}

void registerHubColumns(PowerColumns& columns) {
    // Pointers let the loop below move rows out of the tables. The external table is not listed
    // here, because its rows are still needed after this function returns.
    const std::pair<const char*, HubRows*> titles[] = {
        {"internal generation [kW]", &columns.generation},
        {"consumer demand [kW]", &columns.demand},
        {"served consumer demand [kW]", &columns.served},
        {"battery discharge [kW]", &columns.discharge},
        {"battery charging [kW]", &columns.charging},
        {"sinker absorbed power [kW]", &columns.sinker},
        {"incoming inter-HUB received [kW]", &columns.received},
        {"outgoing inter-HUB sent [kW]", &columns.sent},
        {"power-balance residual [kW]", &columns.residual},
    };
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        const std::string subject = hubLabel(h) + kSeriesLabelSeparator;
        for (const auto& [title, rows] : titles) {
            registerResourcePowerSeries(subject + title, resultStore().keep(std::move((*rows)[h])),
                                        SeriesKinds::Derived);
        }
    }
}

void deriveHubBalanceSeries() {
    g_hubBalanceSeries.clear();
    const std::size_t n = g_intervals.size();
    HubRows balance(g_hubs.size(), Row(n, 0.0));
    for (const EntityTrace& trace : g_entityTraces) {
        const bool supplies =
            trace.kind == EntityKinds::Provider || trace.kind == EntityKinds::BStorage;
        // External Provider traces are on neither side, so this balance shows what a HUB's own
        // entries leave over or lack.
        const bool draws = trace.kind == EntityKinds::Consumer || trace.kind == EntityKinds::Sinker;
        if (!validHub(trace.hub) || !(supplies || draws)) {
            continue;
        }
        // The recorded sign is kept: a battery charging at -3 is on the supply side and lowers the
        // balance by 3, just as a Consumer drawing 3 does.
        const double sign = supplies ? 1.0 : -1.0;
        Row& row = balance[static_cast<std::size_t>(trace.hub)];
        const std::size_t count = std::min(n, trace.power.size());
        for (std::size_t i = 0; i < count; ++i) {
            row[i] += sign * trace.power[i];
        }
    }
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        SeriesRecord series;
        series.name = hubLabel(h) + " - Power HUB Balance";
        series.hub = static_cast<int>(h);
        series.kind = SeriesKinds::HubBalance;
        series.power = resultStore().keep(std::move(balance[h]));
        g_hubBalanceSeries.push_back(std::move(series));
    }
}

void deriveLineSentSeries() {
    g_linePowerSeries.clear();
    const std::vector<SeriesValues> lineNet = lineNetRows();
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        SeriesRecord series;
        series.name = lineText(j, g_lines[j]) + " (signed sent)";
        // A line joins two HUBs, so its series carries the network-wide mark -1 rather than the
        // index of either end.
        series.hub = -1;
        series.kind = SeriesKinds::LineSent;
        series.power = lineNet[j];
        g_linePowerSeries.push_back(std::move(series));
    }
}

void derivePowerColumnSeries() {
    g_resourcePowerSeries.clear();
    const std::size_t n = g_intervals.size();
    PowerColumns columns(g_hubs.size(), n);
    // Every interval's columns stand on their own: stretches of intervals side by side, each
    // adding up in trace and line order.
    inParallelParts(n, kIntervalsPerPart, [&](std::size_t, std::size_t begin, std::size_t end) {
        // A part writes only the positions from begin to end of each row and merely reads the
        // global records, so the threads can share the tables without a lock.
        addTracePowers(columns, begin, end);
        for (std::size_t i = begin; i < end; ++i) {
            addLineFlows(columns, g_intervals[i], i);
            recordUnserved(columns, g_intervals[i], i);
        }
        settleHubBalances(columns, begin, end);
    });
    // The network sums go first: registering moves the HUB rows away.
    std::vector<std::pair<const char*, Row>> network;
    network.emplace_back("total internal generation [kW]", networkSum(columns.generation, n));
    network.emplace_back("total external procurement [kW]", networkSum(columns.external, n));
    network.emplace_back("total consumer demand [kW]", networkSum(columns.demand, n));
    network.emplace_back("served consumer demand [kW]", networkSum(columns.served, n));
    network.emplace_back("unserved demand [kW]", networkSum(columns.unserved, n));
    network.emplace_back("battery discharge [kW]", networkSum(columns.discharge, n));
    network.emplace_back("battery charging [kW]", networkSum(columns.charging, n));
    network.emplace_back("sinker absorption [kW]", networkSum(columns.sinker, n));
    // Already a network row, so it is moved as it stands instead of being summed.
    network.emplace_back("inter-HUB transmission losses [kW]", std::move(columns.transmissionLoss));
    network.emplace_back("sinker local-link losses [kW]", networkSum(columns.sinkerLoss, n));
    network.emplace_back("power-balance residual [kW]", networkSum(columns.residual, n));

    registerHubColumns(columns);
    const std::vector<SeriesValues> lineNet = lineNetRows();
    for (std::size_t j = 0; j < g_lines.size(); ++j) {
        registerResourcePowerSeries(lineText(j, g_lines[j]) + " signed sent [kW]", lineNet[j],
                                    SeriesKinds::LineSent);
    }
    for (std::size_t h = 0; h < g_hubs.size(); ++h) {
        // The curve per HUB appears only where the External Provider is enabled. The network total
        // above does not look at this setting and includes the external traces of every valid HUB.
        if (h < g_externalProviders.size() && g_externalProviders[h].enabled) {
            registerResourcePowerSeries(hubLabel(h) + " | External Provider imported power [kW]",
                                        resultStore().keep(std::move(columns.external[h])),
                                        SeriesKinds::Derived);
        }
    }
    for (auto& [title, values] : network) {
        registerResourcePowerSeries(std::string("NETWORK | ") + title,
                                    resultStore().keep(std::move(values)), SeriesKinds::Derived);
    }
}

} // namespace

void buildHubBalanceSeries() {
    // The kept flag is always true and only marks that the build has run; the series themselves
    // are in the global catalogue.
    keptBuild("hub balance series", [] {
        deriveHubBalanceSeries();
        return true;
    });
}

void buildLineSentSeries() {
    // Each catalogue has its own key, so asking for one does not build the other two.
    keptBuild("line sent series", [] {
        deriveLineSentSeries();
        return true;
    });
}

void buildPowerColumnSeries() {
    keptBuild("power column series", [] {
        derivePowerColumnSeries();
        return true;
    });
}

double consumerLinkEfficiency(const EntityTrace& trace) {
    if (!validHub(trace.hub)) {
        return 1.0;
    }
    // The first Consumer whose id equals the trace name decides. Its efficiency is returned as
    // configured, even if it is 0, so a caller that divides by it needs its own check; 1.0,
    // meaning no loss, stands for an unknown HUB or name.
    for (const ResourceRecord& consumer : g_hubs[static_cast<std::size_t>(trace.hub)].consumers) {
        if (consumer.id == trace.name) {
            return consumer.linkEfficiency;
        }
    }
    return 1.0;
}

// Shares the HUB's served power among its Consumers in proportion to their recorded power. With a
// demand of 10, 2 unserved and a trace power of 5, the HUB serves 8 and this Consumer gets 8 * 5 /
// 10 = 4.
double servedConsumerPower(const EntityTrace& trace, std::size_t i) {
    if (trace.hub < 0 || i >= g_intervals.size() || i >= trace.power.size()) {
        return 0.0;
    }
    const IntervalRecord& interval = g_intervals[i];
    const auto h = static_cast<std::size_t>(trace.hub);
    const double demand = entryOr(interval.demand, h, 0.0);
    // Keeps the division below away from zero. It also ends the case of a HUB beyond the recorded
    // demand list, which entryOr reads as 0.
    if (demand <= 1e-12) {
        return 0.0;
    }
    const double served = std::max(demand - entryOr(interval.unserved, h, 0.0), 0.0);
    return served * std::max(trace.power[i], 0.0) / demand;
}
