#pragma once

// The text of the HUB power report: per-HUB performance, local surplus and deficit runs,
// inter-HUB exchanges, network aggregates and a full energy accounting with an independent
// per-interval conservation check.

#include <string>

// CR LF lines; "Run the simulation first." without a completed run.
std::string hubPowerReportText();
