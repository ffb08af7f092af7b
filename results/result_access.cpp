/*
 * Hands a completed run to the result views in two forms. Interval snapshots are full copies,
 * filled in parallel and returned only if every interval record passes the size check. Flow traces
 * are made once and kept in the result store, and their series are handles to the run's rows or to
 * prices derived from them. A Consumer's price is looked up by name in the Consumer economics, so
 * those are built before any trace is assembled. The event log is copied without asking for a
 * completed run.
 */
#include "results/result_access.h"

#include "engine/configuration_state.h"
#include "engine/parallel_parts.h"
#include "engine/recorded_results.h"
#include "results/consumer_economics.h"
#include "results/economics_inputs.h"
#include "results/kept_build.h"
#include "results/result_store.h"
#include "results/series_registry.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

namespace {

using Row = std::vector<double>;

constexpr std::size_t kSnapshotsPerPart = 4096;

// The sizes must match exactly, so a reader of these six lists can index them by line or HUB
// position.
bool snapshotComplete(const IntervalRecord& interval) {
    const std::size_t hubs = g_hubs.size();
    const std::size_t lines = g_lines.size();
    return interval.sentAB.size() == lines && interval.sentBA.size() == lines &&
           interval.providerPower.size() == hubs && interval.demand.size() == hubs &&
           interval.unserved.size() == hubs && interval.storedEnergy.size() == hubs;
}

IntervalSnapshot makeSnapshot(const IntervalRecord& interval) {
    IntervalSnapshot snapshot;
    snapshot.start = interval.start;
    snapshot.lineSentForward = interval.sentAB;
    snapshot.lineSentReverse = interval.sentBA;
    snapshot.hubGeneration = interval.providerPower;
    snapshot.hubDemand = interval.demand;
    snapshot.hubUnserved = interval.unserved;
    snapshot.hubStoredEnergy = interval.storedEnergy;
    // The last interval may be cut short: with a step of 0.5 h and a duration of 2.2 h, the one
    // starting at 2.0 ends at 2.2.
    snapshot.end = std::min(interval.start + g_timeStep, g_duration);
    snapshot.lineCapacityForward = interval.limitAB;
    snapshot.lineCapacityReverse = interval.limitBA;
    return snapshot;
}

SeriesValues consumerUnitPrice(const EntityTrace& trace) {
    // The text must equal the name the Consumer economics registered, character for character; a
    // change on one side alone leaves the Consumer without a price.
    const std::string label = trace.name + " | Effective billed price proxy [EUR/kWh]";
    for (const SeriesRecord& series : g_consumerEconomicsSeries) {
        // The HUB is compared too, since Consumers in different HUBs may share a name.
        if (series.hub == trace.hub && series.name == label) {
            return series.power;
        }
    }
    return {};
}

const Row* batteryRow(const BatterySeriesTable& table, std::size_t h, std::size_t b) {
    // Null stands for a battery the table does not cover, so callers can tell that from an empty
    // row.
    return h < table.size() && b < table[h].size() ? &table[h][b] : nullptr;
}

// The selling offer, replaced by the realised discharge price wherever the battery delivered.
SeriesValues batteryUnitPrice(const EntityTrace& trace) {
    if (trace.hub < 0 || static_cast<std::size_t>(trace.hub) >= g_hubs.size()) {
        return {};
    }
    const auto h = static_cast<std::size_t>(trace.hub);
    const std::vector<ResourceRecord>& batteries = g_hubs[h].bStorage;
    const auto match = std::find_if(batteries.begin(), batteries.end(),
                                    [&](const ResourceRecord& b) { return b.id == trace.name; });
    // Without a match b equals the battery count. batteryRow checks its range, and the test below
    // returns before the offer is used.
    const auto b = static_cast<std::size_t>(match - batteries.begin());
    const Row* offer = batteryRow(g_batterySellingOffer, h, b);
    if (match == batteries.end() || offer == nullptr) {
        return {};
    }
    const Row* energy = batteryRow(g_batteryDischargedEnergy, h, b);
    const Row* revenue = batteryRow(g_batteryDischargeRevenue, h, b);
    if (energy == nullptr || revenue == nullptr) {
        // With no discharge record to take a realised price from, the offer row itself serves as
        // the price.
        return resultStore().row(*offer);
    }
    // The recipe holds the addresses of the three rows, which therefore must outlive the slot's
    // use.
    return resultStore().compute(offer->size(), [offer, energy, revenue](std::span<double> out) {
        std::copy(offer->begin(), offer->end(), out.begin());
        const std::size_t count = std::min({out.size(), energy->size(), revenue->size()});
        for (std::size_t k = 0; k < count; ++k) {
            // With an offer of 0.20, 4 kWh sold for 1.00 EUR give 0.25, while an interval with no
            // discharge keeps 0.20.
            if ((*energy)[k] > 1e-12) {
                out[k] = (*revenue)[k] / (*energy)[k];
            }
        }
    });
}

// `e` must be the entry's position in g_entityTraces, because the settlement prices are indexed by
// it.
SeriesValues unitPrice(const EntityTrace& trace, std::size_t e) {
    switch (trace.kind) {
    case EntityKinds::Provider:
        return e < g_providerSettlementPrice.size()
                   ? resultStore().row(g_providerSettlementPrice[e])
                   : SeriesValues();
    case EntityKinds::Consumer:
        return consumerUnitPrice(trace);
    case EntityKinds::BStorage:
        return batteryUnitPrice(trace);
    default:
        return {};
    }
}

std::vector<FlowTrace> makeFlowTraces() {
    // Only with a Consumer: without one the builder would tell the user there is none.
    if (!consumerEntryPositions().empty()) {
        // Has to come before the loop, where consumerUnitPrice searches the records this call
        // makes.
        buildConsumerEconomicsSeries();
    }
    ResultStore& store = resultStore();
    const std::size_t n = g_intervals.size();
    std::vector<FlowTrace> traces;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        // A skipped entry leaves no gap: if entry 1 of three is too short, entry 2 lands at
        // position 1. Views must therefore identify a trace by its HUB, kind and name, not by its
        // entity-list index.
        if (trace.power.size() < n ||
            (trace.kind == EntityKinds::BStorage && trace.soc.size() < n)) {
            continue;
        }
        FlowTrace flow;
        flow.hub = trace.hub;
        flow.kind = trace.kind;
        flow.name = trace.name;
        flow.power = store.row(trace.power);
        if (trace.kind == EntityKinds::BStorage) {
            flow.soc = store.row(trace.soc);
        }
        flow.tariff = trace.tariff;
        flow.unitPrice = unitPrice(trace, e);
        traces.push_back(std::move(flow));
    }
    return traces;
}

} // namespace

