#pragma once

// "Economic Balance Auditor": every account of every interval that the economic audit of the
// recorded run reconstructs, recorded against expected amounts (EUR), each checked account
// judged against an absolute tolerance; "Graphs and PDF..." charts one account at a time.

#include "results/economic_audit_rows.h"
#include "results/economic_balance_audit.h"
#include "views/audit_graphs_dialog.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

// "Review" (checked, |difference| above the tolerance), "Within tolerance" (checked) or
// "Informational".
QString economicAuditStatus(const EconomicAuditRow& row, double tolerance);

// The checked rows whose |difference| is above the tolerance.
int countEconomicAuditViolations(const std::vector<EconomicAuditRow>& rows, double tolerance);

// The largest |difference| of a checked row; 0 without one.
double maximumCheckedResidual(const std::vector<EconomicAuditRow>& rows);

// The accounts in the order of first appearance and the rows of each, read once from the rows.
AuditGroups economicAuditAccounts(const std::vector<EconomicAuditRow>& rows);
// The same, as an audit's rows give them.
AuditGroups auditGroupsOfAccounts(const EconomicAuditAccounts& accounts);

// The modal dialog over the audit of the recorded run.
void economicBalanceAuditor(QWidget* parent);

// The same over given rows.
void showEconomicBalanceAuditor(QWidget* parent, std::vector<EconomicAuditRow> rows);
void showEconomicBalanceAuditor(QWidget* parent, std::shared_ptr<const EconomicAuditRows> rows);

// The text the summary shows while the audit of a large run is computed.
extern const char* const kAuditBeingComputedText;
