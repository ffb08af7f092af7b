/*
 * Turns the recorded run into energy bookings in kWh, one row per HUB for an interval.
 * planEnergyAudit must succeed first: it resolves each trace to an entry with its efficiency, sums
 * the opening storage and makes the size and index checks that the later steps rely on.
 * auditEnergyInterval then fills the rows from the interval record, books the entries and the line
 * flows on them, and computes the residuals last. Plan entries point into g_entityTraces, so that
 * list must stay unchanged while a plan is in use.
 */
#include "results/energy_audit_plan.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/recorded_results.h"
#include "engine/results_state.h"
#include "results/power_series.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace {

bool validHub(int hub) {
    return hub >= 0 && static_cast<std::size_t>(hub) < g_hubs.size();
}

// The resources of the entry's kind in its HUB whose id is the entry's name.
std::vector<const ResourceRecord*> namedResources(const EntityTrace& trace) {
    std::vector<const ResourceRecord*> found;
    for (const ResourceRecord& resource :
         hubResourceList(g_hubs[static_cast<std::size_t>(trace.hub)], trace.kind)) {
        if (resource.id == trace.name) {
            found.push_back(&resource);
        }
    }
    return found;
}

// Kinds other than Consumer, BStorage and Sinker keep the default efficiency of 1 and need no
// matching resource. The HUB check has to come first because namedResources indexes g_hubs with
// it, and the length check lets later code read power[i] for every interval.
bool resolveEntry(const EntityTrace& trace, std::size_t n, AuditEntry& entry) {
    if (!validHub(trace.hub) || trace.power.size() != n) {
        return false;
    }
    entry.trace = &trace;
    entry.hub = static_cast<std::size_t>(trace.hub);
    if (trace.kind == EntityKinds::Consumer) {
        entry.efficiency = consumerLinkEfficiency(trace);
        return true;
    }
    if (trace.kind != EntityKinds::BStorage && trace.kind != EntityKinds::Sinker) {
        return true;
    }
    const std::vector<const ResourceRecord*> found = namedResources(trace);
    // The negated comparison rejects a NaN efficiency as well as zero or less; bookEntry and
    // batteryResidual divide by this value.
    if (found.empty() || !(found.front()->linkEfficiency > 0.0)) {
        return false;
    }
    // A battery must match exactly one resource, since its capacity and opening charge are taken
    // from it. A Sinker may match several and then uses the first.
    if (trace.kind == EntityKinds::BStorage && (found.size() != 1 || trace.soc.size() != n)) {
        return false;
    }
    entry.efficiency = found.front()->linkEfficiency;
    entry.capacity = found.front()->capacity;
    entry.initialSoc = found.front()->initialSoc;
    return true;
}

bool intervalComplete(const IntervalRecord& interval, std::size_t hubs, std::size_t lines) {
    return interval.providerPower.size() == hubs && interval.demand.size() == hubs &&
           interval.unserved.size() == hubs && interval.storedEnergy.size() == hubs &&
           interval.residualSurplus.size() == hubs && interval.sentAB.size() == lines &&
           interval.sentBA.size() == lines;
}

// Checked once for the run, because bookLines uses both HUB numbers as row indexes without a
// check.
bool linesJoinValidHubs() {
    return std::all_of(g_lines.begin(), g_lines.end(), [](const LineRecord& line) {
        return validHub(line.hubA) && validHub(line.hubB);
    });
}

// Books one entry's energy u = d * power of interval i; false when the audit must be empty.
bool bookEntry(const AuditEntry& entry, std::size_t i, double d, EnergyAuditRow& row) {
    const EntityTrace& trace = *entry.trace;
    const double u = d * trace.power[i];
    if (!std::isfinite(u)) {
        return false;
    }
    const double eta = entry.efficiency;
    switch (trace.kind) {
    case EntityKinds::ExternalProvider:
        row.supply += u;
        break;
    case EntityKinds::Consumer: {
        // The loss moves from servedTerminal to consumerLoss and leaves their sum unchanged: 100
        // kWh served at efficiency 0.95 become 95 at the terminal and 5 lost.
        const double loss = (1.0 - eta) * servedConsumerPower(trace, i) * d;
        row.consumerLoss += loss;
        row.servedTerminal -= loss;
        break;
    }
    case EntityKinds::Sinker:
        row.sinker += u;
        // The energy is measured behind the link, so 8 kWh at efficiency 0.8 took 10 from the HUB
        // and 2 were lost.
        row.sinkerLoss += (1.0 / eta - 1.0) * u;
        break;
    case EntityKinds::BStorage: {
        const double r = batteryResidual(entry, i, d);
        if (!std::isfinite(r)) {
            return false;
        }
        row.peakBatteryResidual = std::max(row.peakBatteryResidual, std::fabs(r));
        row.batteryResiduals.push_back(r);
        // Positive u is discharge, negative is charge. At efficiency 0.9, delivering 9 kWh drains
        // 10 from the battery and charging with 10 stores 9, so 1 kWh is lost either way.
        row.storageLoss += u >= 0.0 ? (1.0 / eta - 1.0) * u : (1.0 - eta) * (-u);
        break;
    }
    default:
        break;
    }
    return true;
}