std::vector<IntervalSnapshot> getIntervalSnapshots() {
    if (!completedRunAvailable()) {
        return {};
    }
    // One incomplete record empties the whole result, so a view does not get a timeline with
    // holes.
    if (!std::all_of(g_intervals.begin(), g_intervals.end(), snapshotComplete)) {
        return {};
    }
    // A large run has a hundred thousand intervals of ten lists each: copied side by side.
    std::vector<IntervalSnapshot> snapshots(g_intervals.size());
    inParallelParts(snapshots.size(), kSnapshotsPerPart,
                    [&snapshots](std::size_t, std::size_t begin, std::size_t end) {
                        // The vector already has its full size and each part writes only its own
                        // indices, so the parts need no lock.
                        for (std::size_t k = begin; k < end; ++k) {
                            snapshots[k] = makeSnapshot(g_intervals[k]);
                        }
                    });
    return snapshots;
}

FlowTraceList getFlowTraces() {
    if (!completedRunAvailable()) {
        return {};
    }
    const auto outcome = keptOutcome<std::vector<FlowTrace>>("flow traces", makeFlowTraces);
    // The pointer refers to the list inside the outcome but shares ownership of the whole outcome,
    // so the list outlives a clearing of the store. Its series do not: their slots are released
    // then.
    return FlowTraceList(std::shared_ptr<const std::vector<FlowTrace>>(outcome, &outcome->result));
}

std::vector<std::string> copyEventLog() {
    return g_eventLog;
}
