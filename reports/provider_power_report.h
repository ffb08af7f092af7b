#pragma once

// The text of the Provider power report: what the local Providers delivered to their HUBs,
// with HUB and network totals, active intervals, operating statistics, contribution shares and a
// cross-check against the run's HUB generation accounting.

#include <string>

// CR LF lines, physical quantities only.
std::string providerPowerReportText();