// Sending 100 kWh at efficiency 0.97 adds 100 to the sender's exports, 97 to the receiver's
// imports and 3 to the sender's lineLoss. The rows of the interval start at index first, in HUB
// order.
void bookLines(const IntervalRecord& interval, double d, std::vector<EnergyAuditRow>& rows,
               std::size_t first) {
    for (std::size_t l = 0; l < g_lines.size(); ++l) {
        const LineRecord& line = g_lines[l];
        EnergyAuditRow& a = rows[first + static_cast<std::size_t>(line.hubA)];
        EnergyAuditRow& b = rows[first + static_cast<std::size_t>(line.hubB)];
        const double ab = d * interval.sentAB[l];
        const double ba = d * interval.sentBA[l];
        a.exports += ab;
        b.imports += ab * line.efficiencyAB;
        b.exports += ba;
        a.imports += ba * line.efficiencyBA;
        a.lineLoss += (1.0 - line.efficiencyAB) * ab;
        b.lineLoss += (1.0 - line.efficiencyBA) * ba;
    }
}

// Zero means that everything which entered is accounted for. lineLoss stays out because exports
// already hold the full amount sent; subtracting it too would count it twice.
double balanceResidual(const EnergyAuditRow& row) {
    return row.supply + row.imports - row.exports - row.servedTerminal - row.consumerLoss -
           row.storageChange - row.storageLoss - row.sinker - row.sinkerLoss - row.residualSurplus;
}

} // namespace

// Needs a battery entry accepted by resolveEntry. Example: 100 kWh capacity falling from 50 % to
// 40 % is a change of -10; delivering 9 kWh at efficiency 0.9 implies -10 as well, so the residual
// is 0.
double batteryResidual(const AuditEntry& entry, std::size_t i, double d) {
    const EntityTrace& trace = *entry.trace;
    const double u = d * trace.power[i];
    const double eta = entry.efficiency;
    const double socNow = trace.soc[i];
    const double socBefore = i == 0 ? entry.initialSoc : trace.soc[i - 1];
    const double expected = u >= 0.0 ? -u / eta : -u * eta;
    return entry.capacity * socNow / 100.0 - entry.capacity * socBefore / 100.0 - expected;
}

bool planEnergyAudit(EnergyAuditPlan& plan) {
    const std::size_t n = g_intervals.size();
    const std::size_t hubs = g_hubs.size();
    if (!g_resultsValid || n == 0 || !linesJoinValidHubs()) {
        return false;
    }
    plan.openingStored.assign(hubs, 0.0);
    for (std::size_t h = 0; h < hubs; ++h) {
        for (const ResourceRecord& battery : g_hubs[h].bStorage) {
            plan.openingStored[h] += battery.initialSoc * battery.capacity / 100.0;
        }
    }
    plan.entries.assign(g_entityTraces.size(), AuditEntry{});
    for (std::size_t e = 0; e < g_entityTraces.size(); ++e) {
        if (!resolveEntry(g_entityTraces[e], n, plan.entries[e])) {
            return false;
        }
    }
    return true;
}

bool auditEnergyInterval(const EnergyAuditPlan& plan, std::size_t i,
                         std::vector<EnergyAuditRow>& rows) {
    const std::size_t hubs = g_hubs.size();
    const IntervalRecord& interval = g_intervals[i];
    const double d = recordedIntervalLength(interval.start);
    // A NaN length fails this test too. The previous interval's storage is checked here because
    // the storage change below reads it, while intervalComplete looks at interval i alone.
    if (!(d > 0.0) || !intervalComplete(interval, hubs, g_lines.size()) ||
        (i > 0 && g_intervals[i - 1].storedEnergy.size() != hubs)) {
        return false;
    }
    rows.assign(hubs, EnergyAuditRow{});
    for (std::size_t h = 0; h < hubs; ++h) {
        EnergyAuditRow& row = rows[h];
        row.time = interval.start;
        row.hub = static_cast<std::int32_t>(h);
        // These assignments must come before bookEntry, which adds to supply and subtracts from
        // servedTerminal.
        row.supply = d * interval.providerPower[h];
        row.servedTerminal = d * (interval.demand[h] - interval.unserved[h]);
        const double before = i > 0 ? g_intervals[i - 1].storedEnergy[h] : plan.openingStored[h];
        row.storageChange = interval.storedEnergy[h] - before;
        row.residualSurplus = d * interval.residualSurplus[h];
    }
    for (const AuditEntry& entry : plan.entries) {
        if (!bookEntry(entry, i, d, rows[entry.hub])) {
            return false;
        }
    }
    bookLines(interval, d, rows, 0);
    for (EnergyAuditRow& row : rows) {
        row.balanceResidual = balanceResidual(row);
        if (!std::isfinite(row.balanceResidual)) {
            return false;
        }
    }
    return true;
}
