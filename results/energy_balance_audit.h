#pragma once

// The energy balance audit: per interval and HUB, what entered the HUB against what left it or
// was stored there (kWh), and every battery's state-of-charge history against its power.

#include "results/energy_audit_row.h"

#include <vector>

// The rows of interval 0 HUB by HUB, then interval 1, ...; empty when any record is incomplete
// or inconsistent, never a partial list.
std::vector<EnergyAuditRow> buildEnergyBalanceAudit();
