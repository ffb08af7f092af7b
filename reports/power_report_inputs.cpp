/*
 * Gathers what the report texts need from the global results and configuration into copies,
 * positions and lookups. Traces are referred to by their position in g_entityTraces, so positions
 * and lookups hold only while that list stays unchanged.
 */
#include "reports/power_report_inputs.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"

ReportTimeBase reportTimeBase() {
    ReportTimeBase base;
    base.intervals = g_intervals.size();
    base.hubs = g_hubs.size();
    base.lines = g_lines.size();
    base.duration = g_duration;
    base.step = g_timeStep;
    base.start.reserve(base.intervals);
    base.length.reserve(base.intervals);
    // Both vectors grow together, so one index gives the start and length of the same interval.
    for (const IntervalRecord& record : g_intervals) {
        base.start.push_back(record.start);
        base.length.push_back(recordedIntervalLength(record.start));
    }
    return base;
}

const ResourceRecord* findHubResource(int hub, int kind, std::string_view id) {
    // The check must precede the cast, which would turn a HUB of -1 into a huge index.
    if (!isReportHub(hub, g_hubs.size())) {
        return nullptr;
    }
    for (const ResourceRecord& record :
         hubResourceList(g_hubs[static_cast<std::size_t>(hub)], kind)) {
        if (record.id == id) {
            return &record;
        }
    }
    return nullptr;
}

std::vector<std::size_t> tracesOfKind(int kind) {
    std::vector<std::size_t> positions;
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        // With traces of kinds 2, 5 and 2, asking for kind 2 gives positions 0 and 2.
        if (g_entityTraces[e].kind == kind) {
            positions.push_back(e);
        }
    }
    return positions;
}

std::vector<std::vector<std::size_t>> tracesOfKindByHub(int kind, std::size_t hubs) {
    // There is one group per HUB even when it stays empty, so callers can index by HUB directly.
    std::vector<std::vector<std::size_t>> groups(hubs);
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind == kind && isReportHub(trace.hub, hubs)) {
            groups[static_cast<std::size_t>(trace.hub)].push_back(e);
        }
    }
    return groups;
}

TraceLookup::TraceLookup(int kind) {
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        const EntityTrace& trace = g_entityTraces[e];
        if (trace.kind == kind) {
            // try_emplace leaves an existing entry alone, so the first of several equal traces
            // wins. The key views the trace's own name, which therefore has to outlive the lookup.
            first_.try_emplace({trace.hub, std::string_view(trace.name)}, e);
        }
    }
}

const EntityTrace* TraceLookup::find(int hub, std::string_view name) const {
    const auto found = first_.find({hub, name});
    return found == first_.end() ? nullptr : &g_entityTraces[found->second];
}

std::array<LineDirection, 2> lineDirections(const LineRecord& line) {
    // The members pick a vector inside whichever interval record they are applied to, so one loop
    // can serve both directions; the second entry also swaps sender and receiver.
    return {LineDirection{&IntervalRecord::sentAB, &IntervalRecord::limitAB, line.hubA, line.hubB,
                          line.capacityAB, line.efficiencyAB},
            LineDirection{&IntervalRecord::sentBA, &IntervalRecord::limitBA, line.hubB, line.hubA,
                          line.capacityBA, line.efficiencyBA}};
}

HubRunTotals hubTotalsAt(std::size_t h) {
    return h < g_hubTotals.size() ? g_hubTotals[h] : HubRunTotals{};
}

HubRunTotals sumOfHubTotals() {
    // The sum starts from a default record, which is also the result when there are no totals. A
    // field takes part only if it is added up in this loop.
    HubRunTotals sum;
    for (const HubRunTotals& t : g_hubTotals) {
        sum.generatedEnergy += t.generatedEnergy;
        sum.servedEnergy += t.servedEnergy;
        sum.unservedEnergy += t.unservedEnergy;
        sum.importedEnergy += t.importedEnergy;
        sum.exportedEnergy += t.exportedEnergy;
        sum.batteryDischargeEnergy += t.batteryDischargeEnergy;
        sum.consumerBilling += t.consumerBilling;
        sum.providerCost += t.providerCost;
        sum.externalEnergy += t.externalEnergy;
        sum.externalCost += t.externalCost;
    }
    return sum;
}
