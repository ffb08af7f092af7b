/*
 * Audits the whole recorded run in parallel and then answers questions about it without keeping
 * its rows. recordedEnergyAudit stores one balance residual per interval and HUB, plus the battery
 * peaks, and hands them to RecordedRows, or returns NoRows if the pass fails or is stopped.
 * Figures and most violation counts come from those residuals, while table rows and battery
 * residuals are computed again from the recorded tables. The recorded results must therefore stay
 * unchanged while the object is read, and the caches behind tableRow limit it to one thread at a
 * time.
 */
#include "results/energy_audit_rows.h"

#include "engine/configuration_state.h"
#include "engine/interval_time.h"
#include "engine/parallel_parts.h"
#include "results/energy_audit_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// parallelPartCount and inParallelParts must be given the same part size, since the count sizes
// the vectors that the part number indexes.
constexpr std::size_t kIntervalsPerPart = 2048;
constexpr int kResidual = kEnergyAuditColumns - 1;

bool inScope(std::size_t hub, int scope) {
    return scope < 0 || hub == static_cast<std::size_t>(scope);
}

// Stands in for a failed audit, so callers get a usable object rather than a null pointer: tables
// have no rows, and figures and counts are zero.
class NoRows : public EnergyAuditRows {
public:
    bool empty() const override { return true; }
    std::size_t tableSize(int) const override { return 0; }
    EnergyAuditTableRow tableRow(int, std::size_t) const override { return {}; }
    EnergyAuditFigures figures(int) const override { return {}; }
    EnergyAuditViolations violations(int, double) const override { return {}; }
};

// What one part of the pass found.
struct PartOutcome {
    bool complete = true;
    std::vector<double> peakBattery; // per HUB
};

// Serves rows for a run in which every interval has already passed auditEnergyInterval with this
// same plan. That is why its methods neither check the interval records again nor report failure.
class RecordedRows : public EnergyAuditRows {
public:
    RecordedRows(EnergyAuditPlan plan, std::vector<double> residuals,
                 std::vector<std::uint32_t> tableFirst, std::vector<double> peakBattery)
        : plan_(std::move(plan)), hubs_(g_hubs.size()), residuals_(std::move(residuals)),
          tableFirst_(std::move(tableFirst)), peakBattery_(std::move(peakBattery)) {}

    bool empty() const override { return false; }

    std::size_t tableSize(int scope) const override {
        // The last element of tableFirst_ only closes the last row. Starts 0, 1, 1, 2 give a
        // network table of three rows, while a HUB's table keeps all four intervals apart.
        return scope < 0 ? tableFirst_.size() - 1 : g_intervals.size();
    }

    EnergyAuditTableRow tableRow(int scope, std::size_t k) const override {
        // A table view reads a column at a time over the rows it shows or sizes itself from:
        // rows read lately are kept so that each is computed once for all its columns.
        CachedTableRow& cached = tableCache_[k % kCachedTableRows];
        // Rows 5 and 2053 share a slot, and so do the same rows of different scopes, so both
        // values must match before a slot is reused.
        if (cached.scope != scope || cached.k != k) {
            cached = {scope, k, computedTableRow(scope, k)};
        }
        return cached.row;
    }

private:
    EnergyAuditTableRow computedTableRow(int scope, std::size_t k) const {
        if (scope >= 0) {
            const EnergyAuditRow& row = intervalRows(k)[static_cast<std::size_t>(scope)];
            return {row.time, energyAuditColumns(row)};
        }
        // The HUB rows of the intervals that share one start time, added in order.
        EnergyAuditTableRow merged;
        // The first row is copied, which also sets the time. Later rows are added in the same
        // interval and HUB order as in tableResidual, because the order of a floating-point sum
        // can change its rounding.
        bool first = true;
        for (std::size_t i = tableFirst_[k]; i < tableFirst_[k + 1]; ++i) {
            for (const EnergyAuditRow& row : intervalRows(i)) {
                const auto energies = energyAuditColumns(row);
                if (first) {
                    merged = {row.time, energies};
                    first = false;
                    continue;
                }
                for (int c = 0; c < kEnergyAuditColumns; ++c) {
                    merged.energies[c] += energies[c];
                }
            }
        }
        return merged;
    }

public:
    // The cumulative and maximum residuals use table rows, the HUB peak uses single audit rows. In
    // network scope, HUB residuals of 3 and -3 in one interval cancel to a table residual of 0 but
    // still give a HUB peak of 3.
    EnergyAuditFigures figures(int scope) const override {
        EnergyAuditFigures figures;
        const std::size_t rows = tableSize(scope);
        for (std::size_t k = 0; k < rows; ++k) {
            const double residual = tableResidual(scope, k);
            figures.cumulativeResidual += residual;
            figures.maximumResidual = std::max(figures.maximumResidual, std::fabs(residual));
        }
        for (std::size_t r = 0; r < residuals_.size(); ++r) {
            // Residuals lie interval by interval, so the remainder is the HUB: with 3 HUBs, index
            // 7 is interval 2, HUB 1. Without HUBs the vector is empty and the division never
            // runs.
            if (inScope(r % hubs_, scope) && std::isfinite(residuals_[r])) {
                figures.peakHubResidual =
                    std::max(figures.peakHubResidual, std::fabs(residuals_[r]));
            }
        }
        for (std::size_t h = 0; h < hubs_; ++h) {
            if (inScope(h, scope)) {
                figures.peakBatteryResidual =
                    std::max(figures.peakBatteryResidual, peakBattery_[h]);
            }
        }
        return figures;
    }

