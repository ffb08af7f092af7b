/*
 * Checks that series cover the whole recorded run and collects audit rows comparing a recorded
 * with an expected amount.
 */
#include "results/economic_audit_row.h"

#include "engine/configuration_state.h"

#include <algorithm>
#include <cmath>

// With no intervals recorded, an empty series counts as complete.
bool isCompleteSeries(const std::vector<double>& values) {
    return values.size() == g_intervals.size() &&
           std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A hub without batteries still needs its own, empty entry.
bool isCompleteBatteryTable(const BatterySeriesTable& table) {
    if (table.size() != g_hubs.size()) {
        return false;
    }
    for (std::size_t h = 0; h < table.size(); ++h) {
        if (table[h].size() != g_hubs[h].bStorage.size() ||
            !std::all_of(table[h].begin(), table[h].end(), isCompleteSeries)) {
            return false;
        }
    }
    return true;
}

// The difference is positive when more was recorded than expected.
void appendEconomicAuditRow(std::vector<EconomicAuditRow>& rows, double time,
                            const std::string& account, double recorded, double expected,
                            bool assessed) {
    rows.push_back({time, account, recorded, expected, recorded - expected, assessed});
}
