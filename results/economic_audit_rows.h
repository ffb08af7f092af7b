#pragma once

// The economic audit as rows given when read: an account row is computed from the recorded
// tables (and a few sums per interval read once) when a table, chart, listing or summary asks
// for it, in order or at random; nothing keeps the millions of rows of a large run. Built in
// two steps so that the long pass can run on a worker thread: the step that reads the result
// store on its own thread, then the pass over every interval that checks each row and counts.

#include "results/economic_audit_row.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The accounts in the order of their first appearance and the rows of each, in order.
struct EconomicAuditAccounts {
    std::vector<std::string> names;
    std::function<std::vector<std::size_t>(std::size_t account)> rowsOf;
};

class EconomicAuditRows {
public:
    virtual ~EconomicAuditRows() = default;

    virtual std::size_t size() const = 0;
    bool empty() const { return size() == 0; }
    virtual EconomicAuditRow row(std::size_t r) const = 0;

    // The largest |difference| of a checked row; 0 without one.
    virtual double maximumCheckedResidual() const = 0;
    // The checked rows whose |difference| is above the tolerance.
    virtual std::size_t violations(double tolerance) const = 0;
    virtual EconomicAuditAccounts accounts() const = 0;
    // Bytes the list keeps to give its rows.
    virtual std::size_t heldBytes() const = 0;

    // Every row, in order.
    std::vector<EconomicAuditRow> allRows() const;
};

// Rows given as a list.
std::shared_ptr<const EconomicAuditRows> economicAuditRowsOf(std::vector<EconomicAuditRow> rows);

// What the rows of the recorded run are computed from, read from the result store; null when
// the audit is empty already. On any thread, while nothing else reads or changes the store.
struct EconomicAuditInputs;
std::shared_ptr<const EconomicAuditInputs> readEconomicAuditInputs();

// The pass over every interval: checks every row and keeps the sums it needs per interval.
// Any thread, while the recorded results stay as they are; an empty list when any record is
// incomplete or any amount is not finite, or when `stop` is set before it ends.
std::shared_ptr<const EconomicAuditRows>
auditRecordedEconomics(std::shared_ptr<const EconomicAuditInputs> inputs,
                       const std::atomic<bool>* stop = nullptr);

// Both steps on this thread.
std::shared_ptr<const EconomicAuditRows> recordedEconomicAudit();
