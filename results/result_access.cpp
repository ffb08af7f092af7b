#include "results/result_access.h"

#include "engine/configuration_state.h"
#include "engine/recorded_results.h"
#include "results/consumer_economics.h"
#include "results/economics_inputs.h"
#include "results/series_registry.h"

#include <algorithm>
#include <cstddef>

namespace {

using Row = std::vector<double>;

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
    snapshot.end = std::min(interval.start + g_timeStep, g_duration);
    snapshot.lineCapacityForward = interval.limitAB;
    snapshot.lineCapacityReverse = interval.limitBA;
    return snapshot;
}

Row consumerUnitPrice(const EntityTrace& trace) {
    const std::string label = trace.name + " | Effective billed price proxy [EUR/kWh]";
    for (const EntityTrace& series : g_consumerEconomicsSeries) {
        if (series.hub == trace.hub && series.name == label) {
            return series.power;
        }
    }
    return {};
}

// The selling offer, replaced by the realised discharge price wherever the battery delivered.
Row batteryUnitPrice(const EntityTrace& trace) {
    if (trace.hub < 0 || static_cast<std::size_t>(trace.hub) >= g_hubs.size()) {
        return {};
    }
    const auto h = static_cast<std::size_t>(trace.hub);
    const std::vector<ResourceRecord>& batteries = g_hubs[h].bStorage;
    const auto match = std::find_if(batteries.begin(), batteries.end(),
                                    [&](const ResourceRecord& b) { return b.id == trace.name; });
    const auto b = static_cast<std::size_t>(match - batteries.begin());
    if (match == batteries.end() || h >= g_batterySellingOffer.size() ||
        b >= g_batterySellingOffer[h].size()) {
        return {};
    }
    Row price = g_batterySellingOffer[h][b];
    const Row* energy =
        h < g_batteryDischargedEnergy.size() && b < g_batteryDischargedEnergy[h].size()
            ? &g_batteryDischargedEnergy[h][b]
            : nullptr;
    const Row* revenue =
        h < g_batteryDischargeRevenue.size() && b < g_batteryDischargeRevenue[h].size()
            ? &g_batteryDischargeRevenue[h][b]
            : nullptr;
    if (energy == nullptr || revenue == nullptr) {
        return price;
    }
    const std::size_t count = std::min({price.size(), energy->size(), revenue->size()});
    for (std::size_t k = 0; k < count; ++k) {
        if ((*energy)[k] > 1e-12) {
            price[k] = (*revenue)[k] / (*energy)[k];
        }
    }
    return price;
}

Row unitPrice(const EntityTrace& trace, std::size_t e) {
    switch (trace.kind) {
    case EntityKinds::Provider:
        return e < g_providerSettlementPrice.size() ? g_providerSettlementPrice[e] : Row{};
    case EntityKinds::Consumer:
        return consumerUnitPrice(trace);
    case EntityKinds::BStorage:
        return batteryUnitPrice(trace);
    default:
        return {};
    }
}

} // namespace

std::vector<IntervalSnapshot> getIntervalSnapshots() {
    if (!completedRunAvailable()) {
        return {};
    }
    std::vector<IntervalSnapshot> snapshots;
    snapshots.reserve(g_intervals.size());
    for (const IntervalRecord& interval : g_intervals) {
        if (!snapshotComplete(interval)) {
            return {};
        }
        snapshots.push_back(makeSnapshot(interval));
    }
    return snapshots;
}

std::vector<FlowTrace> getFlowTraces() {
    if (!completedRunAvailable()) {
        return {};
    }
    // Only with a Consumer: without one the builder would tell the user there is none.
    if (!consumerEntryPositions().empty()) {
        buildConsumerEconomicsSeries();
    }
    const std::size_t n = g_intervals.size();
    std::vector<FlowTrace> traces;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.power.size() < n ||
            (trace.kind == EntityKinds::BStorage && trace.soc.size() < n)) {
            continue;
        }
        FlowTrace flow;
        flow.hub = trace.hub;
        flow.kind = trace.kind;
        flow.name = trace.name;
        flow.power = trace.power;
        if (trace.kind == EntityKinds::BStorage) {
            flow.soc = trace.soc;
        }
        flow.tariff = trace.tariff;
        flow.unitPrice = unitPrice(trace, e);
        traces.push_back(std::move(flow));
    }
    return traces;
}

std::vector<std::string> copyEventLog() {
    return g_eventLog;
}
