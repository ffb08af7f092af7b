#pragma once

// "Energy Balance and Conservation Auditor": the energy balance of each interval at the boundary
// of one HUB or of the whole network, as the energy audit of the recorded run gives it, checked
// against an absolute tolerance; "Graphs and PDF..." charts its columns.

#include "results/energy_balance_audit.h"

#include <QString>

#include <array>
#include <vector>

class QWidget;

inline constexpr int kEnergyAuditColumns = 12; // the energies after the time column

// One table row: an audit row, or in network scope the sum of the rows of one interval.
struct EnergyAuditTableRow {
    double time = 0.0;
    std::array<double, kEnergyAuditColumns> energies{}; // supply ... balance residual, kWh
};

// The twelve energies of an audit row in column order.
std::array<double, kEnergyAuditColumns> energyAuditColumns(const EnergyAuditRow& row);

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

struct EnergyAuditViolations {
    int intervalsAboveTolerance = 0; // table rows
    int hubIntervals = 0;            // audit rows in scope; a non-finite residual counts
    int batteryIntervals = 0;        // battery residuals of those rows
};

EnergyAuditViolations countEnergyAuditViolations(const std::vector<EnergyAuditRow>& rows, int scope,
                                                 const EnergyAuditScopeView& view,
                                                 double tolerance);

QString energyAuditSummaryText(const EnergyAuditScopeView& view,
                               const EnergyAuditViolations& violations);

// The modal dialog over the audit of the recorded run.
void energyBalanceAuditor(QWidget* parent);

// The same over given rows, with a scope box of `hubCount` HUBs.
void showEnergyBalanceAuditor(QWidget* parent, std::vector<EnergyAuditRow> rows, int hubCount);
