#pragma once

// What the energy audit reads of the recorded run, resolved once, and the audit of one interval
// from it: the pieces that the whole list and the rows given on demand share.

#include "engine/recorded_results.h"
#include "results/energy_audit_row.h"

#include <cstddef>
#include <vector>

// What one entity-list entry books on its HUB's row, resolved once for the whole run.
struct AuditEntry {
    const EntityTrace* trace = nullptr;
    std::size_t hub = 0;
    double efficiency = 1.0; // link efficiency of the Consumer, battery or Sinker
    double capacity = 0.0;   // battery, kWh
    double initialSoc = 0.0; // battery, %
};

struct EnergyAuditPlan {
    std::vector<AuditEntry> entries;   // one per entity-list entry
    std::vector<double> openingStored; // per HUB, kWh before the first interval
};

// False when the audit must be empty whatever the intervals hold.
bool planEnergyAudit(EnergyAuditPlan& plan);

// The rows of interval i, one per HUB in order; false when the audit must be empty.
bool auditEnergyInterval(const EnergyAuditPlan& plan, std::size_t i,
                         std::vector<EnergyAuditRow>& rows);

// A battery entry's residual in interval i of length d: its recorded change of stored energy
// against the change its power implies.
double batteryResidual(const AuditEntry& entry, std::size_t i, double d);
