#pragma once

// The energy audit as the auditor reads it, row by row when asked: the table of one scope (a HUB,
// or the network with the HUB rows of an interval added up), its figures and its violation
// counts. For the recorded run nothing keeps the rows: a table row is computed from the recorded
// tables when it is read, and the counts come from one pass in parallel parts over the balance
// residuals (kept, one number per interval and HUB) and the batteries' records.

#include "results/energy_audit_row.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>

inline constexpr int kEnergyAuditColumns = 12; // the energies after the time column

// One table row: an audit row, or in network scope the sum of the rows of one interval.
struct EnergyAuditTableRow {
    double time = 0.0;
    std::array<double, kEnergyAuditColumns> energies{}; // supply ... balance residual, kWh
};

// The twelve energies of an audit row in column order.
std::array<double, kEnergyAuditColumns> energyAuditColumns(const EnergyAuditRow& row);

// A scope's figures that do not depend on the tolerance.
struct EnergyAuditFigures {
    double cumulativeResidual = 0.0; // over the table rows, signed
    double maximumResidual = 0.0;    // largest |residual| of a table row
    double peakHubResidual = 0.0;    // largest finite |residual| of an audit row in scope
    double peakBatteryResidual = 0.0;
};

struct EnergyAuditViolations {
    int intervalsAboveTolerance = 0; // table rows
    int hubIntervals = 0;            // audit rows in scope; a non-finite residual counts
    int batteryIntervals = 0;        // battery residuals of those rows
};

// A scope is -1 for the network, otherwise a HUB index.
class EnergyAuditRows {
public:
    virtual ~EnergyAuditRows() = default;

    // No rows at all: the recorded results allow no complete audit.
    virtual bool empty() const = 0;
    virtual std::size_t tableSize(int scope) const = 0;
    virtual EnergyAuditTableRow tableRow(int scope, std::size_t k) const = 0;
    virtual EnergyAuditFigures figures(int scope) const = 0;
    virtual EnergyAuditViolations violations(int scope, double tolerance) const = 0;
    // Bytes the list keeps to give its rows.
    virtual std::size_t heldBytes() const { return 0; }
};

// The audit of the recorded run: one pass over every interval, on any thread while the recorded
// results stay as they are; empty when any record is incomplete or inconsistent, or when `stop`
// is set before it ends. Its rows are read on one thread at a time.
std::shared_ptr<const EnergyAuditRows> recordedEnergyAudit(const std::atomic<bool>* stop = nullptr);
