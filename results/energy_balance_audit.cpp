/*
 * Collects the audit rows of all intervals into one list, and drops everything if one interval
 * fails.
 */
#include "results/energy_balance_audit.h"

#include "engine/configuration_state.h"
#include "results/energy_audit_plan.h"

#include <iterator>

std::vector<EnergyAuditRow> buildEnergyBalanceAudit() {
    EnergyAuditPlan plan;
    if (!planEnergyAudit(plan)) {
        return {};
    }
    std::vector<EnergyAuditRow> rows;
    rows.reserve(g_intervals.size() * g_hubs.size());
    std::vector<EnergyAuditRow> interval;
    for (std::size_t i = 0; i < g_intervals.size(); ++i) {
        if (!auditEnergyInterval(plan, i, interval)) {
            return {};
        }
        // The moved-from rows left behind do no harm, since auditEnergyInterval assigns the vector
        // afresh.
        std::move(interval.begin(), interval.end(), std::back_inserter(rows));
    }
    return rows;
}
