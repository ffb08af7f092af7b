#pragma once

// One account row of the economic balance audit, and the completeness checks of the recorded
// tables it is made from.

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

// One value per recorded interval, all finite.
bool isCompleteSeries(const std::vector<double>& values);
// One row per HUB, one series per battery of that HUB, each complete.
bool isCompleteBatteryTable(const BatterySeriesTable& table);
void appendEconomicAuditRow(std::vector<EconomicAuditRow>& rows, double time,
                            const std::string& account, double recorded, double expected,
                            bool assessed);
