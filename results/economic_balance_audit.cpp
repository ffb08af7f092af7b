/*
 * Runs both audit steps and copies every row out.
 */
#include "results/economic_balance_audit.h"

#include "results/economic_audit_rows.h"

std::vector<EconomicAuditRow> buildEconomicBalanceAudit() {
    return recordedEconomicAudit()->allRows();
}
