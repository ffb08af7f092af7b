#pragma once

// The text of the B_Storage power report: how the batteries were dispatched, measured at the
// HUB side (positive power discharges to the HUB, negative power is charge received), with
// their phases, per-HUB contributions and network aggregates.

#include <string>

// CR LF lines.
std::string bStoragePowerReportText();
