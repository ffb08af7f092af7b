#pragma once

// The headline numbers of a completed run for the results dashboard and the diagnostic centre,
// as labelled rows grouped Power, Storage, Transmission, Economics, Stability.

#include "engine/recorded_results.h"

#include <limits>
#include <string>
#include <vector>

struct KeyMetric {
    std::string group;
    std::string name;
    std::string unit;   // may be empty
    double value = 0.0; // NaN when not available
};

// The 21 rows of the run; empty without a completed run that recorded an interval.
std::vector<KeyMetric> collectKeyMetrics();

void appendKeyMetric(std::vector<KeyMetric>& rows, const std::string& group,
                     const std::string& name, const std::string& unit, double value);

// The sum of every value of a [hub][battery][interval] table: 0 without rows, `fallback` as soon
// as one battery series does not hold one finite value per recorded interval.
double sumBatteryTable(const BatterySeriesTable& table,
                       double fallback = std::numeric_limits<double>::quiet_NaN());
