#pragma once

// "Scenario Results Dashboard...": the key metrics of the last completed run as cards grouped
// under section titles, with buttons that lead to the graph dialogs and the power reports.

#include "results/key_metrics.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

// The modal dashboard; refuses with an information box when no completed results exist.
void resultsDashboard(QWidget* window);

// "N/A" for a value that is not finite, otherwise the value to 8 significant digits, a blank
// and the unit (the blank also when the unit is empty).
QString dashboardValueText(double value, const std::string& unit);

// The cards of the metrics in rows of three, each group under its title on a row of its own.
QWidget* dashboardMetricGrid(const std::vector<KeyMetric>& metrics);
