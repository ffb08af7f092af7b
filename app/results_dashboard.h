#pragma once

// "Scenario Results Dashboard...": the key metrics of the last completed run as cards grouped
// under section titles, with buttons that lead to the graph dialogs and the power reports.

#include <QString>

#include <string>

class Window;

// The modal dashboard; refuses with an information box when no completed results exist.
void resultsDashboard(Window* window);

// "N/A" for a value that is not finite, otherwise the value to 8 significant digits, a blank
// and the unit (the blank also when the unit is empty).
QString dashboardValueText(double value, const std::string& unit);