    // A residual equal to the tolerance is not a violation. Battery residuals are computed again
    // here, since only their peaks were kept.
    EnergyAuditViolations violations(int scope, double tolerance) const override {
        EnergyAuditViolations counts;
        for (std::size_t r = 0; r < residuals_.size(); ++r) {
            // A residual that is not finite is a violation whatever the tolerance.
            counts.hubIntervals +=
                inScope(r % hubs_, scope) && !(std::fabs(residuals_[r]) <= tolerance);
        }
        const std::size_t rows = tableSize(scope);
        for (std::size_t k = 0; k < rows; ++k) {
            counts.intervalsAboveTolerance += std::fabs(tableResidual(scope, k)) > tolerance;
        }
        const std::size_t n = g_intervals.size();
        // One counter per part keeps the parallel writes apart; they are added up once the parts
        // are done. The parts must not call intervalRows or tableRow, which change shared caches.
        std::vector<int> battery(parallelPartCount(n, kIntervalsPerPart), 0);
        inParallelParts(
            n, kIntervalsPerPart, [&](std::size_t part, std::size_t begin, std::size_t end) {
                int count = 0;
                for (std::size_t i = begin; i < end; ++i) {
                    const double d = recordedIntervalLength(g_intervals[i].start);
                    for (const AuditEntry& entry : plan_.entries) {
                        if (entry.trace->kind == EntityKinds::BStorage &&
                            inScope(entry.hub, scope)) {
                            count += !(std::fabs(batteryResidual(entry, i, d)) <= tolerance);
                        }
                    }
                }
                battery[part] = count;
            });
        for (int count : battery) {
            counts.batteryIntervals += count;
        }
        return counts;
    }

    std::size_t heldBytes() const override {
        // Capacity is counted rather than size, because reserved but unused room is held as well.
        return residuals_.capacity() * sizeof(double) +
               tableFirst_.capacity() * sizeof(std::uint32_t) +
               tableCache_.size() * sizeof(CachedTableRow);
    }

private:
    // The balance residual of table row k: a HUB's, or the network's added in HUB order.
    double tableResidual(int scope, std::size_t k) const {
        // In HUB scope k is the interval itself. In network scope, with 2 HUBs and tableFirst_ 0,
        // 1, 3, 4, row 1 covers residuals 2 to 5, the four values of intervals 1 and 2.
        if (scope >= 0) {
            return residuals_[k * hubs_ + static_cast<std::size_t>(scope)];
        }
        double sum = 0.0;
        bool first = true;
        for (std::size_t r = tableFirst_[k] * hubs_; r < tableFirst_[k + 1] * hubs_; ++r) {
            sum = first ? residuals_[r] : sum + residuals_[r];
            first = false;
        }
        return sum;
    }

    // The rows of interval i, kept for the next read of the same interval.
    const std::vector<EnergyAuditRow>& intervalRows(std::size_t i) const {
        // The returned reference shows other rows after a call for a different interval, so
        // callers must finish with it first. The result of the audit can be ignored because this
        // interval passed it before the object was built.
        if (cachedInterval_ != i) {
            auditEnergyInterval(plan_, i, cachedRows_);
            cachedInterval_ = i;
        }
        return cachedRows_;
    }

