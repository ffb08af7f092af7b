#pragma once

// "Energy Balance and Conservation Auditor": the energy balance of each interval at the boundary
// of one HUB or of the whole network, as the energy audit of the recorded run gives it, checked
// against an absolute tolerance; "Graphs and PDF..." charts its columns.

#include "results/energy_audit_rows.h"
#include "results/energy_balance_audit.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QWidget;

// What a scope shows (-1 the network, otherwise a HUB index) and its figures that do not depend
// on the tolerance.
struct EnergyAuditScopeView {
    std::vector<EnergyAuditTableRow> table;
    double cumulativeResidual = 0.0; // over the table rows, signed
    double maximumResidual = 0.0;    // largest |residual| of a table row
    double peakHubResidual = 0.0;    // largest finite |residual| of an audit row in scope
    double peakBatteryResidual = 0.0;
};

EnergyAuditScopeView energyAuditScopeView(const std::vector<EnergyAuditRow>& rows, int scope);

EnergyAuditViolations countEnergyAuditViolations(const std::vector<EnergyAuditRow>& rows, int scope,
                                                 const EnergyAuditScopeView& view,
                                                 double tolerance);

QString energyAuditSummaryText(const EnergyAuditScopeView& view,
                               const EnergyAuditViolations& violations);
QString energyAuditSummaryText(const EnergyAuditFigures& figures,
                               const EnergyAuditViolations& violations);

// Given rows, read the way the auditor reads the recorded run's.
std::shared_ptr<const EnergyAuditRows> energyAuditRowsOf(std::vector<EnergyAuditRow> rows);

// The modal dialog over the audit of the recorded run.
void energyBalanceAuditor(QWidget* parent);

// The same over given rows, with a scope box of `hubCount` HUBs.
void showEnergyBalanceAuditor(QWidget* parent, std::vector<EnergyAuditRow> rows, int hubCount);
void showEnergyBalanceAuditor(QWidget* parent, std::shared_ptr<const EnergyAuditRows> rows,
                              int hubCount);
