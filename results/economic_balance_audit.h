#pragma once

// The economic balance audit: per interval, whether the money a completed run recorded adds up
// (battery inventories, Consumer bills, the compensation and transmission charges passed on,
// and the procurement funding), as recorded against expected account rows.

#include "engine/recorded_results.h"

#include <string>
#include <vector>

struct EconomicAuditRow {
    double time = 0.0; // interval start, h
    std::string account;
    double recorded = 0.0;   // EUR
    double expected = 0.0;   // EUR
    double difference = 0.0; // recorded - expected, EUR
    bool assessed = false;   // a reconciliation that must close; otherwise informational

    bool checked() const { return assessed; }
};

// All rows of interval 0, then of interval 1, ...; empty when any record is incomplete or any
// amount is not finite, never a partial list. Rebuilds the Consumer economics series when the
// run has Consumers.
std::vector<EconomicAuditRow> buildEconomicBalanceAudit();

// One value per recorded interval, all finite.
bool isCompleteSeries(const std::vector<double>& values);
// One row per HUB, one series per battery of that HUB, each complete.
bool isCompleteBatteryTable(const BatterySeriesTable& table);
void appendEconomicAuditRow(std::vector<EconomicAuditRow>& rows, double time,
                            const std::string& account, double recorded, double expected,
                            bool assessed);