    EnergyAuditPlan plan_;
    std::size_t hubs_;
    std::vector<double> residuals_;         // [interval][HUB]
    std::vector<std::uint32_t> tableFirst_; // network table row k: intervals from .. to next
    std::vector<double> peakBattery_;       // per HUB, largest finite |battery residual|
    struct CachedTableRow {
        int scope = 0;
        std::size_t k = static_cast<std::size_t>(-1); // none
        EnergyAuditTableRow row;
    };
    // Table rows by k modulo their count: more than a table view sizes its columns from.
    static constexpr std::size_t kCachedTableRows = 2048;
    // Created at full size so that k modulo the count is always a valid index; mutable because
    // const reads fill it.
    mutable std::vector<CachedTableRow> tableCache_ = std::vector<CachedTableRow>(kCachedTableRows);
    mutable std::size_t cachedInterval_ = static_cast<std::size_t>(-1);
    mutable std::vector<EnergyAuditRow> cachedRows_;
};

} // namespace

// This order defines the table's columns, with the balance residual last. lineLoss is listed
// although the balance leaves it out, so the other columns do not add up to the residual if it is
// included.
std::array<double, kEnergyAuditColumns> energyAuditColumns(const EnergyAuditRow& row) {
    return {row.supply,      row.servedTerminal, row.consumerLoss,    row.storageChange,
            row.storageLoss, row.sinker,         row.sinkerLoss,      row.imports,
            row.exports,     row.lineLoss,       row.residualSurplus, row.balanceResidual};
}

std::shared_ptr<const EnergyAuditRows> recordedEnergyAudit(const std::atomic<bool>* stop) {
    EnergyAuditPlan plan;
    if (!planEnergyAudit(plan)) {
        return std::make_shared<const NoRows>();
    }
    const std::size_t n = g_intervals.size();
    const std::size_t hubs = g_hubs.size();
    // Interval i owns the block of elements from i * hubs on, so parts with different intervals
    // never write the same element.
    std::vector<double> residuals(n * hubs, 0.0);
    std::vector<PartOutcome> parts(parallelPartCount(n, kIntervalsPerPart));
    inParallelParts(n, kIntervalsPerPart,
                    [&](std::size_t part, std::size_t begin, std::size_t end) {
                        PartOutcome& outcome = parts[part];
                        outcome.peakBattery.assign(hubs, 0.0);
                        std::vector<EnergyAuditRow> rows;
                        for (std::size_t i = begin; i < end && outcome.complete; ++i) {
                            // The stop flag is read only at interval numbers divisible by 256. A
                            // part that ends early does not end the others; each finds the flag or
                            // a bad interval for itself.
                            if ((stop != nullptr && i % 256 == 0 && stop->load()) ||
                                !auditEnergyInterval(plan, i, rows)) {
                                outcome.complete = false;
                                break;
                            }
                            for (const EnergyAuditRow& row : rows) {
                                const auto h = static_cast<std::size_t>(row.hub);
                                residuals[i * hubs + h] = row.balanceResidual;
                                outcome.peakBattery[h] =
                                    std::max(outcome.peakBattery[h], row.peakBatteryResidual);
                            }
                        }
                    });
    std::vector<double> peakBattery(hubs, 0.0);
    for (const PartOutcome& outcome : parts) {
        // One incomplete part discards the whole audit, so partial residuals are never served.
        if (!outcome.complete) {
            return std::make_shared<const NoRows>();
        }
        for (std::size_t h = 0; h < hubs; ++h) {
            peakBattery[h] = std::max(peakBattery[h], outcome.peakBattery[h]);
        }
    }
    // Network rows: the intervals whose start follows an equal one join the row before.
    std::vector<std::uint32_t> tableFirst;
    for (std::size_t i = 0; i < n; ++i) {
        // Starts are compared exactly and only with the interval before. Starts 0, 1, 1, 2 give 0,
        // 1, 3, and the closing 4 is added after the loop.
        if (i == 0 || g_intervals[i].start != g_intervals[i - 1].start) {
            tableFirst.push_back(static_cast<std::uint32_t>(i));
        }
    }
    tableFirst.push_back(static_cast<std::uint32_t>(n));
    return std::make_shared<const RecordedRows>(std::move(plan), std::move(residuals),
                                                std::move(tableFirst), std::move(peakBattery));
}
