#pragma once

// The text of the External Providers power report: the power imported from the External
// Providers, its coincidence with Sinker absorption and unserved demand, the procurement
// episodes of each External Provider, HUB totals and a time-aligned network status table.

#include <string>

// CR LF lines, physical quantities only.
std::string externalProvidersPowerReportText();
